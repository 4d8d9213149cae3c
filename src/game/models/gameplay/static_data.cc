#include "game/models/gameplay/static_data.h"

#include "json/record_define.h"

JSON_RECORD_DEFINE(game::StaticData);
