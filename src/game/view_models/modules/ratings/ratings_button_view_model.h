#pragma once

// The HUD's ratings button: shown while the server has ratings switched on; a tap opens the
// ratings form once the hero has the static data's minimum level, else a top notification names
// that level. Refreshed at each adviser checkpoint. Main thread.

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/typed_properties.h"
#include "game/models/common/game_notification_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/ratings/navigation/ratings_form_navigation.h"

namespace game {

class RatingsButtonViewModel final : public RootGameplayRefreshableViewModel {
 public:
  static constexpr const char* RatingLockedKey = "l10n:notification/rating-locked#label";

  core::BoolProperty Active;
  core::IntProperty RatingsId{static_cast<int32_t>(RatingsTab::Titles)};

  VIEW_MODEL(RatingsButtonViewModel, RootGameplayRefreshableViewModel, VM_FIELD(Active),
             VM_FIELD(RatingsId), VM_COMMAND(OnRatingsClick))

  // Opens the ratings form at RatingsId, or names the level the hero lacks.
  void OnRatingsClick();

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  core::Dep<ServerSettingsService> _serverSettings = core::PullRequired<ServerSettingsService>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _models =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
  core::Dep<IGameNotificationService> _notifications =
      core::PullRequired<IGameNotificationService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
