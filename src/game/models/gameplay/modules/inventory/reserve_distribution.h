#pragma once

// A reservation of room for a crafting order's product planned on simulations: the recipe's
// count of the product is held in slots of the order's target slot type, first in the slots that
// already hold the product (over all simulations, in list order), then in empty slots, each up to
// the stack limit. Reserved and present units both take room. Applied, a reservation adds an
// OrderReservation to the slot's item, creating a placeholder item of the product with count 0
// in an empty slot. A value, like PutDistribution.

#include <cstdint>
#include <type_traits>
#include <vector>

#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/inventory/movement_simulation.h"

namespace game {

class IStaticDataService;
struct CraftingOrder;
struct ItemRecipe;

class ReserveDistribution final {
 public:
  // The order's recipe decides the product and the count (none without a recipe row).
  explicit ReserveDistribution(const CraftingOrder& order);
  // The same with the order's recipe row already found; the caller keeps it alive.
  ReserveDistribution(const CraftingOrder& order, const ItemRecipe& recipe)
      : _order(order), _recipe(&recipe) {}

  // Plans on the simulations in list order; returns the units reserved. LogicException of code 0
  // when the product has no row.
  int32_t Simulate(const std::vector<MovementSimulationReadonly*>& simulations,
                   const IStaticDataService& service) const;
  template <class TSimulation>
  requires(!std::is_pointer_v<TSimulation>) int32_t
      Simulate(std::vector<TSimulation>& simulations, const IStaticDataService& service)
  const {
    std::vector<MovementSimulationReadonly*> all;
    all.reserve(simulations.size());
    for (TSimulation& simulation : simulations) all.push_back(&simulation);
    return Simulate(all, service);
  }

 private:
  const CraftingOrder& _order;
  const ItemRecipe* _recipe = nullptr;  // looked up at Simulate when not given
};

}  // namespace game
