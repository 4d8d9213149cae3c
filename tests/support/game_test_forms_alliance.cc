// The alliance family's forms that the tests' commands use (game_test_forms.h).
#include "support/game_test_forms.h"

GAME_NETWORK_CMD_FORM(AllianceCmdFamily, int32_t, void);
GAME_NETWORK_CMD_FORM(AllianceCmdFamily, void, int32_t);
GAME_NETWORK_CMD_FORM(AllianceCmdFamily, int32_t, int32_t);
GAME_NETWORK_CMD_FORM(AllianceCmdFamily, int32_t, std::string);
