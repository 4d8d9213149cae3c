/*
 * Instantiates the game command family's network form for the social-data input, with no output.
 */
#include "game/models/login/facebook/commands/facebook_server_cmds.h"

#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(GameCmdFamily, ::game::SetUserFullSocialDataCmdIn, void);
