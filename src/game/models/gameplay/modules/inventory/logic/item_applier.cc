/*
 * Uses items from one slot in two passes over the same list of appliers. Validate works on the
 * read-only model and throws at the first condition that fails; Apply looks everything up again in
 * the mutable model, because nothing found by Validate is kept. Both passes build the same
 * ItemApplyingState and pick appliers with Match on the slot's item and the requested count, so
 * the model should not change between them.
 */
#include "game/models/gameplay/modules/inventory/logic/item_applier.h"

#include <memory>
#include <utility>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/appliers/item_applier.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/protocol/error_codes.h"

namespace game::Logic {

ItemApplier::ItemApplier(int32_t inventoryId, int32_t storageId, int32_t slotIndex, int32_t count,
                         std::shared_ptr<const SceneObjectPlace> playerPlace)
    : _inventoryId(inventoryId),
      _storageId(storageId),
      _slotIndex(slotIndex),
      _count(count),
      _playerPlace(std::move(playerPlace)) {}

void ItemApplier::Validate(const IGameplayModelReadonly& model, base::DateTime time) const {
  const ISpUserWrapperReadonly& user = model.User();
  const IUserHeroWrapperReadonly* hero = user.Hero();
  const IInventoriesWrapperReadonly* inventories = user.Inventories();
  // A model without these parts is an invalid state and not a refused request, hence the different
  // exception type and no error code.
  if (!hero || !inventories) {
    throw base::InvalidOperationException("The player's model has no hero or containers.");
  }
  if (hero->IsDead()) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Hero_IsDead),
                               "Item cannot be applied: hero is dead.");
  }
  const auto storage = inventories->Required(_inventoryId).RequiredStorage(_storageId);
  const std::shared_ptr<InventorySlot> slot = storage->Slots().Required(_slotIndex);
  const std::shared_ptr<InventoryItem> item = storage->Items().RequiredAt(slot.get());

  const ISpScenesWrapperReadonly* scenes = user.Scenes();
  // Without a current scene the whole block is skipped, and only the count and the appliers
  // decide.
  if (const ISpSceneWrapperReadonly* scene = scenes ? scenes->Current() : nullptr) {
    const std::shared_ptr<SceneObject> player = scene->RequiredPlayer();
    if (player->StateInfo) player->StateInfo->EnsureIsNothingWithoutNextOrAttack();
    // Checked before the distance, which is then measured from this requested place.
    if (_playerPlace) scene->ValidateNextPlace(*player, *_playerPlace, time);
    const std::shared_ptr<SceneObject> owner = scenes->Object(*scene, _inventoryId, _storageId);
    if (!owner) {
      throw core::LogicException(
          static_cast<int32_t>(ErrorCodes::Scene_CannotFindSceneObject),
          "Storage owner was not found. [ InventoryId: {0}, StorageId: {1} ]", _inventoryId,
          _storageId);
    }
    // When the storage belongs to the player, both ends of the distance are the same object.
    // Passing the requested place for both keeps a moving player from being measured against their
    // own old position.
    const SceneObjectPlace* ownerPlace = owner == player ? _playerPlace.get() : nullptr;
    scene->ValidateDistance(*player, _playerPlace.get(), *owner, ownerPlace);
  }

  const int32_t having = item->Count();
  // With a stack of 5, counts 1 to 5 enter here; 0, -1 and 6 fall through to the invalid count
  // exception at the end.
  if (_count > 0 && having >= _count) {
    const ItemApplyingState state{_inventoryId, _storageId, _slotIndex, _count};
    bool matched = false;
    // The loop does not stop at the first match: each matching applier is asked, and one that
    // throws refuses the whole use.
    for (const IItemApplierReadonly* applier : inventories->Appliers()) {
      if (!applier->Match(*item, _count)) continue;
      matched = true;
      applier->Validate(time, state);
    }
    if (!matched) {
      throw core::LogicException(static_cast<int32_t>(ErrorCodes::Inventory_ItemCannotBeApplied),
                                 "Item cannot be applied: applier for '{0}' was not found.",
                                 item->TypeId);
    }
    return;
  }
  throw core::LogicException(static_cast<int32_t>(ErrorCodes::Inventory_InvalidAmount),
                             "Item cannot be applied: invalid count was specified. "
                             "[ Having: {0}, Requested: {1} ]",
                             having, _count);
}

void ItemApplier::Apply(IGameplayModel& model, base::DateTime time) const {
  SpUserWrapper& user = model.User();
  SpInventoriesWrapper* inventories = user.Inventories();
  if (!inventories) throw base::InvalidOperationException("The player's model has no containers.");
  if (SpScenesWrapper* scenes = user.Scenes()) {
    if (SpSceneWrapper* scene = scenes->Current(); scene && _playerPlace) {
      // The result is dropped on purpose: a place that is not set does not stop the item's use.
      // The scene gets a clone, since this object holds its own place as const.
      static_cast<void>(scene->TrySetPlayerPlace(_playerPlace->Clone(), time));
    }
  }
  SpInventoryWrapper* inventory = inventories->One(_inventoryId);
  const auto storage = inventory ? inventory->Storage(_storageId) : nullptr;
  const std::shared_ptr<InventoryItem> item =
      storage ? storage->Items().OneAt(_slotIndex) : nullptr;
  // A missing container, storage or item ends the call quietly, with the player's place possibly
  // already set above.
  if (!item) return;
  const ItemApplyingState state{_inventoryId, _storageId, _slotIndex, _count};
  // Match is asked again right before each Apply, so a later applier sees the item as the earlier
  // ones left it. The shared pointer keeps the item alive even if one of them takes it out of the
  // storage.
  for (const auto& applier : inventories->Appliers()) {
    if (applier->Match(*item, _count)) applier->Apply(time, state);
  }
}

}  // namespace game::Logic
