#pragma once

// The level-up popup: the hero's new level. While it is enabled the in-game notifications are
// held; every enabling pauses them once and every disabling resumes them once.

#include <string_view>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/string_property.h"
#include "core/view_models/window_simple_view_model.h"
#include "game/models/common/game_notification_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/view_models/modules/popups/level_up_popup_navigation.h"

namespace game {

class LevelUpPopupViewModel final : public core::WindowSimpleViewModel<LevelUpPopupNavigation> {
 public:
  static constexpr std::string_view NewLevelKey = "l10n:level-up-popup/level#label";

  core::StringProperty LevelInfo;

  VIEW_MODEL(LevelUpPopupViewModel, core::WindowSimpleViewModel<LevelUpPopupNavigation>,
             VM_FIELD(LevelInfo))

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _modelService =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<IGameNotificationService> _notifications =
      core::PullRequired<IGameNotificationService>();
};

}  // namespace game
