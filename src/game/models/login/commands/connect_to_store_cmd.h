#pragma once

// Binds the phone's games-service account (Google Play Games or Game Center credentials) to the
// current account. The binding reaches the device state only through the reply's chain.

#include <utility>

#include "game/models/login/commands/auth_logic_cmds.h"
#include "game/models/login/explicit_login_data.h"

namespace game {

struct ConnectToStoreCmdOut {
  JSON_RECORD(ConnectToStoreCmdOut);
};

class ConnectToStoreCmd final : public AuthExtLogicCmd<ConnectToStoreCmdIn, ConnectToStoreCmdOut> {
 public:
  static constexpr const char* kServerMethod = "ConnectToStore";

  explicit ConnectToStoreCmd(SocialPlatformsCredentials credentials);
  ~ConnectToStoreCmd() override;

 protected:
  ConnectToStoreCmdIn OnStart(ILoginModel& model) override;

 private:
  const SocialPlatformsCredentials _credentials;
};

}  // namespace game
