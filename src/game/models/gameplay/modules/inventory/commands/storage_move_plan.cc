// The storage wrapper's move planning (InventoryStorageWrapperReadonly::Move). It lives beside
// the item-move command it builds, so that the storage wrapper's own folder does not depend on
// the command framework.
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/format.h"
#include "game/models/gameplay/modules/inventory/commands/move_item_cmd.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/movement_simulation.h"
#include "game/models/gameplay/modules/inventory/put_distribution.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& StorageMovePlanLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("InventoryStorageWrapper");
  return log;
}

}  // namespace

std::vector<std::shared_ptr<MoveItemCmd>> InventoryStorageWrapperReadonly::Move(
    const InventoryItem& item, const std::vector<MovementSimulationReadonly*>& storages) const {
  return Move(item, item.Count(), storages, SlotTypeId::Regular);
}

std::vector<std::shared_ptr<MoveItemCmd>> InventoryStorageWrapperReadonly::Move(
    const InventoryItem& item, std::optional<int32_t> count,
    const std::vector<MovementSimulationReadonly*>& storages, SlotTypeId slotType) const {
  std::vector<std::shared_ptr<MoveItemCmd>> moves;
  const int32_t source = _storage->Lookup.PositionOfItem(*_storage, item.Id);
  if (source < 0) {
    StorageMovePlanLog().Warn(base::Format(
        "Item with id '{0}' lies in no slot of storage '{1}': no move is planned.", item.Id, Id()));
    return moves;
  }
  const int32_t from = _storage->Slots[static_cast<size_t>(source)]->Index;
  const PutResult plan = PutDistribution(item.TypeId, count.value_or(item.Count()))
                             .Slots(slotType)
                             .Simulate(storages, StaticService());
  for (const AffectedItem& affected : *plan.Affected) {
    // Units planned back into their own slot stay where they are.
    if (affected.Index() == from && affected.Storage().Id() == Id() &&
        affected.Storage().InventoryId() == InventoryId()) {
      continue;
    }
    auto move = std::make_shared<MoveItemCmd>();
    move->From(InventoryId(), Id(), from)
        .To(affected.Storage().InventoryId(), affected.Storage().Id(), affected.Index())
        .Count(affected.Count());
    moves.push_back(std::move(move));
  }
  return moves;
}

std::vector<std::shared_ptr<MoveItemCmd>> InventoryStorageWrapperReadonly::Move(
    const InventoryItem& item, std::optional<int32_t> count,
    const std::vector<std::shared_ptr<const InventoryStorageWrapperReadonly>>& storages,
    SlotTypeId slotType) const {
  const int32_t source = _storage->Lookup.PositionOfItem(*_storage, item.Id);
  std::vector<MovementSimulationReadonly> simulations;
  for (const auto& storage : storages) {
    if (!storage) continue;
    simulations.push_back(storage->AsSimulation());
    // Among the targets, the item's own storage plans with the moving units already taken out of
    // their slot: the rest of the stack is no stack to top up, and an emptied slot is free.
    if (source >= 0 && storage->Id() == Id() && storage->InventoryId() == InventoryId()) {
      simulations.back().Movement(_storage->Slots[static_cast<size_t>(source)]->Index,
                                  SubtractMovementAction(count.value_or(item.Count())));
    }
  }
  std::vector<MovementSimulationReadonly*> planned;
  planned.reserve(simulations.size());
  for (MovementSimulationReadonly& simulation : simulations) planned.push_back(&simulation);
  return Move(item, count, planned, slotType);
}

}  // namespace game
