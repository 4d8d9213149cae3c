/*
 * Declares the network command form that sends LogPopupIn without output.
 */
#include "game/models/commands/log_popup_cmd.h"

#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(GameCmdFamily, ::game::LogPopupIn, void);
