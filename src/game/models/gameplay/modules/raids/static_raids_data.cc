/*
 * Supplies the JSON definition matching the record declaration in the header.
 */
#include "game/models/gameplay/modules/raids/static_raids_data.h"

#include "json/record_define.h"

JSON_RECORD_DEFINE(game::StaticRaidsData);
