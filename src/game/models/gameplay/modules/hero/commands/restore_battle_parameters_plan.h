#pragma once

// What the hero eats and drinks by itself: below a fixed threshold of health, hunger or thirst,
// the food stacks of the pockets, backpack and equipment that restore that value most, each stack
// used at most once, as many units as bring the value back over its threshold. The plan reads the
// model only; RestoreBattleParametersCmd runs the uses it lists.

#include <cstdint>
#include <vector>

#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"

namespace game {

class IGameplayModelReadonly;
class IStaticDataService;

class RestoreBattleParametersPlan {
 public:
  // The values restored, in the order they are handled.
  enum class Parameter : int32_t { Health = 0, Hunger = 1, Thirst = 2 };

  // Absolute values, not fractions of the caps.
  static constexpr double HealthThreshold = 30;
  static constexpr double HungerThreshold = 25;
  static constexpr double ThirstThreshold = 25;

  // One planned food use: a stack of the player's container, by storage and slot, and the units.
  struct Use {
    int32_t InventoryId = 0;
    int32_t StorageId = 0;
    int32_t SlotIndex = 0;
    int32_t Count = 0;
    InventoryItemTypeId ItemTypeId{};

    friend bool operator==(const Use&, const Use&) = default;
  };

  // The uses for the hero's values now, in planning order: for health, then hunger, then
  // thirst, while the value (raised by the uses planned so far, all three of each food, no cap)
  // is below its threshold, the stack with the largest recovery of the kind (above 0.001; the
  // first of equal ones in the food list) for ceil((threshold - value) / recovery) units, at
  // least 1 and at most the stack. InvalidOperationException when the player's model has no hero
  // or inventory; LogicException when a stack's item type has no row.
  static std::vector<Use> Of(const IGameplayModelReadonly& model,
                             const IStaticDataService& service);
};

}  // namespace game
