/*
 * Defines the JSON functions that the header declares for StaticMapData.
 */
#include "game/models/gameplay/modules/map/static_map_data.h"

#include "json/record_define.h"

JSON_RECORD_DEFINE(game::StaticMapData);
