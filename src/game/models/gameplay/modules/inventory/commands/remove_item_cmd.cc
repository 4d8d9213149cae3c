/*
 * Deletes one item through the server while the local model shows the result at once. Start packs
 * the ids given at construction into the request, Validate checks the removal on a read-only
 * model, PreEdit applies it and keeps the way back in _undoState, and Undo plays that state back.
 * Validate throws when the item cannot be found, whereas PreEdit then leaves the model untouched.
 */
#include "game/models/gameplay/modules/inventory/commands/remove_item_cmd.h"

#include <utility>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/inventory/inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/undo_on_failure.h"
#include "game/models/network/network_cmd_forms.h"
#include "game/models/protocol/error_codes.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::RemoveItemIn, void);

namespace game {

RemoveItemCmd::RemoveItemCmd(int32_t containerId, int32_t storageId, int32_t slotIndex)
    : _containerId(containerId), _storageId(storageId), _slotIndex(slotIndex) {
  SetServerMethod("Inventory.RemoveItem");
}

RemoveItemCmd::InputTuple RemoveItemCmd::Start(IGameplayModel& /*model*/) {
  In input;
  input.ContainerId = _containerId;
  input.StorageId = _storageId;
  input.SlotIndex = _slotIndex;
  return input;
}

void RemoveItemCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  const IInventoriesWrapperReadonly* inventories = model.User().Inventories();
  if (!inventories)
    throw core::LogicException("Inventory with id '{0}' was not found.", input.ContainerId);
  // A container of another class fails the cast and is reported as not found too.
  const auto* container =
      dynamic_cast<const InventoryWrapper*>(&inventories->Required(input.ContainerId));
  if (!container)
    throw core::LogicException("Inventory with id '{0}' was not found.", input.ContainerId);
  const auto storage = container->RequiredStorage(input.StorageId);
  const auto item = storage->Items().RequiredAt(storage->Slots().Required(input.SlotIndex).get());
  if (item->StorableInfo && item->StorableInfo->Count < 1) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Inventory_ItemIsBeingCrafted),
                               "Cannot remove '{0}': it is being crafted.", item->TypeId);
  }
  // An item that owns no storage gives null here and passes, as does one whose storage is empty.
  const auto owned = container->Storage(item.get());
  if (owned && !owned->IsEmpty()) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Inventory_StorageContainsItems),
                               "Cannot remove '{0}': its storage contains items.", item->TypeId);
  }
}

void RemoveItemCmd::PreEdit(IGameplayModel& model, const In& input) {
  SpInventoriesWrapper* inventories = model.User().Inventories();
  SpInventoryWrapper* container = inventories ? inventories->One(input.ContainerId) : nullptr;
  const auto storage = container ? container->Storage(input.StorageId) : nullptr;
  const auto item = storage ? storage->Items().OneAt(input.SlotIndex) : nullptr;
  if (!item) return;
  UndoStatePtr<IGameplayModel> undo = UndoState::EmptyGameplay();
  // Covers both edits below: if the second one throws, what undo has collected by then is played
  // back, so a backpack that stays does not lose its storage.
  UndoOnFailure rollback(undo, model);
  if (item->EquipmentInfo && item->EquipmentInfo->BackpackInfo) {
    UndoState::SaveTo(UndoState::AsGameplay(container->RemoveStorageOf(*item)), undo);
  }
  UndoState::SaveTo(UndoState::AsGameplay(storage->Subtract(item, item->Count())), undo);
  // Both edits are done, so the collected state now belongs to Undo and must not be played back on
  // leaving this method.
  rollback.Dismiss();
  _undoState = std::move(undo);
}

void RemoveItemCmd::Undo(IGameplayModel& model, const In& /*input*/) {
  // Taking the state out leaves null behind, so a second call does nothing. It is also null when
  // PreEdit found no item.
  auto undo = std::exchange(_undoState, nullptr);
  if (undo) undo->Undo(model);
}

}  // namespace game
