/*
 * Defines the sign-in records' JSON code where both reply types are complete.
 */
#include "game/models/login/commands/sign_in_dto.h"

#include "game/models/gameplay/sign_in_result.h"
#include "game/models/gameplay/static_data.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::SignInDto);
JSON_RECORD_DEFINE(game::SignInResultDto);
