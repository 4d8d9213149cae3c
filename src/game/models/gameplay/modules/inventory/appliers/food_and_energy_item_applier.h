#pragma once

// Food that also restores the player's map energy at once (EnergyRecovery per unit, hero first,
// then the active transports), then the food rules.

#include <cstdint>

#include "game/models/gameplay/modules/inventory/appliers/food_item_applier.h"

namespace game {

class IGameplayModel;

class FoodAndEnergyItemApplier final : public FoodItemApplier {
 public:
  explicit FoodAndEnergyItemApplier(IGameplayModel& model);

  // Throws InvalidOperationException when the player's model has no map.
  void Apply(base::DateTime time, const ItemApplyingState& state) override;

 private:
  IGameplayModel& _model;
};

}  // namespace game
