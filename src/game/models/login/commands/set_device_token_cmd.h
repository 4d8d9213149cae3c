/*
 * Pairs a push token with the kind of device it belongs to and sends both as one input-only
 * command. The token is fixed at construction; OnStart adds the device type.
 */
#pragma once

// Registers the device's push-notification token with the authentication server.

#include <string>
#include <utility>

#include "core/app/services.h"
#include "game/models/login/authenticate_dto.h"
#include "game/models/login/commands/auth_logic_cmds.h"

namespace game {

struct SetDeviceTokenCmdIn {
  DeviceOsId DeviceType = DeviceOsId::None;
  // OnStart always sets it, so an empty token is still sent as a present value.
  std::optional<std::string> DeviceToken;

  JSON_RECORD(SetDeviceTokenCmdIn, JF(DeviceType, "d"), JF(DeviceToken, "t"));
};

class SetDeviceTokenCmd final : public AuthExtLogicInputCmd<SetDeviceTokenCmdIn> {
 public:
  explicit SetDeviceTokenCmd(std::string token);
  ~SetDeviceTokenCmd() override;

 protected:
  SetDeviceTokenCmdIn OnStart(ILoginModel& model) override;

 private:
  const std::string _token;
  // Requested when the command is created, so the device service must be registered by then.
  core::Dep<plugins::IDeviceService> _deviceService = core::PullRequired<plugins::IDeviceService>();
};

}  // namespace game
