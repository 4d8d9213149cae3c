#pragma once

// A Sign in with Apple component the test scripts: its cached user information, and logins
// kept until the test answers them, on the thread that calls Answer (the test picks the
// platform's thread). Counts the logins.

#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/social_logins/sign_in_with_apple.h"

namespace platform::test {

class ScriptedSignInWithApple final : public social_logins::ISignInWithApple {
 public:
  void Login(Callback callback) override {
    std::lock_guard lock(_mutex);
    ++_logins;
    _pending.push_back(std::move(callback));
  }
  std::optional<social_logins::AppleSignInUserInfo> UserInfo() const override {
    std::lock_guard lock(_mutex);
    return _userInfo;
  }

  void SetUserInfo(std::optional<social_logins::AppleSignInUserInfo> userInfo) {
    std::lock_guard lock(_mutex);
    _userInfo = std::move(userInfo);
  }
  // Answers the oldest kept login on the calling thread; false when none is kept.
  bool Answer(const social_logins::AppleSignInResult& result) {
    Callback callback;
    {
      std::lock_guard lock(_mutex);
      if (_pending.empty()) return false;
      callback = std::move(_pending.front());
      _pending.erase(_pending.begin());
    }
    if (callback) callback(result);
    return true;
  }
  int Logins() const {
    std::lock_guard lock(_mutex);
    return _logins;
  }

 private:
  mutable std::mutex _mutex;
  std::optional<social_logins::AppleSignInUserInfo> _userInfo;
  std::vector<Callback> _pending;
  int _logins = 0;
};

}  // namespace platform::test
