#pragma once

// A social platforms service whose state the test sets; it counts the logouts asked of it.

#include <atomic>
#include <memory>

#include "game/models/login/social_platforms_service.h"

namespace game::test {

class RecordingSocialPlatformsService : public ISocialPlatformsService {
 public:
  std::shared_ptr<const SocialPlatformsCredentials> Credentials() const override {
    return credentials;
  }
  bool IsLoggedIn() const override { return loggedIn; }
  void Logout() override {
    ++logouts;
    loggedIn = false;
  }

  std::shared_ptr<const SocialPlatformsCredentials> credentials;
  bool loggedIn = false;
  std::atomic<int> logouts{0};
};

}  // namespace game::test
