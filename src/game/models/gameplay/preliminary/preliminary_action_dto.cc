/*
 * Defines the JSON record code that the header only declares for PreliminaryActionDto.
 */
#include "game/models/gameplay/preliminary/preliminary_action_dto.h"

#include "json/record_define.h"

JSON_RECORD_DEFINE(game::PreliminaryActionDto);
