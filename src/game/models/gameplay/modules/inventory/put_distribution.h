#pragma once

// A put of a count of an item type planned on simulations: first the stacks of the type in every
// simulation, in list order, are topped up, then empty slots of the slot type are filled,
// simulation by simulation. Reserved units take room as present units do. A value: made, narrowed
// by Slots, simulated once and dropped; the copies made by Slots report into the same affected
// list.

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/inventory/affected_item.h"

namespace game {

class IStaticDataService;
class MovementSimulationReadonly;

struct PutResult final {
  int32_t Distributed = 0;  // units placed
  // The touched slots in planning order.
  std::shared_ptr<std::vector<AffectedItem>> Affected =
      std::make_shared<std::vector<AffectedItem>>();
};

class PutDistribution final {
 public:
  PutDistribution(InventoryItemTypeId typeId, int32_t count)
      : _typeId(typeId), _count(count), _items(std::make_shared<std::vector<AffectedItem>>()) {}

  // A copy restricted to slots of the slot type.
  PutDistribution Slots(SlotTypeId typeId) const {
    PutDistribution copy = *this;
    copy._slotTypeId = typeId;
    return copy;
  }

  // Plans the put on one simulation, or over several in list order. Fails only on missing static
  // rows (LogicException of code 0) or a slot outside every range (110).
  PutResult Simulate(MovementSimulationReadonly& simulation,
                     const IStaticDataService& service) const;
  PutResult Simulate(const std::vector<MovementSimulationReadonly*>& simulations,
                     const IStaticDataService& service) const;
  template <class TSimulation>
  requires(!std::is_pointer_v<TSimulation>) PutResult
      Simulate(std::vector<TSimulation>& simulations, const IStaticDataService& service)
  const {
    std::vector<MovementSimulationReadonly*> all;
    all.reserve(simulations.size());
    for (TSimulation& simulation : simulations) all.push_back(&simulation);
    return Simulate(all, service);
  }

 private:
  InventoryItemTypeId _typeId;
  int32_t _count;
  SlotTypeId _slotTypeId = SlotTypeId::Regular;
  std::shared_ptr<std::vector<AffectedItem>> _items;
};

}  // namespace game
