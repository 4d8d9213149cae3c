#pragma once

// The phone's games service (Google Play Games): whether it is installed, its start with the
// handler of login results, and login and logout. Each result reaches the handler as the JSON
// text of a login result ({"l": state, "e": {"c": code, "m": message}, "g": {"p", "a", "c"}}),
// on whichever thread the service answers on: one result per Login or Logout. The auth code is
// a secret: never logged.

#include <functional>
#include <string>

namespace platform::social_logins {

class IGamesService {
 public:
  using LoginHandler = std::function<void(const std::string& loginResultJson)>;

  virtual ~IGamesService() = default;

  virtual bool IsInstalled() const = 0;
  // Keeps `onLoginResult` for the results of later logins and logouts.
  virtual void Init(const std::string& webClientId, LoginHandler onLoginResult) = 0;
  // True asks for a sign-in without any interface.
  virtual void Login(bool silent) = 0;
  virtual void Logout() = 0;
};

// Where the phone has no games service (Linux): not installed; a login answers at once, on the
// caller's thread, with a failed result (code kNotInstalledCode, message kNotInstalled), a logout
// with a not-authenticated one.
class UnavailableGamesService final : public IGamesService {
 public:
  static constexpr int kNotInstalledCode = 1;  // the games service's "service missing"
  static constexpr const char* kNotInstalled = "The games service is not installed";

  bool IsInstalled() const override { return false; }
  void Init(const std::string& webClientId, LoginHandler onLoginResult) override;
  void Login(bool silent) override;
  void Logout() override;

 private:
  LoginHandler _onLoginResult;
};

}  // namespace platform::social_logins
