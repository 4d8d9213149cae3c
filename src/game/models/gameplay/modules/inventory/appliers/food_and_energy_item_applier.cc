/*
 * Restores map energy ahead of the base class's food rules, which then change the hero and take
 * the units.
 */
#include "game/models/gameplay/modules/inventory/appliers/food_and_energy_item_applier.h"

#include "base/exceptions.h"
#include "game/models/common/extensions/double_extensions.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

FoodAndEnergyItemApplier::FoodAndEnergyItemApplier(IGameplayModel& model)
    : FoodItemApplier(model), _model(model) {}

void FoodAndEnergyItemApplier::Apply(base::DateTime time, const ItemApplyingState& state) {
  // Must come before the base Apply: once the units are taken, the slot may no longer hold the
  // item.
  const FoodTypeInfo& food = FoodOf(state);
  // Only instant energy needs a map; other food goes straight to the base rules.
  if (IsZero(food.EnergyRecoverySeconds)) {
    SpMapWrapper* map = _model.User().Map();
    if (!map) throw base::InvalidOperationException("The player's model has no map.");
    static_cast<void>(map->RestoreEnergy(food.EnergyRecovery * state.Count));
  }
  FoodItemApplier::Apply(time, state);
}

}  // namespace game
