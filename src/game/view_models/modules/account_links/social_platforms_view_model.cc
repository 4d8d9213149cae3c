/*
 * Keeps a subscription to the platform's state changes while the row is enabled and derives the
 * row's fields from the platform and the device user's store credentials. A connect press only
 * starts the login; the answer returns through the subscription to OnSocialPlatformChangeState,
 * which may link the user and then marks the row dirty so that Refresh computes the fields again.
 */
#include "game/view_models/modules/account_links/social_platforms_view_model.h"

#include <optional>

#include "game/models/login/auth_data.h"
#include "game/models/login/auth_wrapper_readonly.h"
#include "game/models/login/login_wrapper.h"
#include "game/view_models/modules/account_links/apple_link.h"

namespace game {

SocialPlatformsViewModel::~SocialPlatformsViewModel() { Unsubscribe(); }

void SocialPlatformsViewModel::OnEnabled() {
  GameplayRefreshableViewModel::OnEnabled();
  // Drops an earlier subscription first, so that enabling twice does not leave two handlers.
  Unsubscribe();
  // The platform answers on its own thread: the row's work goes to the main thread, and only
  // while the row is there and enabled.
  std::weak_ptr<SocialPlatformsViewModel> weak = WeakFrom(this);
  std::weak_ptr<core::IMainThreadEvents> events = _mainThreadEvents.Get();
  _stateChangedId =
      _platforms->StateChanged().Subscribe([weak, events](const plugins::LoginResult& result) {
        const auto mainThread = events.lock();
        // Only expired() is asked here: a lock on the platform's thread could become the last
        // owner and run the row's destructor there.
        if (!mainThread || weak.expired()) return;
        mainThread->DispatchOrEnqueue("SocialPlatformsViewModel.OnSocialPlatformChangeState",
                                      [weak, result] {
                                        // Checked again, since the row may be gone or disabled by
                                        // the time the main thread gets here.
                                        const auto self = weak.lock();
                                        if (self && self->Enabled()) {
                                          self->OnSocialPlatformChangeState(result);
                                        }
                                      });
      });
}

void SocialPlatformsViewModel::OnDisabled() {
  GameplayRefreshableViewModel::OnDisabled();
  Unsubscribe();
}

void SocialPlatformsViewModel::Unsubscribe() {
  // Zero means no subscription, which lets OnDisabled and the destructor both call this.
  if (_stateChangedId == 0) return;
  if (const auto platforms = _platforms.Get())
    platforms->StateChanged().Unsubscribe(_stateChangedId);
  _stateChangedId = 0;
}

std::string SocialPlatformsViewModel::Title() const {
  switch (_platforms->PlatformType()) {
    case plugins::SocialPlatformsType::GameCenter:
      return _localization->Localize(GameCenterKey);
    case plugins::SocialPlatformsType::GooglePlayGames:
      return _localization->Localize(GooglePlayGamesKey);
    default:
      return std::string();
  }
}

void SocialPlatformsViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  (void)guard;
  const ISocialPlatformsService& platforms = *_platforms;
  const bool loggedIn = platforms.IsLoggedIn();
  bool linked = false;
  {
    const auto login = _login->ReadOrUseCurrent();
    const DeviceUser* user = login.Model()->Login().Auth().GetCurrent();
    const std::optional<std::string> playerId = platforms.PlayerId();
    // The player id must be present before it is compared, so a missing one never counts as a
    // match. A user linked through Apple is not shown as linked here.
    linked = user && user->StoreCredentials && !IsAppleLinked(_apple.Get().get(), user) &&
             loggedIn && playerId && user->StoreCredentials->PlayerId == playerId;
  }
  const auto type = platforms.PlatformType();
  const bool gameCenter = type == plugins::SocialPlatformsType::GameCenter;
  IsConnected.Set(linked);
  NeedToInstall.Set(!platforms.IsInstalled());
  SocialPlatformTypeId.Set(static_cast<int32_t>(type));
  const std::string title = Title();
  if (linked) {
    ShowSocialServices.Set(true);
    SocialPlatformConnected.Set(_localization->LocalizeFormat(ConnectedToKey, title));
    // The title and description keep their earlier values while the row is linked.
    return;
  }
  SocialPlatformTitle.Set(title);
  // Game Center signed out gets the hint to enable it, and ShowSocialServices becomes false;
  // signed in but not linked, it gets the common description and true. Other platforms show the
  // services either way.
  SocialPlatformDescription.Set(gameCenter && !loggedIn
                                    ? _localization->Localize(EnableGameCenterKey)
                                    : _localization->LocalizeFormat(DescriptionKey, title));
  ShowSocialServices.Set(gameCenter ? loggedIn : true);
}

void SocialPlatformsViewModel::OnSocialPlatformConnect() {
  // Set before Login, because the state change that answers it clears the flag.
  ConnectInProcess.Set(true);
  _platforms->Login(true);
}

void SocialPlatformsViewModel::OnGoToGooglePlay() {
  _url->OpenUrl("market://details?id=" + std::string(GamesAppId));
}

void SocialPlatformsViewModel::OnSocialPlatformChangeState(const plugins::LoginResult& result) {
  ConnectInProcess.Set(false);
  // Linking needs both a success and credentials; any other answer just ends the progress state
  // and refreshes the row.
  if (result.LoginState == plugins::LoginStateType::Success && _platforms->Credentials()) {
    (void)_platforms->ConnectUserToStore();
  }
  MarkAsDirty();
}

}  // namespace game
