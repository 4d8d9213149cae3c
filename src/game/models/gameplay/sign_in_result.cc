/*
 * Defines the JSON record support declared for both sign-in reply types.
 */
#include "game/models/gameplay/sign_in_result.h"

#include "json/record_define.h"

JSON_RECORD_DEFINE(game::UserDto);
JSON_RECORD_DEFINE(game::SignInResult);
