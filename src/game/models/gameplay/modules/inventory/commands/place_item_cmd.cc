/*
 * Puts an item from a container slot into the current scene, with a local change that can be taken
 * back. Start fixes the time and fills the input, Validate finds the player and the placer,
 * PreEdit changes the model with them, and Undo reverts that change. The steps share _now,
 * _player, _placer and _undoState, so PreEdit depends on a Validate that went through on the same
 * command object.
 */
#include "game/models/gameplay/modules/inventory/commands/place_item_cmd.h"

#include <utility>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/inventory/inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/placers/item_placer.h"
#include "game/models/gameplay/modules/inventory/sp_inventories_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/undo_on_failure.h"
#include "game/models/network/network_cmd_forms.h"
#include "game/models/protocol/error_codes.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::PlaceItemIn, void);

namespace game {

PlaceItemCmd::PlaceItemCmd(int32_t containerId, int32_t storageId, int32_t slotIndex,
                           std::shared_ptr<SceneObjectPlace> place,
                           std::shared_ptr<SceneObjectPlace> playerPlace)
    : _containerId(containerId),
      _storageId(storageId),
      _slotIndex(slotIndex),
      _place(std::move(place)),
      _playerPlace(std::move(playerPlace)) {
  SetServerMethod("Inventory.PlaceItem");
}

PlaceItemCmd::InputTuple PlaceItemCmd::Start(IGameplayModel& /*model*/) {
  // Taken once, so that the next-place check in Validate and the SetPlace in PreEdit work with the
  // same moment.
  _now = _normalizer->NormalizeTime(_time->UtcNow());
  In input;
  input.ContainerId = _containerId;
  input.StorageId = _storageId;
  input.SlotIndex = _slotIndex;
  input.Place = _place;
  input.PlayerPlace = _playerPlace;
  return input;
}

void PlaceItemCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  const ISpUserWrapperReadonly& user = model.User();
  const IInventoriesWrapperReadonly* inventories = user.Inventories();
  // Each lookup passes a null on to the next, so a missing inventories wrapper, container, storage
  // or item ends in the one error below, which names just the slot index.
  const IInventoryWrapperReadonly* container =
      inventories ? inventories->One(input.ContainerId) : nullptr;
  const auto storage = container ? container->Storage(input.StorageId) : nullptr;
  const auto item = storage ? storage->Items().OneAt(input.SlotIndex) : nullptr;
  if (!item) {
    throw core::LogicException("Item at slot with index '{0}' was not found.", input.SlotIndex);
  }
  const std::string typeId = "\"" + ToString(item->TypeId) + "\"";
  if (item->IsBeingCrafted()) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Inventory_ItemIsBeingCrafted),
                               "Item " + typeId + " is being constructed.");
  }
  const ISpScenesWrapperReadonly* scenes = user.Scenes();
  const ISpSceneWrapperReadonly* scene = scenes ? scenes->Current() : nullptr;
  if (!scene) throw core::LogicException("Current scene was not found.");
  // Kept for PreEdit, which moves this same object to the player's place.
  _player = scene->RequiredPlayer();
  if (input.PlayerPlace) scene->ValidateNextPlace(*_player, *input.PlayerPlace, _now);

  if (!input.Place) throw core::LogicException("Place of item '{0}' was not given.", item->TypeId);
  const ItemStorageState state{input.ContainerId, input.StorageId, input.SlotIndex};
  // Cleared before the search, so that a placer found by an earlier validation is not used again
  // when none fits now.
  _placer = nullptr;
  // Placers are known only to SpInventoriesWrapper; with another implementation the cast gives
  // null and the command ends in the cannot-be-placed error. The order of Placers() matters: if
  // the second and the third could both place the item, the second is taken and the third is not
  // asked.
  if (const auto* all = dynamic_cast<const SpInventoriesWrapper*>(inventories)) {
    for (const auto& placer : all->Placers()) {
      if (placer->CanPlace(model, state)) {
        _placer = placer.get();
        break;
      }
    }
  }
  if (!_placer) {
    throw core::LogicException(
        static_cast<int32_t>(ErrorCodes::Inventory_ItemCannotBePlacedOnScene),
        "Item " + typeId + " cannot be placed.");
  }
  // The placer returns its error instead of throwing it, so it is thrown here to stop the command
  // like the checks above.
  if (auto error = _placer->Validate(model, state, *input.Place)) throw *error;
}

void PlaceItemCmd::PreEdit(IGameplayModel& model, const In& input) {
  SpScenesWrapper* scenes = model.User().Scenes();
  if (!scenes || !_placer) throw base::InvalidOperationException("PlaceItemCmd: not validated.");
  UndoStatePtr<IGameplayModel> undo = UndoState::EmptyGameplay();
  // Watches undo by reference: if a later step throws, the steps saved so far are reverted. For
  // example, when Place throws after SetPlace has gone through, the player goes back to the former
  // place.
  UndoOnFailure rollback(undo, model);
  if (input.PlayerPlace) {
    UndoState::SaveTo(UndoState::AsGameplay(
                          scenes->CurrentRequired().SetPlace(*_player, input.PlayerPlace, _now)),
                      undo);
  }
  UndoState::SaveTo(
      _placer->Place(model, {input.ContainerId, input.StorageId, input.SlotIndex}, *input.Place),
      undo);
  // The rollback is dismissed before undo is moved away, since from here on the saved steps belong
  // to Undo.
  rollback.Dismiss();
  _undoState = std::move(undo);
}

void PlaceItemCmd::Undo(IGameplayModel& model, const In& /*input*/) {
  // Empties the field while taking the state, so a second call, or a call without a completed
  // PreEdit, does nothing.
  auto undo = std::exchange(_undoState, nullptr);
  if (!undo) return;
  undo->Undo(model);
}

}  // namespace game
