/*
 * Registers the command's network form, with no typed output, and starts it with the input its
 * setters filled.
 */
#include "game/models/gameplay/modules/hero/commands/set_parameters_admin_cmd.h"

#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::SetParametersAdminIn, void);

namespace game {

SetParametersAdminCmd::InputTuple SetParametersAdminCmd::Start(IGameplayModel& /*model*/) {
  return _input;
}

}  // namespace game
