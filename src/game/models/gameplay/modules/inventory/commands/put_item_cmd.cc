/*
 * Splits the sending of one stack into single moves and starts them. The setters fill the input,
 * Start takes the read guard and hands Plan to PlanAndStartMoves, and Plan asks the source storage
 * which moves bring the item into the target storages. The command reports its own success once
 * the moves are started; their results are reported by the moves themselves.
 */
#include "game/models/gameplay/modules/inventory/commands/put_item_cmd.h"

#include <functional>
#include <utility>
#include <vector>

#include "game/models/gameplay/modules/inventory/commands/move_item_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/planned_moves.h"
#include "game/models/gameplay/modules/inventory/inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/user_wrapper.h"

namespace game {
namespace {

// Turns a missing inventories wrapper into an exception, so Plan can work with a reference.
const IInventoriesWrapperReadonly& PutContainers(const IGameplayModelReadonly& model) {
  const IInventoriesWrapperReadonly* inventories = model.User().Inventories();
  if (!inventories) throw base::InvalidOperationException("The player's model has no containers.");
  return *inventories;
}

}  // namespace

PutItemCmd& PutItemCmd::SetPlayerPlace(std::shared_ptr<SceneObjectPlace> place) {
  _in.PlayerPlace = std::move(place);
  return *this;
}

PutItemCmd& PutItemCmd::From(const IInventoryWrapperReadonly& container,
                             const InventoryStorageWrapperReadonly& storage, int32_t index) {
  return From(container.Id(), storage.Id(), index);
}

PutItemCmd& PutItemCmd::From(int32_t containerId, int32_t storageId, int32_t index) {
  _in.FromContainerId = containerId;
  _in.FromStorageId = storageId;
  _in.FromSlotIndex = index;
  return *this;
}

PutItemCmd& PutItemCmd::To(const IInventoryWrapperReadonly& container,
                           const std::vector<const InventoryStorageWrapperReadonly*>& storages) {
  std::vector<int32_t> ids;
  for (const InventoryStorageWrapperReadonly* storage : storages) {
    // The order of the remaining storages is kept: storages with ids 7, null and 3 give the ids 7
    // and 3.
    if (storage) ids.push_back(storage->Id());
  }
  return To(container.Id(), std::move(ids));
}

PutItemCmd& PutItemCmd::To(int32_t containerId, std::vector<int32_t> storageIds) {
  _in.ToContainerId = containerId;
  _in.ToStorageIds = std::move(storageIds);
  return *this;
}

PutItemCmd& PutItemCmd::Slot(SlotTypeId slotType) {
  _slotType = slotType;
  return *this;
}

PutItemCmd& PutItemCmd::Count(std::optional<int32_t> count) {
  _in.Count = count;
  return *this;
}

std::vector<std::shared_ptr<MoveItemCmd>> PutItemCmd::Plan(
    const IGameplayModelReadonly& model) const {
  const IInventoriesWrapperReadonly& inventories = PutContainers(model);
  const auto source = inventories.Required(_in.FromContainerId).RequiredStorage(_in.FromStorageId);
  // The index is first resolved to a slot of the source storage and then to the item in it, so a
  // bad index and an empty slot fail in separate lookups.
  const auto item = source->Items().RequiredAt(source->Slots().Required(_in.FromSlotIndex).get());
  const IInventoryWrapperReadonly& target = inventories.Required(_in.ToContainerId);
  std::vector<std::shared_ptr<const InventoryStorageWrapperReadonly>> targets;
  // Targets follow the order of the given ids, and a repeated id is added again. The shared
  // pointers hold the storages for the Move call.
  for (const int32_t id : _in.ToStorageIds) targets.push_back(target.RequiredStorage(id));
  return source->Move(*item, _in.Count, targets, _slotType);
}

PutItemCmd& PutItemCmd::AfterMoves(std::function<void()> handler) {
  _afterMoves = std::move(handler);
  return *this;
}

void PutItemCmd::Start() {
  Notifier().OnStarting();
  SetInput(_in);
  {
    // The guard lives until the end of this block, so the model that Plan reads stays guarded
    // through the planning and the starting of the moves.
    auto guard = _modelService->ReadOrUseCurrent();
    // The exchange takes the handler out of the command, so executing the same command again does
    // not run it twice. If planning throws, the error leaves Start here and the OnOk and
    // OnFinished below are not reached.
    PlanAndStartMoves([&] { return Plan(*guard.Model()); }, _in.PlayerPlace,
                      std::exchange(_afterMoves, nullptr));
  }
  Notifier().OnOk();
  Notifier().OnFinished();
}

}  // namespace game
