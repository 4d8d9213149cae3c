/*
 * Sends the contents of several storages to the storages of another container as single moves.
 * Start takes the read guard and passes Plan to PlanAndStartMoves, as PutItemCmd does for one
 * stack. Plan makes one simulation for each target storage id and uses the same set for every
 * stack, so the stacks are planned as one job and not each on its own. The model itself is only
 * read while planning.
 */
#include "game/models/gameplay/modules/inventory/commands/put_items_cmd.h"

#include <functional>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/inventory/commands/move_item_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/planned_moves.h"
#include "game/models/gameplay/modules/inventory/inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/movement_simulation.h"
#include "game/models/gameplay/user_wrapper.h"

namespace game {
namespace {

// Keeps the order and leaves out nulls; a list that is empty or holds only nulls gives no ids, and
// the command then has no storage on that side.
std::vector<int32_t> PutItemsStorageIds(
    const std::vector<const InventoryStorageWrapperReadonly*>& storages) {
  std::vector<int32_t> ids;
  for (const InventoryStorageWrapperReadonly* storage : storages) {
    if (storage) ids.push_back(storage->Id());
  }
  return ids;
}

}  // namespace

PutItemsCmd& PutItemsCmd::SetPlayerPlace(std::shared_ptr<SceneObjectPlace> place) {
  _in.PlayerPlace = std::move(place);
  return *this;
}

PutItemsCmd& PutItemsCmd::From(
    const IInventoryWrapperReadonly& container,
    const std::vector<const InventoryStorageWrapperReadonly*>& storages) {
  _in.FromContainerId = container.Id();
  _in.FromStorageIds = PutItemsStorageIds(storages);
  return *this;
}

PutItemsCmd& PutItemsCmd::To(const IInventoryWrapperReadonly& container,
                             const std::vector<const InventoryStorageWrapperReadonly*>& storages) {
  _in.ToContainerId = container.Id();
  _in.ToStorageIds = PutItemsStorageIds(storages);
  return *this;
}

std::vector<std::shared_ptr<MoveItemCmd>> PutItemsCmd::Plan(
    const IGameplayModelReadonly& model) const {
  const IInventoriesWrapperReadonly* inventories = model.User().Inventories();
  if (!inventories) throw base::InvalidOperationException("The player's model has no containers.");
  const IInventoryWrapperReadonly& target = inventories->Required(_in.ToContainerId);
  std::vector<MovementSimulationReadonly> simulations;
  simulations.reserve(_in.ToStorageIds.size());
  for (const int32_t id : _in.ToStorageIds) {
    // A simulation stands in for the storage during planning, so the planned moves can be counted
    // without touching the model.
    simulations.push_back(target.RequiredStorage(id)->AsSimulation());
  }
  std::vector<MovementSimulationReadonly*> shared;
  shared.reserve(simulations.size());
  // Pointers are taken only after the vector is complete, because a push_back that reallocates
  // would leave them dangling. The simulations must outlive every Move call below.
  for (MovementSimulationReadonly& simulation : simulations) shared.push_back(&simulation);

  std::vector<std::shared_ptr<MoveItemCmd>> moves;
  const IInventoryWrapperReadonly& source = inventories->Required(_in.FromContainerId);
  for (const int32_t id : _in.FromStorageIds) {
    const auto storage = source.RequiredStorage(id);
    // Only items in Regular slots are sent, and they are planned for Regular slots too; items in
    // other slot types stay where they are.
    for (const auto& item : storage->Items().At(SlotTypeId::Regular)) {
      if (!item) continue;
      // No count means the whole stack. All calls get the same simulations, so what Move records
      // for one stack is there for the next; with fresh ones, two stacks could be planned into the
      // same free slot.
      auto planned = storage->Move(*item, std::nullopt, shared, SlotTypeId::Regular);
      // Moves are appended in planning order, which is also the starting order. If the first stack
      // needs two moves and the second one, the list holds the first stack's two and then the
      // second's.
      moves.insert(moves.end(), planned.begin(), planned.end());
    }
  }
  return moves;
}

PutItemsCmd& PutItemsCmd::AfterMoves(std::function<void()> handler) {
  _afterMoves = std::move(handler);
  return *this;
}

void PutItemsCmd::Start() {
  Notifier().OnStarting();
  SetInput(_in);
  {
    auto guard = _modelService->ReadOrUseCurrent();
    // The handler is taken out of the field before planning begins, so it serves this run only.
    // With nothing to move the plan is empty, the handler runs at once and the command still ends
    // with OnOk.
    PlanAndStartMoves([&] { return Plan(*guard.Model()); }, _in.PlayerPlace,
                      std::exchange(_afterMoves, nullptr));
  }
  Notifier().OnOk();
  Notifier().OnFinished();
}

}  // namespace game
