#include "game/models/login/auth_network_cmds.h"
#include "game/models/network/network_cmd_forms.h"

// The plain forms of the authentication families and of the bundle family.
GAME_NETWORK_PLAIN_FORM(AuthCmdFamily);
GAME_NETWORK_PLAIN_FORM(AuthExtCmdFamily);
GAME_NETWORK_PLAIN_FORM(BundleCmdFamily);
