#pragma once

// Sign in with Apple of the desktop's local social-login layer: a login answers Authorized with
// an unsigned identity token in JWT form (header, payload and an empty signature, each
// base64url) whose subject is the data folder's local Apple id, and caches that user
// information. Each answer comes once, on the executor given (a pool thread, as the platform
// answers on its own). The token and the id are secrets: never logged.

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "base/executor.h"
#include "platform/social_logins/local_social_identities.h"
#include "platform/social_logins/sign_in_with_apple.h"

namespace platform::social_logins {

class LocalSignInWithApple final : public ISignInWithApple {
 public:
  // A local issuer: the token is unsigned and made on this device.
  static constexpr const char* kIssuer = "local-sign-in";

  LocalSignInWithApple(LocalSocialIdentities identities, std::shared_ptr<base::IExecutor> executor);

  void Login(Callback callback) override;
  std::optional<AppleSignInUserInfo> UserInfo() const override;

 private:
  const LocalSocialIdentities _identities;
  const std::shared_ptr<base::IExecutor> _executor;
  mutable std::mutex _lock;  // guards _userInfo
  std::optional<AppleSignInUserInfo> _userInfo;
};

}  // namespace platform::social_logins
