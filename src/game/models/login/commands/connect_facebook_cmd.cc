#include "game/models/login/commands/connect_facebook_cmd.h"

#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(AuthExtCmdFamily, ::game::ConnectFacebookCmdIn,
                      ::game::ConnectFacebookCmdOut);
