/*
 * Defines the JSON record code that TraderTypeInfo declares in its header.
 */
#include "game/models/gameplay/modules/scenes/trader_type_info.h"

#include "json/record_define.h"

JSON_RECORD_DEFINE(game::TraderTypeInfo);
