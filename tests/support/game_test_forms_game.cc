// The game family's forms of plain values that the tests' commands use (game_test_forms.h).
#include "support/game_test_forms.h"

GAME_NETWORK_CMD_FORM(GameCmdFamily, int32_t, void);
GAME_NETWORK_CMD_FORM(GameCmdFamily, void, int32_t);
GAME_NETWORK_CMD_FORM(GameCmdFamily, int32_t, int32_t);
