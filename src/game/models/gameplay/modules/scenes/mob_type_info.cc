/*
 * Supplies the JSON record definitions that the header declares for MobTypeInfo.
 */
#include "game/models/gameplay/modules/scenes/mob_type_info.h"

#include "json/record_define.h"

JSON_RECORD_DEFINE(game::MobTypeInfo);
