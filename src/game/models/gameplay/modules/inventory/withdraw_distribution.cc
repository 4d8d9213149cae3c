#include "game/models/gameplay/modules/inventory/withdraw_distribution.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <utility>

#include "game/models/gameplay/modules/inventory/movement_simulation.h"

namespace game {
namespace {

// Up to this many stacks of the type, their order is sorted in place.
constexpr size_t kInsertionSortedStacks = 16;

}  // namespace

int32_t WithdrawDistribution::Weigh(const ItemMock& mock, InventoryItemTypeId typeId) {
  if (mock.IsEmpty() || mock.TypeId != typeId) return std::numeric_limits<int32_t>::max();
  return mock.Count;
}

int32_t WithdrawDistribution::Withdrawable(const MovementSimulationReadonly& simulation,
                                           InventoryItemTypeId typeId, int32_t count,
                                           SlotTypeId slots) {
  if (count < 1) return 0;
  // Simulate takes min(remains, count) of each stack it meets, and meets an index listed twice
  // again with what it left there: empty, or it was done. So each index counts once, in any order.
  std::vector<int32_t> indexes;
  indexes.reserve(kInsertionSortedStacks);
  simulation.FilledSlots(slots, typeId, [&indexes](int32_t index, const ItemMock& /*content*/) {
    if (std::find(indexes.begin(), indexes.end(), index) == indexes.end()) {
      indexes.push_back(index);
    }
    return true;
  });
  int32_t remains = count;
  for (const int32_t index : indexes) {
    const ItemMock mock = simulation.At(index);
    if (mock.IsEmpty() || mock.TypeId != typeId) continue;
    const int32_t taken = std::min(remains, mock.Count);
    if (taken < 1) continue;
    remains -= taken;
    if (remains <= 0) break;
  }
  return count - remains;
}

WithdrawResult WithdrawDistribution::Simulate(MovementSimulationReadonly& simulation) const {
  return Simulate(std::vector<MovementSimulationReadonly*>{&simulation});
}

WithdrawResult WithdrawDistribution::Simulate(
    const std::vector<MovementSimulationReadonly*>& simulations) const {
  // Both fields given: the default's empty list is not made only to be replaced.
  return WithdrawResult{PlanInto(simulations, _typeId, _count, _slots, _affected.get()), _affected};
}

int32_t WithdrawDistribution::Plan(const std::vector<MovementSimulationReadonly*>& simulations,
                                   InventoryItemTypeId typeId, int32_t count, SlotTypeId slots) {
  return PlanInto(simulations, typeId, count, slots, nullptr);
}

int32_t WithdrawDistribution::PlanInto(const std::vector<MovementSimulationReadonly*>& simulations,
                                       InventoryItemTypeId typeId, int32_t count, SlotTypeId slots,
                                       std::vector<AffectedItem>* affected) {
  int32_t remains = count;
  for (MovementSimulationReadonly* simulation : simulations) {
    if (remains < 1) break;
    // The keys are taken once, before anything is planned; equal keys keep slot order. Only
    // stacks of the type are ordered: the plan takes from nothing else and changes nothing else,
    // so leaving the other slots out of the stable order keeps the stacks' order.
    std::vector<std::pair<int32_t, int32_t>> order;  // (weight, index)
    order.reserve(kInsertionSortedStacks);           // one allocation for a storage's few stacks
    simulation->FilledSlots(slots, typeId, [&](int32_t index, const ItemMock& content) {
      order.emplace_back(Weigh(content, typeId), index);
      return true;
    });
    const auto lighter = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (order.size() <= kInsertionSortedStacks) {
      // Stable as stable_sort is, without its buffer.
      for (size_t i = 1; i < order.size(); ++i) {
        const std::pair<int32_t, int32_t> moved = order[i];
        size_t j = i;
        for (; j > 0 && lighter(moved, order[j - 1]); --j) order[j] = order[j - 1];
        order[j] = moved;
      }
    } else {
      std::stable_sort(order.begin(), order.end(), lighter);
    }
    for (const auto& [weight, index] : order) {
      const ItemMock mock = simulation->At(index);
      if (mock.IsEmpty() || mock.TypeId != typeId) continue;
      const int32_t taken = std::min(remains, mock.Count);
      if (taken < 1) continue;  // a stack of 0 units held by reservations gives nothing
      simulation->Movement(index, SubtractMovementAction(taken));
      if (affected) affected->emplace_back(simulation->StoragePtr(), index, taken);
      remains -= taken;
      if (remains <= 0) break;
    }
  }
  return count - remains;
}

}  // namespace game
