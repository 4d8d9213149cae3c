#include "game/models/login/commands/connect_to_store_cmd.h"

#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(AuthExtCmdFamily, ::game::ConnectToStoreCmdIn, ::game::ConnectToStoreCmdOut);
