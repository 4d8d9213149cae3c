#include "game/models/gameplay/modules/inventory/put_distribution.h"

#include <algorithm>

#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/movement_simulation.h"

namespace game {
namespace {

// What a walk's visits plan with; the visitor holds only a reference to it, so that it is kept
// in the visitor's own room instead of on the heap.
struct PutStepPlan {
  MovementSimulationReadonly& simulation;
  const InventoryItemType& type;
  const IStaticDataService& service;
  int32_t& remains;
  std::vector<AffectedItem>& affected;
  int32_t limit;

  bool Visit(int32_t index, const ItemMock& mock) const {
    if (remains <= 0) return false;
    if (!mock.IsEmpty() && mock.TypeId != type.Id) return true;
    const int64_t room = static_cast<int64_t>(limit) - mock.Count - mock.Reserved;
    const int64_t count = std::min<int64_t>(remains, room);
    if (count < 1) return true;
    const auto planned = static_cast<int32_t>(count);
    simulation.Movement(index, AddMovementAction(type.Id, planned, service));
    remains -= planned;
    affected.emplace_back(simulation.StoragePtr(), index, planned);
    return true;
  }
};

// Plans on the visited indexes of one simulation until nothing remains.
void PutStep(MovementSimulationReadonly& simulation, const InventoryItemType& type,
             const IStaticDataService& service, int32_t& remains,
             std::vector<AffectedItem>& affected, bool filled, SlotTypeId slotType) {
  if (remains <= 0) return;
  // An item without a stack part counts 1: one to a slot.
  const int32_t limit =
      type.StorableInfo ? type.StorableInfo->MaxStackSizeIn(&simulation.Storage().Type()) : 1;
  const PutStepPlan plan{simulation, type, service, remains, affected, limit};
  const auto step = [&plan](int32_t index, const ItemMock& mock) {
    return plan.Visit(index, mock);
  };
  if (filled) {
    // Only stacks of the type take units: the others are passed over.
    simulation.FilledSlots(slotType, type.Id, step);
  } else {
    simulation.EmptySlots(slotType, step);
  }
}

}  // namespace

PutResult PutDistribution::Simulate(MovementSimulationReadonly& simulation,
                                    const IStaticDataService& service) const {
  return Simulate(std::vector<MovementSimulationReadonly*>{&simulation}, service);
}

PutResult PutDistribution::Simulate(const std::vector<MovementSimulationReadonly*>& simulations,
                                    const IStaticDataService& service) const {
  const std::shared_ptr<const InventoryItemType> type = RequiredType(_typeId, service);
  int32_t remains = _count;
  for (const bool filled : {true, false}) {
    for (MovementSimulationReadonly* simulation : simulations) {
      PutStep(*simulation, *type, service, remains, *_items, filled, _slotTypeId);
    }
  }
  PutResult result;
  result.Distributed = _count - remains;
  result.Affected = _items;
  return result;
}

}  // namespace game
