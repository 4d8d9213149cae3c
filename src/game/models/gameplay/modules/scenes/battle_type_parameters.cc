/*
 * Generates the out-of-line half of the JSON code that BattleTypeParameters declares.
 */
#include "game/models/gameplay/modules/scenes/battle_type_parameters.h"

#include "json/record_define.h"

JSON_RECORD_DEFINE(game::BattleTypeParameters);
