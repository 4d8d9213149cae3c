#include "game/models/login/commands/set_device_token_cmd.h"

#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(AuthExtCmdFamily, ::game::SetDeviceTokenCmdIn, void);
