/*
 * Provides the network form for ProcessActionCmd's input and output types.
 */
#include "game/models/login/commands/process_action_cmd.h"

#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(AuthExtCmdFamily, ::game::ProcessActionCmdIn, ::game::ProcessActionCmdOut);
