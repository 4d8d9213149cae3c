#pragma once

// The social platform where the device has no games service (the editor, Linux): not installed,
// never logged in, no credentials; Login and Logout only log, and StateChanged is never raised.

#include <optional>

#include "plugins/social_platforms/social_platforms.h"

namespace plugins {

class SocialPlatformStub final : public ISocialPlatforms {
 public:
  bool IsSocialPlatformInstalled() const override { return false; }
  bool IsLoggedIn() const override { return false; }
  SocialPlatformsType PlatformType() const override { return SocialPlatformsType::Editor; }
  std::optional<plugins::Credentials> Credentials() const override { return std::nullopt; }
  StateChangedEvent& StateChanged() override { return _stateChanged; }
  // Logs "Social platforms login" at Info.
  void Login(bool silent) override;
  // Logs "Social platforms logout" at Info.
  void Logout() override;
  void Dispose() override {}

 private:
  StateChangedEvent _stateChanged;
};

}  // namespace plugins
