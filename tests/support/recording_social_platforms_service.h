#pragma once

// A social platforms service whose state the test sets; it records the logins asked of it (their
// silent flag, in order) and counts the logouts and the store bindings.

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "game/models/login/social_platforms_service.h"

namespace game::test {

class RecordingSocialPlatformsService : public ISocialPlatformsService {
 public:
  bool IsInstalled() const override { return installed; }
  bool IsLoggedIn() const override { return loggedIn; }
  plugins::SocialPlatformsType PlatformType() const override { return platformType; }
  std::shared_ptr<const SocialPlatformsCredentials> Credentials() const override {
    return credentials;
  }
  std::optional<std::string> PlayerId() const override { return playerId; }
  StateChangedEvent& StateChanged() override { return stateChanged; }
  void Login(bool silent) override {
    std::lock_guard lock(_mutex);
    _logins.push_back(silent);
  }
  void Logout() override {
    ++logouts;
    loggedIn = false;
  }
  bool ConnectUserToStore() override {
    ++connects;
    return connectAnswer;
  }

  std::vector<bool> Logins() const {
    std::lock_guard lock(_mutex);
    return _logins;
  }

  bool installed = false;
  plugins::SocialPlatformsType platformType = plugins::SocialPlatformsType::Editor;
  std::shared_ptr<const SocialPlatformsCredentials> credentials;
  std::optional<std::string> playerId;
  bool loggedIn = false;
  bool connectAnswer = false;
  StateChangedEvent stateChanged;
  std::atomic<int> logouts{0};
  std::atomic<int> connects{0};

 private:
  mutable std::mutex _mutex;
  std::vector<bool> _logins;
};

}  // namespace game::test
