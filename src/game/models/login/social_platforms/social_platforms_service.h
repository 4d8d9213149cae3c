#pragma once

// The games-service binding's client side: signs in to the platform silently when it starts,
// keeps the platform's player id and credentials as the authentication server expects them,
// passes the platform's state changes on, and binds the platform account to the game account
// with ConnectToStoreCmd.
//
// Threads: the platform's results arrive on its own thread; the state change refreshes PlayerId
// and Credentials (slots any thread may read) and raises StateChanged there. Nothing thrown
// there reaches the platform: it is logged. Login, Logout and the platform's creation belong on
// the main thread. The credentials are secrets: never logged.

#include <memory>
#include <optional>
#include <string>

#include "base/atomic_shared_ptr.h"
#include "base/event_handlers.h"
#include "core/app/service.h"
#include "core/models/guards/guard_service.h"
#include "game/models/login/login_model.h"
#include "game/models/login/social_platforms_service.h"
#include "plugins/social_platforms/social_platforms.h"

namespace game {

class SocialPlatformsService final : public core::Service, public ISocialPlatformsService {
 public:
  // Over the platform of this device (SocialPlatformsManager::Create()).
  static std::shared_ptr<SocialPlatformsService> Create();

  explicit SocialPlatformsService(std::shared_ptr<plugins::ISocialPlatforms> platform);

  bool IsInstalled() const override { return _platform->IsSocialPlatformInstalled(); }
  bool IsLoggedIn() const override { return _platform->IsLoggedIn(); }
  plugins::SocialPlatformsType PlatformType() const override { return _platform->PlatformType(); }
  std::shared_ptr<const SocialPlatformsCredentials> Credentials() const override {
    return _credentials.load();
  }
  void SetCredentials(std::shared_ptr<const SocialPlatformsCredentials> value) {
    _credentials.store(std::move(value));
  }
  std::optional<std::string> PlayerId() const override;
  void SetPlayerId(std::optional<std::string> value);
  StateChangedEvent& StateChanged() override { return _stateChanged; }

  // Logs "Login call" at Debug.
  void Login(bool silent) override;
  // Logs "Logout call" at Debug.
  void Logout() override;
  // Under the login model's read guard (the caller's when it holds one): false without a
  // current device user ("Device user auth state null") or without platform credentials; true
  // when the user is already bound to PlayerId ("User already bounded.", a warning); otherwise
  // "Try connect to store", a ConnectToStoreCmd with Credentials is executed (after the guard
  // is released, without callbacks: it reports its own failures) and true.
  bool ConnectUserToStore() override;

  // What one state change makes of the platform's credentials: the player id of the part that
  // matches the platform type, and the credentials copied part by part (none when the platform
  // has none or neither part).
  static std::optional<std::string> PlayerIdOf(
      plugins::SocialPlatformsType type, const std::optional<plugins::Credentials>& credentials);
  static std::shared_ptr<const SocialPlatformsCredentials> CredentialsOf(
      const std::optional<plugins::Credentials>& credentials);

 protected:
  void GetServices(core::Services& services) override;
  // Subscribes to the platform's StateChanged and starts a silent login.
  base::Task OnInitialize() override;
  base::Task OnUninitialize() override;

 private:
  void OnPlatformStateChanged(const plugins::LoginResult& result) noexcept;

  const std::shared_ptr<plugins::ISocialPlatforms> _platform;
  core::Dep<core::IGuardService<ILoginModelReadonly>> _loginService;
  base::AtomicSharedPtr<const SocialPlatformsCredentials> _credentials;
  base::AtomicSharedPtr<const std::string> _playerId;
  StateChangedEvent _stateChanged;
  base::HandlerId _platformSubscription{};
  bool _subscribed = false;
};

}  // namespace game
