/*
 * Applies the shared command form macro to the long poll's types.
 */
#include "game/models/gameplay/auto_refresh/auto_refresh_cmd.h"

#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(GameCmdFamily, ::game::AutoRefreshInput, ::game::AutoRefreshOutput);
