#pragma once

// The maker's Sign in with Apple plugin: one small interface over the platform's component. On
// Linux (as on Android) the component is not there: NullObjectAppleAuthentication answers
// nothing. The identity token and the user id are secrets: never logged.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "json/record.h"
#include "platform/social_logins/sign_in_with_apple.h"

namespace plugins {

enum class UserCredentialState : int32_t { Revoked = 0, Authorized = 1, NotFound = 2 };

struct AppleUserInfo {
  std::optional<std::string> UserId;
  std::optional<std::string> Token;  // the identity token
  std::optional<std::string> Error;

  JSON_RECORD(AppleUserInfo, JF(UserId, "u"), JF(Token, "t"), JF(Error, "e"));
};

struct AppleResponse {
  std::optional<AppleUserInfo> UserInfo;
  UserCredentialState State = UserCredentialState::Revoked;
  std::optional<std::string> Error;

  JSON_RECORD(AppleResponse, JF(UserInfo, "u"), JF(State, "s"), JF(Error, "e"));
};

// The callbacks may come on any thread.
class IAppleAuthentication {
 public:
  using Callback = std::function<void(const AppleResponse&)>;

  virtual ~IAppleAuthentication() = default;

  // Whether Sign in with Apple can be offered.
  virtual bool Available() const = 0;
  // The credential state of a user, through `callback`.
  virtual void RequestCredentials(const std::string& userId, Callback callback) = 0;
  // Runs a login and answers through `callback`.
  virtual void Login(Callback callback) = 0;
};

// Where the platform has no Sign in with Apple: not available, and the callbacks never come.
class NullObjectAppleAuthentication final : public IAppleAuthentication {
 public:
  bool Available() const override { return false; }
  void RequestCredentials(const std::string& /*userId*/, Callback /*callback*/) override {}
  void Login(Callback /*callback*/) override {}
};

// The platform's login result as the plugin's response: its error and credential state, and its
// user information's error, identity token and user id.
AppleResponse ToAppleResponse(const platform::social_logins::AppleSignInResult& result);

struct AppleAuthenticationPlugin {
  // The implementation for this device: on Linux the null object.
  static std::shared_ptr<IAppleAuthentication> Create() {
    return std::make_shared<NullObjectAppleAuthentication>();
  }
};

}  // namespace plugins
