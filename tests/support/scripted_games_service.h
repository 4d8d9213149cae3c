#pragma once

// A phone games service the test scripts: installed or not, every call recorded in order
// ("Init <web client id>", "Login silent", "Login", "Logout"), and login results delivered as
// JSON texts by Deliver, on the calling thread (the test picks the service's thread).

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/social_logins/games_service.h"

namespace platform::test {

class ScriptedGamesService final : public social_logins::IGamesService {
 public:
  bool installed = true;

  bool IsInstalled() const override { return installed; }
  void Init(const std::string& webClientId, LoginHandler onLoginResult) override {
    std::lock_guard lock(_mutex);
    _calls.push_back("Init " + webClientId);
    _handler = std::move(onLoginResult);
  }
  void Login(bool silent) override { Record(silent ? "Login silent" : "Login"); }
  void Logout() override { Record("Logout"); }

  // Hands one result to the handler given at Init; false without one.
  bool Deliver(const std::string& loginResultJson) {
    LoginHandler handler;
    {
      std::lock_guard lock(_mutex);
      handler = _handler;
    }
    if (!handler) return false;
    handler(loginResultJson);
    return true;
  }
  std::vector<std::string> Calls() const {
    std::lock_guard lock(_mutex);
    return _calls;
  }

 private:
  void Record(std::string call) {
    std::lock_guard lock(_mutex);
    _calls.push_back(std::move(call));
  }

  mutable std::mutex _mutex;
  LoginHandler _handler;
  std::vector<std::string> _calls;
};

}  // namespace platform::test
