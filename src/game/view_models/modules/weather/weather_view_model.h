#pragma once

// The root view model of the weather view, made by that view at its first enabling and enabled and
// disabled with it: whether the player's own scene (the onboarding scene while it is current, else
// the home sector) is in build mode. Main thread only.

#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace game {

class WeatherViewModel final : public RootGameplayRefreshableViewModel {
 public:
  WeatherViewModel() = default;

  core::BoolProperty BuildModeEnabled;

  VIEW_MODEL(WeatherViewModel, RootGameplayRefreshableViewModel, VM_FIELD(BuildModeEnabled))

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
};

}  // namespace game
