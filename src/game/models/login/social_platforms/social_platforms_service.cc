#include "game/models/login/social_platforms/social_platforms_service.h"

#include <exception>
#include <utility>

#include "game/models/login/auth_wrapper_readonly.h"
#include "game/models/login/commands/connect_to_store_cmd.h"
#include "logging/boundary.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& SocialPlatformsServiceLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("SocialPlatformsService");
  return log;
}

}  // namespace

std::shared_ptr<SocialPlatformsService> SocialPlatformsService::Create() {
  return std::make_shared<SocialPlatformsService>(plugins::SocialPlatformsManager::Create());
}

SocialPlatformsService::SocialPlatformsService(std::shared_ptr<plugins::ISocialPlatforms> platform)
    : _platform(std::move(platform)) {}

void SocialPlatformsService::GetServices(core::Services& services) {
  Service::GetServices(services);
  services.PullRequired(_loginService);
}

base::Task SocialPlatformsService::OnInitialize() {
  std::weak_ptr<SocialPlatformsService> weak =
      std::static_pointer_cast<SocialPlatformsService>(shared_from_this());
  _platformSubscription =
      _platform->StateChanged().Subscribe([weak](const plugins::LoginResult& result) {
        if (auto self = weak.lock()) self->OnPlatformStateChanged(result);
      });
  _subscribed = true;
  Login(true);
  return base::Task::Completed();
}

base::Task SocialPlatformsService::OnUninitialize() {
  if (_subscribed) _platform->StateChanged().Unsubscribe(_platformSubscription);
  _subscribed = false;
  return base::Task::Completed();
}

std::optional<std::string> SocialPlatformsService::PlayerId() const {
  auto playerId = _playerId.load();
  if (!playerId) return std::nullopt;
  return *playerId;
}

void SocialPlatformsService::SetPlayerId(std::optional<std::string> value) {
  _playerId.store(value ? std::make_shared<const std::string>(std::move(*value)) : nullptr);
}

void SocialPlatformsService::Login(bool silent) {
  SocialPlatformsServiceLog().Debug("Login call");
  _platform->Login(silent);
}

void SocialPlatformsService::Logout() {
  SocialPlatformsServiceLog().Debug("Logout call");
  _platform->Logout();
}

std::optional<std::string> SocialPlatformsService::PlayerIdOf(
    plugins::SocialPlatformsType type, const std::optional<plugins::Credentials>& credentials) {
  if (!credentials) return std::nullopt;
  if (type == plugins::SocialPlatformsType::GameCenter && credentials->GameCenterCredentials) {
    return credentials->GameCenterCredentials->PlayerId;
  }
  if (type == plugins::SocialPlatformsType::GooglePlayGames &&
      credentials->GooglePlayGamesCredentials) {
    return credentials->GooglePlayGamesCredentials->PlayerId;
  }
  return std::nullopt;
}

std::shared_ptr<const SocialPlatformsCredentials> SocialPlatformsService::CredentialsOf(
    const std::optional<plugins::Credentials>& credentials) {
  if (!credentials ||
      (!credentials->GameCenterCredentials && !credentials->GooglePlayGamesCredentials)) {
    return nullptr;
  }
  auto copy = std::make_shared<SocialPlatformsCredentials>();
  if (const auto& gc = credentials->GameCenterCredentials) {
    GameCenterCredentials gameCenter;
    gameCenter.PlayerId = gc->PlayerId;
    gameCenter.Salt = gc->Salt;
    gameCenter.Signature = gc->Signature;
    gameCenter.BundleId = gc->BundleId;
    gameCenter.TimeStamp = gc->TimeStamp;
    gameCenter.PublicKeyUrl = gc->PublicKeyUrl;
    copy->GameCenterCredentials = std::move(gameCenter);
  }
  if (const auto& google = credentials->GooglePlayGamesCredentials) {
    copy->GooglePlayGamesCredentials =
        GooglePlayGamesCredentials{google->PlayerId, google->AuthCode};
  }
  return copy;
}

// On the platform's thread: nothing may escape into the platform.
void SocialPlatformsService::OnPlatformStateChanged(const plugins::LoginResult& result) noexcept {
  if (!logging::CatchAndLog(
          SocialPlatformsServiceLog(),
          [&] {
            SocialPlatformsServiceLog().Debug("SocialPlatformOnStateChanged call");
            const std::optional<plugins::Credentials> credentials = _platform->Credentials();
            SetPlayerId(PlayerIdOf(_platform->PlatformType(), credentials));
            SetCredentials(CredentialsOf(credentials));
          },
          "Social platform state not taken")) {
    return;
  }
  logging::CatchAndLog(
      SocialPlatformsServiceLog(), [&] { _stateChanged.Raise(result); },
      "A social platform state handler failed");
}

bool SocialPlatformsService::ConnectUserToStore() {
  std::shared_ptr<const SocialPlatformsCredentials> credentials;
  {
    core::Guard<ILoginModelReadonly> guard = _loginService->ReadOrUseCurrent();
    const DeviceUser* user = guard.Model()->Login().Auth().GetCurrent();
    if (!user) {
      SocialPlatformsServiceLog().Debug("Device user auth state null");
      return false;
    }
    const std::optional<std::string> playerId = PlayerId();
    if (user->StoreCredentials && user->StoreCredentials->PlayerId == playerId) {
      SocialPlatformsServiceLog().Warn("User already bounded.");
      return true;
    }
    credentials = Credentials();
    if (!credentials) {
      SocialPlatformsServiceLog().Debug("No social platform credentials to connect to the store");
      return false;
    }
    SocialPlatformsServiceLog().Debug("Try connect to store");
  }
  // Executed without the read guard: the command takes the login model's edit guard itself.
  std::make_shared<ConnectToStoreCmd>(*credentials)->Execute();
  return true;
}

}  // namespace game
