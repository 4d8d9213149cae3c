#pragma once

// A withdrawal of a count of an item type planned on simulations: the first simulation gives all
// it can before the next is asked; within one, the smallest stacks of the type go first (equal
// stacks in slot order). Reserved units are never taken. A value, like PutDistribution.

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/inventory/affected_item.h"

namespace game {

class MovementSimulationReadonly;
struct ItemMock;

struct WithdrawResult final {
  int32_t Withdrawn = 0;
  std::shared_ptr<std::vector<AffectedItem>> AffectedItems =
      std::make_shared<std::vector<AffectedItem>>();
};

class WithdrawDistribution final {
 public:
  WithdrawDistribution(InventoryItemTypeId typeId, int32_t count)
      : _typeId(typeId), _count(count), _affected(std::make_shared<std::vector<AffectedItem>>()) {}

  // A copy restricted to slots of the slot type.
  WithdrawDistribution Slots(SlotTypeId typeId) const {
    WithdrawDistribution copy = *this;
    copy._slots = typeId;
    return copy;
  }

  WithdrawResult Simulate(MovementSimulationReadonly& simulation) const;
  WithdrawResult Simulate(const std::vector<MovementSimulationReadonly*>& simulations) const;
  template <class TSimulation>
  requires(!std::is_pointer_v<TSimulation>) WithdrawResult
      Simulate(std::vector<TSimulation>& simulations)
  const {
    std::vector<MovementSimulationReadonly*> all;
    all.reserve(simulations.size());
    for (TSimulation& simulation : simulations) all.push_back(&simulation);
    return Simulate(all);
  }

  // Plans as Simulate(simulations) of a distribution of the type, count and slot type does and
  // answers its Withdrawn, without listing the affected items.
  static int32_t Plan(const std::vector<MovementSimulationReadonly*>& simulations,
                      InventoryItemTypeId typeId, int32_t count, SlotTypeId slots);
  // What Simulate(simulation) of a distribution of the type, count and slot type withdraws, with
  // nothing planned: no actions, no affected items, no order of the stacks (the sum does not
  // depend on it).
  static int32_t Withdrawable(const MovementSimulationReadonly& simulation,
                              InventoryItemTypeId typeId, int32_t count, SlotTypeId slots);

  // The withdrawal order key: the largest int for an empty slot or another type, else the count.
  static int32_t Weigh(const ItemMock& mock, InventoryItemTypeId typeId);

 private:
  // Simulate's plan; the affected items are appended to `affected` unless it is null.
  static int32_t PlanInto(const std::vector<MovementSimulationReadonly*>& simulations,
                          InventoryItemTypeId typeId, int32_t count, SlotTypeId slots,
                          std::vector<AffectedItem>* affected);

  InventoryItemTypeId _typeId;
  int32_t _count;
  SlotTypeId _slots = SlotTypeId::Regular;
  std::shared_ptr<std::vector<AffectedItem>> _affected;
};

}  // namespace game
