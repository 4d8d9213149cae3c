#include "game/models/gameplay/settings/game_settings.h"

#include "json/record_define.h"

JSON_RECORD_DEFINE(game::GameSettings);
