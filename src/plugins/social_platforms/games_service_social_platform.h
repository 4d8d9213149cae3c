#pragma once

// The social platform over the phone's games service (Google Play Games): created with the
// service and the web client id, it starts the service with its result handler; each login
// result the service delivers sets IsLoggedIn and Credentials and then raises StateChanged.
//
// Threads: results arrive on the service's thread; the handler, the state change and the
// subscribers run there without a lock (the fields are replaced whole). Nothing escapes the
// handler into the platform: an unreadable result, an unknown state and a failing subscriber are
// logged, and an unknown state changes nothing.

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "base/atomic_shared_ptr.h"
#include "platform/social_logins/games_service.h"
#include "plugins/social_platforms/social_platforms.h"

namespace plugins {

// What one login result makes of the platform's state. Failed is logged ("Code = [{0}]. {1}"),
// as a warning for the cancel and in-progress codes, as an error otherwise. An unknown state is
// std::out_of_range, before anything changes.
struct SocialPlatformState {
  static constexpr int32_t SignInCancelledCode = 12501;
  static constexpr int32_t SignInCurrentlyInProgressCode = 12502;
  static constexpr int32_t CommonStatusCodes_SignInCancelledCode = 16;

  bool IsLoggedIn = false;
  std::optional<plugins::Credentials> Credentials;
};
SocialPlatformState ApplyLoginResult(const LoginResult& result);

class GamesServiceSocialPlatform final
    : public ISocialPlatforms,
      public std::enable_shared_from_this<GamesServiceSocialPlatform> {
 public:
  // Starts the service with `webClientId` and the result handler.
  static std::shared_ptr<GamesServiceSocialPlatform> Create(
      std::shared_ptr<platform::social_logins::IGamesService> service,
      const std::string& webClientId);

  bool IsSocialPlatformInstalled() const override { return _service->IsInstalled(); }
  bool IsLoggedIn() const override { return _isLoggedIn.load(); }
  SocialPlatformsType PlatformType() const override { return SocialPlatformsType::GooglePlayGames; }
  std::optional<plugins::Credentials> Credentials() const override;
  StateChangedEvent& StateChanged() override { return _stateChanged; }
  void Login(bool silent) override { _service->Login(silent); }
  void Logout() override { _service->Logout(); }
  void Dispose() override {}

  explicit GamesServiceSocialPlatform(
      std::shared_ptr<platform::social_logins::IGamesService> service);

 private:
  void OnLoginResult(const std::string& json) noexcept;

  const std::shared_ptr<platform::social_logins::IGamesService> _service;
  std::atomic<bool> _isLoggedIn{false};
  base::AtomicSharedPtr<const plugins::Credentials> _credentials;
  StateChangedEvent _stateChanged;
};

}  // namespace plugins
