#include "game/models/gameplay/modules/effects/user_effect_data.h"

#include "json/record_define.h"

JSON_RECORD_DEFINE(game::UserEffectData);
