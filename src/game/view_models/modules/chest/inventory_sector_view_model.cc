/*
 * Connects the player's inventory panel with one scene container and turns the cells' gestures and
 * the panel's buttons into commands. Set must run first: it stores the container's id and the
 * player's place and passes this object to the panels as their gesture receiver. Refresh computes
 * the button states from the model, while the click handlers look the container up again through
 * FindContainer instead of relying on those states. Handlers that need the model choose their
 * action under a read guard and start it after the guard's scope has ended. A locked treasure is a
 * separate case throughout: it takes single missing keys instead of ordinary items.
 */
#include "game/view_models/modules/chest/inventory_sector_view_model.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/ids/inventory/storage_type_id.h"
#include "game/models/gameplay/modules/inventory/commands/apply_blueprint_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/apply_item_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/apply_treasure_map_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/move_item_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/put_item_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/put_items_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/supply_items_cmd.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_slots_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_infos.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/popups/navigation/split_item_popup_navigation.h"

namespace game {
namespace {

// The result may be null even with a user, so callers check it before use.
const IInventoryWrapperReadonly* SectorPlayerInventory(const IGameplayModelReadonly& model) {
  return model.HasUser() ? model.User().Inventory() : nullptr;
}

// Whether some item of `items` fits the storage's regular slots.
bool AnyFits(const std::vector<std::shared_ptr<InventoryItem>>& items,
             const InventoryStorageWrapperReadonly& storage) {
  // Only the regular slots count, so a free keyhole does not make a key fit here. Null entries are
  // skipped, and an empty list fits nothing.
  return std::any_of(items.begin(), items.end(), [&storage](const auto& item) {
    return item && storage.CanPutAny(*item, SlotTypeId::Regular);
  });
}

// The player's pockets, then the worn backpack when there is one.
std::vector<const InventoryStorageWrapperReadonly*> Carried(
    const IInventoryWrapperReadonly& inventory,
    std::shared_ptr<const InventoryStorageWrapperReadonly>& pockets,
    std::shared_ptr<const InventoryStorageWrapperReadonly>& backpack) {
  // The two out parameters own the storages, while the returned vector holds bare pointers into
  // them. The caller has to keep both variables alive for as long as it uses the vector.
  pockets = inventory.Pockets();
  backpack = inventory.Backpack();
  // There are two entries in either case, and a storage that is absent is a null entry. Code that
  // walks the list has to test each pointer, as HasAnyKeys does.
  return {pockets.get(), backpack.get()};
}

// Unlike Carried, this leaves absent storages out, so the list may hold two ids, one or none.
// Pockets come before the backpack.
std::vector<int32_t> CarriedIds(const IInventoryWrapperReadonly& inventory) {
  std::vector<int32_t> ids;
  if (const auto pockets = inventory.Pockets()) ids.push_back(pockets->Id());
  if (const auto backpack = inventory.Backpack()) ids.push_back(backpack->Id());
  return ids;
}

}  // namespace

// The object must already be owned by a shared_ptr, because shared_from_this throws otherwise; Set
// therefore cannot be called from a constructor. The id and the place are stored before the panels
// receive this object, so a gesture arriving through them finds both in place.
void InventorySectorViewModel::Set(const std::shared_ptr<IInventory>& inventory, int32_t soId,
                                   std::shared_ptr<SceneObjectPlace> collectorPlace) {
  _chestId = soId;
  _collectorPlace = std::move(collectorPlace);
  BaseInventory = inventory;
  const auto self = std::static_pointer_cast<InventorySectorViewModel>(shared_from_this());
  if (inventory) inventory->Set(_collectorPlace, self);
  Chest->Set(soId, _collectorPlace, self);
  LockedChest->Set(LockedChestViewModel::State(soId, _collectorPlace, self));
  if (inventory) inventory->SetPutAllVisibilty(true);
}

// Fills the record step by step and stops at the first missing part. An Object therefore implies a
// Scene, and a Storage implies both an Object and a SceneInventory. Type stands apart: it can be
// null beside a valid Storage when the static data or the type is not there, so it needs its own
// check.
InventorySectorViewModel::Container InventorySectorViewModel::FindContainer(
    const IGameplayModelReadonly& model) const {
  Container found;
  const auto* scenes = model.HasUser() ? model.User().Scenes() : nullptr;
  found.Scene = scenes ? scenes->Current() : nullptr;
  if (!found.Scene) return found;
  found.SceneInventory = found.Scene->Inventory();
  found.Object = found.Scene->Object(_chestId);
  if (!found.Object) return found;
  const auto statics = _staticData->Data();
  found.Type = statics ? found.Object->Type(*statics) : nullptr;
  if (found.SceneInventory) found.Storage = found.SceneInventory->Storage(found.Object.get());
  return found;
}

// Locked means that the object carries treasure state, is not opened yet, and its type asks for at
// least one key. A treasure whose key list is absent or empty counts as unlocked. A true result
// also proves that Object, Type and RequiredKeys are not null, which HasAnyKeys relies on when it
// dereferences them.
bool InventorySectorViewModel::IsLocked(const Container& container) {
  const auto& object = container.Object;
  const auto* treasure = container.Type ? container.Type->TreasureInfo.get() : nullptr;
  return object && object->TreasureInfo && !object->TreasureInfo->IsOpened && treasure &&
         treasure->RequiredKeys && !treasure->RequiredKeys->empty();
}

// Tells whether the lock leaves "put all" something to do. An unlocked container answers true at
// once, so there the decision rests on whether items fit. A locked one answers true only while
// keys are still missing and the player carries at least one of a required type.
bool InventorySectorViewModel::HasAnyKeys(const IGameplayModelReadonly& model,
                                          const Container& container) const {
  if (!IsLocked(container)) return true;
  // Read from the model: the key panel may refresh after this tab in the same pass.
  const auto& required = *container.Type->TreasureInfo->RequiredKeys;
  // With all keys in place no further key is wanted, so the answer is false even if the player
  // carries more of them.
  if (LockedChestViewModel::HasEnoughKeys(*container.Scene, *container.Object, required)) {
    return false;
  }
  const auto* inventory = SectorPlayerInventory(model);
  if (!inventory) return false;
  const auto& keys = required;  // the key types the player may carry
  std::shared_ptr<const InventoryStorageWrapperReadonly> pockets, backpack;
  for (const auto* storage : Carried(*inventory, pockets, backpack)) {
    if (!storage) continue;
    for (const auto& item : storage->Items().All()) {
      const bool isKey = std::any_of(keys.begin(), keys.end(), [&item](const auto& key) {
        return key.TypeId == static_cast<int32_t>(item->TypeId);
      });
      if (isKey) return true;
    }
  }
  return false;
}

// The container is looked up at subscription time, and each source is enabled only when it exists.
void InventorySectorViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                         core::GuardRef<IGameplayModelReadonly> guard) {
  BaseInventoryViewModel::Subscribe(subscriber, guard);
  const IGameplayModelReadonly& model = *guard.Model();
  if (const auto* inventory = SectorPlayerInventory(model)) {
    subscriber.Enable(inventory->OnChanged());
    if (const auto pockets = inventory->Pockets()) subscriber.Enable(pockets->OnChanged);
  }
  const Container container = FindContainer(model);
  if (container.SceneInventory) subscriber.Enable(container.SceneInventory->OnChanged());
  if (container.Storage) subscriber.Enable(container.Storage->OnChanged);
  if (const auto* scenes = model.HasUser() ? model.User().Scenes() : nullptr) {
    // The id is copied into the filter, so the filter does not refer to this object. It keeps the
    // id of this subscription: after Set binds another container, only a new Subscribe makes the
    // filter follow it. Changes of other scene objects are dropped here and cause no refresh.
    const int32_t id = _chestId;
    subscriber.Enable(scenes->OnObjectChanged, [id](const std::shared_ptr<SceneObject>& changed) {
      return changed && changed->Id == id;
    });
  }
}

void InventorySectorViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  BaseInventoryViewModel::Refresh(guard);
  const IGameplayModelReadonly& model = *guard.Model();
  const Container container = FindContainer(model);
  const auto* inventory = SectorPlayerInventory(model);
  const auto panel = BaseInventory.lock();
  // With no container or no player inventory every flag is switched off explicitly, so that the
  // buttons do not keep the state of an earlier refresh.
  if (!container.Storage || !inventory) {
    CanTakeItem.Set(false);
    IsLockedChest.Set(false);
    if (panel) panel->SetPutAllState(false);
    return;
  }
  const InventoryStorageWrapperReadonly& storage = *container.Storage;
  std::shared_ptr<const InventoryStorageWrapperReadonly> pockets, backpack;
  Carried(*inventory, pockets, backpack);
  bool canTake = false;
  // One regular item that fits the pockets or the backpack is enough, so the loop stops there.
  // Items in keyholes are not looked at, and so a chest that holds nothing but inserted keys
  // offers nothing to take.
  for (const auto& item : storage.Items().At(SlotTypeId::Regular)) {
    if (!item) continue;
    if ((pockets && pockets->CanPutAny(*item, SlotTypeId::Regular)) ||
        (backpack && backpack->CanPutAny(*item, SlotTypeId::Regular))) {
      canTake = true;
      break;
    }
  }
  CanTakeItem.Set(canTake);
  IsLockedChest.Set(IsLocked(container));
  // The panel is held weakly and may be gone. The two properties above belong to this view model
  // and are set regardless.
  if (!panel) return;
  const bool fromBackpack =
      backpack && !backpack->IsEmpty() && AnyFits(backpack->Items().All(), storage);
  const bool fromPockets =
      pockets && !pockets->IsEmpty() && AnyFits(pockets->Items().All(), storage);
  // Both conditions must hold. For an unlocked chest HasAnyKeys is true and the fit decides; for a
  // locked one a carried key of a required type is needed as well.
  panel->SetPutAllState(HasAnyKeys(model, container) && (fromBackpack || fromPockets));
}

// Accepts an item for a keyhole only if it is a key, its type is among the required ones and the
// treasure still lacks keys. The test for Object comes before Scene is dereferenced, since
// FindContainer guarantees a Scene only together with an Object.
bool InventorySectorViewModel::CanSendItemToSlot(const Container& container,
                                                 const InventoryItemType& itemType) const {
  const auto* treasure = container.Type ? container.Type->TreasureInfo.get() : nullptr;
  if (!treasure || !treasure->RequiredKeys || treasure->RequiredKeys->empty()) return false;
  const auto& keys = *treasure->RequiredKeys;
  if (!itemType.IsKey() || !container.Object ||
      LockedChestViewModel::HasEnoughKeys(*container.Scene, *container.Object, keys)) {
    return false;
  }
  return std::any_of(keys.begin(), keys.end(), [&itemType](const auto& key) {
    return key.TypeId == static_cast<int32_t>(itemType.Id);
  });
}

// Takes the first cell of the key panel whose count is zero and confirms that the storage really
// has a keyhole with that index. The cells come from the view model, not from the model, so the
// answer reflects what the key panel currently holds. The caller must have checked
// container.Storage, which is dereferenced here.
std::optional<int32_t> InventorySectorViewModel::FreeKeyhole(const Container& container) const {
  for (const auto& cell : LockedChest->KeysSlots) {
    if (cell->Count.Value() != 0) continue;
    const int32_t index = cell->Index.Value();
    for (const int32_t keyhole : container.Storage->Type().SlotsOf(SlotTypeId::Keyhole)) {
      if (keyhole == index) return keyhole;
    }
    // Inconsistent data: the first empty cell names no keyhole.
    return std::nullopt;
  }
  return std::nullopt;
}

// Sends an item to the other side without a chosen target slot. A cell of the container goes to
// the player, pockets listed before the backpack; any other cell goes into the container. For a
// locked treasure that second way means one key into a free keyhole.
void InventorySectorViewModel::MoveItem(const std::shared_ptr<IItemLocation>& location) {
  if (!location) return;
  std::function<void()> act;
  {
    auto guard = _modelService->Read();
    const IGameplayModelReadonly& model = *guard.Model();
    const Container container = FindContainer(model);
    const auto* inventory = SectorPlayerInventory(model);
    if (!container.Storage || !container.SceneInventory || !inventory) return;
    const auto place = _collectorPlace;
    // Both ids must match for the cell to count as the container's own. This test precedes the
    // lock check, so the lock plays no part in taking an item out.
    if (location->StorageId() == container.Storage->Id() &&
        location->ContainerId() == container.SceneInventory->Id()) {
      auto cmd = std::make_shared<PutItemCmd>();
      cmd->SetPlayerPlace(place)
          .From(location->ContainerId(), location->StorageId(), location->Index())
          .To(inventory->Id(), CarriedIds(*inventory));
      act = [cmd] { cmd->Execute(); };
    } else {
      const auto item = Locate(model, *location).Item;
      const auto type = item ? item->Type(*_staticData) : nullptr;
      if (!item || !type) return;
      if (IsLocked(container)) {
        if (!CanSendItemToSlot(container, *type)) return;
        const auto keyhole = FreeKeyhole(container);
        if (!keyhole) return;
        auto cmd = std::make_shared<MoveItemCmd>();
        // A keyhole receives one unit: from a stack of 5 matching keys, 1 is sent.
        cmd->From(location->ContainerId(), location->StorageId(), location->Index())
            .To(container.SceneInventory->Id(), container.Storage->Id(), *keyhole)
            .Count(1)
            .SetPlayerPlace(place);
        act = [cmd] { cmd->Execute(); };
      } else {
        if (!container.Storage->CanPutAny(*item, SlotTypeId::Regular)) return;
        auto cmd = std::make_shared<PutItemCmd>();
        cmd->SetPlayerPlace(place)
            .From(location->ContainerId(), location->StorageId(), location->Index())
            .To(container.SceneInventory->Id(), {container.Storage->Id()});
        act = [cmd] { cmd->Execute(); };
      }
    }
  }
  // Each path that gets this far has filled act; the others have returned, since calling an empty
  // std::function throws. The guard's scope is closed by now, so the command does not start under
  // the lock taken above.
  act();
}

void InventorySectorViewModel::MoveItemTo(const std::shared_ptr<IItemLocation>& from,
                                          const std::shared_ptr<IItemLocation>& to) {
  if (!from || !to) return;
  MoveItem(from, to->ContainerId(), to->StorageId(), to->Index());
}

// Splits the selected stack into a free regular slot. An item the player carries looks for room in
// the pockets first and then in the backpack; an item lying elsewhere stays within its own
// storage. Without a free slot nothing happens.
void InventorySectorViewModel::OnDivideClick() {
  const auto& selected = SelectedItem();
  const auto panel = BaseInventory.lock();
  if (!selected || !selected->Selected() || !panel || !panel->DevideState()) return;
  const auto location = selected->Location();
  if (!location) return;
  std::function<void()> act;
  {
    auto guard = _modelService->Read();
    const IGameplayModelReadonly& model = *guard.Model();
    const auto* inventory = SectorPlayerInventory(model);
    const auto located = Locate(model, *location);
    if (!inventory || !located.Item || !located.Storage || !located.Container) return;
    const auto pockets = inventory->Pockets();
    const auto backpack = inventory->Backpack();
    const auto storageType = located.Storage->Type().Id;
    // Decided by storage type, not by storage id. With no backpack worn, only the pockets count as
    // carried.
    const bool carried =
        storageType == StorageTypeId::Pockets || (backpack && storageType == backpack->Type().Id);
    int32_t freeContainer = located.Container->Id();
    std::shared_ptr<const InventoryStorageWrapperReadonly> freeStorage = located.Storage;
    std::optional<int32_t> freeIndex;
    if (carried) {
      freeContainer = inventory->Id();
      freeStorage = pockets;
      freeIndex = pockets ? pockets->Slots().FreeIndex(SlotTypeId::Regular) : std::nullopt;
      // The backpack is asked only when the pockets are missing or full, and freeStorage changes
      // together with freeIndex so that the two always describe the same place.
      if (!freeIndex && backpack) {
        freeStorage = backpack;
        freeIndex = backpack->Slots().FreeIndex(SlotTypeId::Regular);
      }
    } else {
      freeIndex = located.Storage->Slots().FreeIndex(SlotTypeId::Regular);
    }
    if (!freeIndex || !freeStorage) return;
    const int32_t count = located.Item->Count();
    const int32_t storageId = freeStorage->Id();
    const int32_t index = *freeIndex;
    const auto place = _collectorPlace;
    // From three units up there is a choice of amounts, so the popup opens with source and target
    // filled in. A stack of 2 has only one way to split: 2 / 2 = 1 unit moves at once.
    if (count > 2) {
      act = [location, freeContainer, storageId, index, place] {
        auto popup = std::make_shared<SplitItemPopupNavigation>();
        popup->ContainerId = location->ContainerId();
        popup->StorageId = location->StorageId();
        popup->Index = location->Index();
        popup->FreeContainerId = freeContainer;
        popup->FreeStorageId = storageId;
        popup->FreeIndex = index;
        popup->PlayerPlace = place;
        popup->Open();
      };
    } else {
      auto cmd = std::make_shared<MoveItemCmd>();
      cmd->From(location->ContainerId(), location->StorageId(), location->Index())
          .To(freeContainer, storageId, index)
          .Count(count / 2)
          .SetPlayerPlace(place);
      act = [cmd] { cmd->Execute(); };
    }
  }
  act();
}

void InventorySectorViewModel::OnTakeClick() {
  std::shared_ptr<PutItemsCmd> cmd;
  {
    auto guard = _modelService->Read();
    const IGameplayModelReadonly& model = *guard.Model();
    const Container container = FindContainer(model);
    const auto* inventory = SectorPlayerInventory(model);
    if (!container.Storage || !container.SceneInventory || !inventory) return;
    std::shared_ptr<const InventoryStorageWrapperReadonly> pockets, backpack;
    const auto targets = Carried(*inventory, pockets, backpack);
    cmd = std::make_shared<PutItemsCmd>();
    cmd->SetPlayerPlace(_collectorPlace)
        .From(*container.SceneInventory, {container.Storage.get()})
        .To(*inventory, targets);
  }
  // The follow-up holds this view model weakly, so a pending command does not keep a closed tab
  // alive. It is attached before Execute so that it is in place when the command finishes.
  cmd->IfOk([weak = WeakFrom(this)] {
    if (const auto self = weak.lock()) self->CloseOnTakeAll();
  });
  cmd->Execute();
}

// For a locked treasure the button supplies keys through a command that gets just the object's id
// and the player's place. Otherwise it offers the contents of both carried storages to the
// container's storage.
void InventorySectorViewModel::OnPutAllClick() {
  std::function<void()> act;
  {
    auto guard = _modelService->Read();
    const IGameplayModelReadonly& model = *guard.Model();
    const Container container = FindContainer(model);
    const auto* inventory = SectorPlayerInventory(model);
    if (!container.Storage || !container.SceneInventory || !inventory) return;
    if (IsLocked(container)) {
      auto cmd = std::make_shared<SupplyKeysForTreasureCmd>(_chestId);
      cmd->SetPlayerPlace(_collectorPlace);
      act = [cmd] { cmd->Execute(); };
    } else {
      std::shared_ptr<const InventoryStorageWrapperReadonly> pockets, backpack;
      const auto sources = Carried(*inventory, pockets, backpack);
      auto cmd = std::make_shared<PutItemsCmd>();
      cmd->SetPlayerPlace(_collectorPlace)
          .From(*inventory, sources)
          .To(*container.SceneInventory, {container.Storage.get()});
      act = [cmd] { cmd->Execute(); };
    }
  }
  act();
}

// Runs the callback only if no regular item is left. If a chest held 5 stacks and 3 were taken,
// the remaining 2 keep the tab open. A container that can no longer be found counts as empty, so
// the callback runs for it too. A tab disabled in the meantime does nothing.
void InventorySectorViewModel::CloseOnTakeAll() {
  if (!Enabled()) return;
  bool empty = true;
  {
    auto guard = _modelService->ReadOrUseCurrent();
    const Container container = FindContainer(*guard.Model());
    if (container.Storage) {
      const auto items = container.Storage->Items().At(SlotTypeId::Regular);
      empty = std::none_of(items.begin(), items.end(), [](const auto& item) { return item; });
    }
  }
  // Called after the guard's scope has ended, so the callback does not run under the guard taken
  // here. It is optional, hence the test.
  if (empty && _onTakeAllCallback) _onTakeAllCallback();
}

// The move to an exact slot, also used by MoveItemTo. It makes no check of its own on the lock,
// the item or the target, and the location must not be null.
void InventorySectorViewModel::MoveItem(const std::shared_ptr<IItemLocation>& location,
                                        int32_t containerId, int32_t storageId, int32_t slot) {
  auto cmd = std::make_shared<MoveItemCmd>();
  cmd->From(location->ContainerId(), location->StorageId(), location->Index())
      .To(containerId, storageId, slot)
      .SetPlayerPlace(_collectorPlace);
  cmd->Execute();
}

// The slot type does not go into the command; it only selects the sound. The sound waits for
// success, and is skipped if the tab is gone or disabled or the panel no longer exists.
void InventorySectorViewModel::MoveItemToEquipment(const std::shared_ptr<IItemLocation>& location,
                                                   int32_t containerId, int32_t storageId,
                                                   int32_t slot, int32_t slotTypeId) {
  auto cmd = std::make_shared<MoveItemCmd>();
  cmd->From(location->ContainerId(), location->StorageId(), location->Index())
      .To(containerId, storageId, slot)
      .SetPlayerPlace(_collectorPlace);
  cmd->IfOk([weak = WeakFrom(this), slotTypeId] {
    const auto self = weak.lock();
    if (!self || !self->Enabled()) return;
    if (const auto panel = self->BaseInventory.lock()) {
      self->_sound->PostEvent(panel->GetSlotSoundEventId(static_cast<SlotTypeId>(slotTypeId)),
                              std::nullopt);
    }
  });
  cmd->Execute();
}

void InventorySectorViewModel::ApplyItem(const std::shared_ptr<IItemLocation>& location,
                                         std::optional<int32_t> itemTypeId) {
  auto cmd = std::make_shared<ApplyItemCmd>(location->ContainerId(), location->StorageId(),
                                            location->Index(), 1);
  cmd->SetPlayerPlace(_collectorPlace);
  // The sound belongs to the start of the command, not to its success. An absent item type is
  // passed on as -1. The callback captures the view model weakly and stays silent once the tab is
  // disabled.
  cmd->IfStarting([weak = WeakFrom(this), typeId = itemTypeId.value_or(-1)] {
    const auto self = weak.lock();
    if (self && self->Enabled()) self->_sound->PostEventInventoryItems(typeId);
  });
  cmd->Execute();
}

void InventorySectorViewModel::LearnBlueprint(const std::shared_ptr<IItemLocation>& location,
                                              std::optional<int32_t> itemTypeId) {
  auto cmd = std::make_shared<ApplyBlueprintCmd>(location->ContainerId(), location->StorageId(),
                                                 location->Index(), _collectorPlace);
  // Same pattern as in ApplyItem, except that the player's place is passed to the constructor.
  cmd->IfStarting([weak = WeakFrom(this), typeId = itemTypeId.value_or(-1)] {
    const auto self = weak.lock();
    if (self && self->Enabled()) self->_sound->PostEventInventoryItems(typeId);
  });
  cmd->Execute();
}

// Sends the command without callbacks, so this method plays no sound and does nothing further with
// the result.
void InventorySectorViewModel::OpenTreasureMap(const std::shared_ptr<IItemLocation>& location) {
  std::make_shared<ApplyTreasureMapCmd>(location->ContainerId(), location->StorageId(),
                                        location->Index(), _collectorPlace)
      ->Execute();
}

}  // namespace game
