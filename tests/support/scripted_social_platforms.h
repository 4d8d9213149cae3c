#pragma once

// A social platform the test scripts: its type, installed flag, signed-in flag and credentials
// are fields; Login and Logout are recorded in order ("login silent", "login", "logout");
// Raise(result) delivers a login result to the subscribers on the calling thread.

#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "plugins/social_platforms/social_platforms.h"

namespace plugins::test {

class ScriptedSocialPlatforms final : public ISocialPlatforms {
 public:
  bool IsSocialPlatformInstalled() const override { return installed; }
  bool IsLoggedIn() const override { return loggedIn; }
  SocialPlatformsType PlatformType() const override { return type; }
  std::optional<plugins::Credentials> Credentials() const override {
    std::lock_guard lock(_mutex);
    return credentials;
  }
  StateChangedEvent& StateChanged() override { return _stateChanged; }
  void Login(bool silent) override { Record(silent ? "login silent" : "login"); }
  void Logout() override { Record("logout"); }
  void Dispose() override { Record("dispose"); }

  // Sets the credentials, then raises the result.
  void Raise(const LoginResult& result, std::optional<plugins::Credentials> next) {
    {
      std::lock_guard lock(_mutex);
      credentials = std::move(next);
    }
    _stateChanged.Raise(result);
  }

  std::vector<std::string> Calls() const {
    std::lock_guard lock(_mutex);
    return _calls;
  }

  SocialPlatformsType type = SocialPlatformsType::GooglePlayGames;
  bool installed = true;
  bool loggedIn = false;
  std::optional<plugins::Credentials> credentials;

 private:
  void Record(std::string call) {
    std::lock_guard lock(_mutex);
    _calls.push_back(std::move(call));
  }

  mutable std::mutex _mutex;
  std::vector<std::string> _calls;
  StateChangedEvent _stateChanged;
};

}  // namespace plugins::test
