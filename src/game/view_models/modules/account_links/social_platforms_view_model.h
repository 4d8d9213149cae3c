#pragma once

// The platform games service's row of the game settings tab (Google Play Games, Game Center):
// whether the device user is linked to the signed-in platform player, the platform's title and
// description, and the connect and install buttons. The platform's state changes arrive on its
// own thread; the row handles them on the main thread while it is enabled. Main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/event_handlers.h"
#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/login/apple/apple_id_service.h"
#include "game/models/login/login_model.h"
#include "game/models/login/social_platforms_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/common/url_service.h"

namespace game {

class SocialPlatformsViewModel final : public GameplayRefreshableViewModel {
 public:
  static constexpr std::string_view GooglePlayGamesKey = "l10n:common/google-play-games#label";
  static constexpr std::string_view GameCenterKey = "l10n:common/game-center#label";
  static constexpr std::string_view ConnectedToKey =
      "l10n:settings-form/settings-tab/connected-to#label";
  static constexpr std::string_view DescriptionKey =
      "l10n:settings-form/settings-tab/connectig-to-social-platforms-description#label";
  static constexpr std::string_view EnableGameCenterKey =
      "l10n:settings-form/settings-tab/enable-game-center-in-settings-description#label";
  static constexpr std::string_view GamesAppId = "com.google.android.play.games";

  core::BoolProperty IsConnected;
  core::BoolProperty NeedToInstall;
  core::BoolProperty ConnectInProcess;
  core::BoolProperty ShowSocialServices;
  core::IntProperty SocialPlatformTypeId;
  core::StringProperty SocialPlatformTitle;
  core::StringProperty SocialPlatformDescription;
  core::StringProperty SocialPlatformConnected;

  VIEW_MODEL(SocialPlatformsViewModel, GameplayRefreshableViewModel, VM_FIELD(IsConnected),
             VM_FIELD(NeedToInstall), VM_FIELD(ConnectInProcess), VM_FIELD(ShowSocialServices),
             VM_FIELD(SocialPlatformTypeId), VM_FIELD(SocialPlatformTitle),
             VM_FIELD(SocialPlatformDescription), VM_FIELD(SocialPlatformConnected),
             VM_COMMAND(OnSocialPlatformConnect), VM_COMMAND(OnGoToGooglePlay))

  ~SocialPlatformsViewModel() override;

  // Asks the platform for a silent sign-in; the answer comes as a state change.
  void OnSocialPlatformConnect();
  // Opens the store page of the platform's games app.
  void OnGoToGooglePlay();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  void OnSocialPlatformChangeState(const plugins::LoginResult& result);
  std::string Title() const;
  void Unsubscribe();

  base::HandlerId _stateChangedId = 0;
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<ISocialPlatformsService> _platforms = core::PullRequired<ISocialPlatformsService>();
  core::Dep<IUrlService> _url = core::PullRequired<IUrlService>();
  core::Dep<core::IGuardService<ILoginModelReadonly>> _login =
      core::PullRequired<core::IGuardService<ILoginModelReadonly>>();
  // Registered only where the platform has Sign in with Apple.
  core::Dep<AppleIdService> _apple = core::Pull<AppleIdService>();
  core::Dep<core::IMainThreadEvents> _mainThreadEvents =
      core::PullRequired<core::IMainThreadEvents>();
};

}  // namespace game
