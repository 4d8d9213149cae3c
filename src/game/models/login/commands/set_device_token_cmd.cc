/*
 * Sends the token given at construction together with the device type, which is read from the
 * device service at each start. The form's output is void, as no reply value is expected.
 */
#include "game/models/login/commands/set_device_token_cmd.h"

#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(AuthExtCmdFamily, ::game::SetDeviceTokenCmdIn, void);

namespace game {

SetDeviceTokenCmd::SetDeviceTokenCmd(std::string token) : _token(std::move(token)) {
  SetServerMethod("SetDeviceTokenExt");
}

SetDeviceTokenCmd::~SetDeviceTokenCmd() = default;

SetDeviceTokenCmdIn SetDeviceTokenCmd::OnStart(ILoginModel& /*model*/) {
  SetDeviceTokenCmdIn input;
  input.DeviceType = DeviceOsIdOf(_deviceService->DeviceType());
  input.DeviceToken = _token;
  return input;
}

}  // namespace game
