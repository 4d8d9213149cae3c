#pragma once

// The HUD's recommended activity: the challenge the player should work on next, with its
// progress, opened in the main quest form on request. The player may fold the panel; it stays
// folded until another challenge becomes the recommendation. A child of the HUD root made with
// it. Main thread.

#include <cstdint>
#include <optional>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace game {

class RecommendedActivitiesViewModel final : public GameplayRefreshableViewModel {
 public:
  // The new daily challenges are switched on.
  core::BoolProperty FeatureEnabled;
  // Unfolded, showing a recommendation.
  core::BoolProperty IsEnabled;
  core::StringProperty Message;
  // "{0}/{1}": current and maximum.
  core::StringProperty ProgressText;
  core::DoubleProperty ProgressCurrent;
  core::DoubleProperty ProgressMax;

  VIEW_MODEL(RecommendedActivitiesViewModel, GameplayRefreshableViewModel, VM_FIELD(FeatureEnabled),
             VM_FIELD(IsEnabled), VM_FIELD(Message), VM_FIELD(ProgressText),
             VM_FIELD(ProgressCurrent), VM_FIELD(ProgressMax), VM_COMMAND(OnClick),
             VM_COMMAND(OnOpenChallenge))

  RecommendedActivitiesViewModel() = default;

  // Folds or unfolds the panel; unfolding refreshes it.
  void OnClick();
  // Opens the main quest form at the challenges, showing the recommended one.
  void OnOpenChallenge();

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  // The challenge last recommended; none at first.
  std::optional<int32_t> _recommendedId;
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<ServerSettingsService> _serverSettings = core::PullRequired<ServerSettingsService>();
};

}  // namespace game
