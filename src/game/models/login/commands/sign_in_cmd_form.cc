// The sign-in command's network command (its request and reply JSON), compiled in a source file
// of its own rather than in sign_in_cmd.cc, which only names it.
#include "game/models/login/commands/sign_in_dto.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(GameCmdFamily, ::game::SignInDto, ::game::SignInResultDto);
