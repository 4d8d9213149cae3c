/*
 * Expands GAME_NETWORK_CMD_FORM for three command families, tying each to the input and output
 * records its test exchange carries.
 */
#include "support/login_test_forms.h"

#include "game/models/login/authenticate_dto.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(AuthCmdFamily, ::game::test::EchoIn, ::game::test::EchoOut);
GAME_NETWORK_CMD_FORM(BundleCmdFamily, ::game::test::EchoIn, ::game::test::EchoOut);
GAME_NETWORK_CMD_FORM(AuthExtCmdFamily, ::game::test::HashInput,
                      ::game::AuthenticateExtResultHintDto);
