#pragma once

// The warnings of the location HUD about the hero: the condition icons, the worn equipment and the
// effects of the location. Children of the HUD root made with it. Main thread.

#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace game {

class HeroIndicationViewModel final : public GameplayRefreshableViewModel {
 public:
  HeroIndicationViewModel() = default;

  VIEW_MODEL(HeroIndicationViewModel, GameplayRefreshableViewModel)
};

class HeroArmorIndicationViewModel final : public GameplayRefreshableViewModel {
 public:
  HeroArmorIndicationViewModel() = default;

  VIEW_MODEL(HeroArmorIndicationViewModel, GameplayRefreshableViewModel)
};

class EffectsHudViewModel final : public GameplayRefreshableViewModel {
 public:
  EffectsHudViewModel() = default;

  VIEW_MODEL(EffectsHudViewModel, GameplayRefreshableViewModel)
};

}  // namespace game
