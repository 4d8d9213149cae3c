// The authentication command's network command (its request and reply JSON in the device-state
// envelope), compiled in a source file of its own rather than in authenticate_cmd.cc, which only
// names it.
#include "game/models/login/authenticate_dto.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(AuthExtCmdFamily, ::game::AuthenticateCmdIn, ::game::AuthenticateCmdOut);
