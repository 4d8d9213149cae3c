/*
 * Defines the JSON record code that StaticRecyclingData's header only declares.
 */
#include "game/models/gameplay/modules/recycling/static_recycling_data.h"

#include "json/record_define.h"

JSON_RECORD_DEFINE(game::StaticRecyclingData);
