#pragma once

// Sign in with Apple for the account screens: starts the platform's login and hands the
// identity token to the caller on the main thread, and turns the platform's cached user
// information into the AppleCredentials of a device user.
//
// Ownership: the platform component is created with the service and lives as long as it.
// Threads: Login may be called on any thread; the platform may answer on any thread; the
// caller's handler runs on the main thread. Nothing the answer's hand-off throws reaches the
// platform (it is logged). The token and the user id are secrets: never logged.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/app/service.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "game/models/login/auth_data.h"
#include "platform/social_logins/sign_in_with_apple.h"
#include "plugins/device/device_service.h"

namespace game {

class AppleIdService final : public core::Service {
 public:
  // The identity token of the login's answer; none when the login gave none.
  using LoginHandler = std::function<void(const std::optional<std::string>& idToken)>;

  // Always a new service over the platform's component; the device service is not used.
  static std::shared_ptr<AppleIdService> Create(
      const std::shared_ptr<plugins::IDeviceService>& deviceService);

  explicit AppleIdService(std::shared_ptr<platform::social_logins::ISignInWithApple> platform);

  // The platform's cached user information, or none.
  std::optional<platform::social_logins::AppleSignInUserInfo> UserInfo() const;
  // Starts the platform's login; `onFinished` receives the token on the main thread (a failed
  // or cancelled login gives none). Before initialisation InvalidOperationException.
  void Login(LoginHandler onFinished);
  // From the cached user information: IdToken its identity token, PlayerId its user id; none
  // without it.
  std::optional<AppleCredentials> CreateCredentials() const;

 protected:
  void GetServices(core::Services& services) override;

 private:
  const std::shared_ptr<platform::social_logins::ISignInWithApple> _platform;
  core::Dep<core::IMainThreadEvents> _mainThreadEvents;
};

}  // namespace game
