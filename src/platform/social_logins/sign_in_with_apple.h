#pragma once

// The platform's Sign in with Apple component: a login, and the user information it caches
// from the last one. The answer may come on any thread, once per login. The identity token and
// the user id are secrets: never logged.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace platform::social_logins {

enum class AppleCredentialState : int32_t { Revoked = 0, Authorized = 1, NotFound = 2 };

struct AppleSignInUserInfo {
  std::optional<std::string> UserId;
  std::optional<std::string> Email;
  std::optional<std::string> DisplayName;
  std::optional<std::string> IdToken;
  std::optional<std::string> Error;
  int32_t UserDetectionStatus = 0;
};

struct AppleSignInResult {
  AppleCredentialState CredentialState = AppleCredentialState::Revoked;
  std::optional<AppleSignInUserInfo> UserInfo;
  std::optional<std::string> Error;
};

class ISignInWithApple {
 public:
  using Callback = std::function<void(const AppleSignInResult&)>;

  virtual ~ISignInWithApple() = default;

  // Starts a login; `callback` receives its answer once (a failed or cancelled login too).
  virtual void Login(Callback callback) = 0;
  // The user information of the last successful login; none until there is one.
  virtual std::optional<AppleSignInUserInfo> UserInfo() const = 0;
};

// Where the platform has no Sign in with Apple (Linux): a login answers at once, on the
// caller's thread, with no token and the error kUnavailable; nothing is ever cached.
class UnavailableSignInWithApple final : public ISignInWithApple {
 public:
  static constexpr const char* kUnavailable =
      "Sign in with Apple is not available on this platform";

  void Login(Callback callback) override;
  std::optional<AppleSignInUserInfo> UserInfo() const override { return std::nullopt; }
};

}  // namespace platform::social_logins
