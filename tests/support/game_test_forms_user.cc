// The user family's forms that the tests' commands use (game_test_forms.h).
#include "support/game_test_forms.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, int32_t, void);
GAME_NETWORK_CMD_FORM(UserCmdFamily, void, int32_t);
GAME_NETWORK_CMD_FORM(UserCmdFamily, int32_t, std::string);
