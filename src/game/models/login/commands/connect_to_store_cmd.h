#pragma once

// Binds the phone's games service account (Google Play Games or Game Center) to the current
// account. The server's chain, when it sends one, runs before the command ends; the binding
// reaches the device state only through it. The credentials are secrets: never logged.

#include <memory>
#include <utility>

#include "game/models/login/commands/auth_logic_cmds.h"
#include "game/models/login/explicit_login_data.h"
#include "json/record.h"

namespace game {

struct ConnectToStoreCmdOut {
  JSON_RECORD(ConnectToStoreCmdOut);
};

class ConnectToStoreCmd final : public AuthExtLogicCmd<ConnectToStoreCmdIn, ConnectToStoreCmdOut> {
 public:
  static constexpr const char* kServerMethod = "ConnectToStore";

  explicit ConnectToStoreCmd(std::shared_ptr<const SocialPlatformsCredentials> credentials)
      : _credentials(std::move(credentials)) {
    SetServerMethod(kServerMethod);
  }

 protected:
  using AuthExtLogicCmd::OnStart;

  ConnectToStoreCmdIn OnStart(ILoginModel& /*model*/) override {
    ConnectToStoreCmdIn input;
    if (_credentials) input.Credentials = *_credentials;
    return input;
  }

 private:
  const std::shared_ptr<const SocialPlatformsCredentials> _credentials;
};

}  // namespace game
