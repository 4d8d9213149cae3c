/*
 * Drives the button panel of an inventory screen and turns its clicks into model commands.
 * Selecting an item marks the view model dirty, and Refresh sets the captions and enabled states
 * from the model. Apply and divide choose an action while the guard is held and run it once the
 * guard's block has ended. Two fields tie the parts together: _selectedItem, dropped when its item
 * is gone or the screen is disabled, and _buttonCommandRunning, which refuses clicks while a
 * command runs. Command callbacks hold the view model weakly, since a command may outlast the
 * screen.
 */
#include "game/view_models/modules/inventory/base_inventory_view_model.h"

#include <functional>
#include <string>
#include <utility>

#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/factions/commands/claim_faction_progress_reward.h"
#include "game/models/gameplay/modules/factions/faction_note_type.h"
#include "game/models/gameplay/modules/factions/sp_faction_wrapper.h"
#include "game/models/gameplay/modules/factions/sp_factions_notes_wrapper.h"
#include "game/models/gameplay/modules/factions/sp_factions_wrapper.h"
#include "game/models/gameplay/modules/factions/static_factions_data.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/commands/apply_blueprint_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/apply_item_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/apply_treasure_map_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/move_item_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/remove_item_cmd.h"
#include "game/models/gameplay/modules/inventory/composite_slots_wrapper.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_slot.h"
#include "game/models/gameplay/modules/inventory/inventory_slots_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/inventory/note_content_popup_navigation.h"
#include "game/view_models/modules/inventory/active_equipment_storages.h"
#include "game/view_models/modules/inventory/carried_storages.h"
#include "game/view_models/modules/inventory/slot_type_lookup.h"
#include "game/view_models/modules/notifications/game/simple_game_notification.h"
#include "game/view_models/modules/popups/navigation/faction_reputation_reward_popup_navigation.h"
#include "game/view_models/modules/popups/navigation/split_item_popup_navigation.h"

namespace game {
namespace {

// Null when there is no user, so callers need a single null check for both a missing user and a
// missing inventory.
const IInventoryWrapperReadonly* PlayersContainer(const IGameplayModelReadonly& model) {
  return model.HasUser() ? model.User().Inventory() : nullptr;
}

// The cast gives null when the user's inventories are of another kind; callers then treat CanApply
// and One as unavailable instead of failing.
const ISpInventoriesWrapperReadonly* PlayerInventories(const IGameplayModelReadonly& model) {
  if (!model.HasUser()) return nullptr;
  return dynamic_cast<const ISpInventoriesWrapperReadonly*>(model.User().Inventories());
}

// The first free regular slot of the pockets joined with the worn backpack: its storage and
// index, or none.
ICompositeSlotsWrapperReadonly::ReadonlyFreeIndex FreeCarriedSlot(
    const IInventoryWrapperReadonly& inventory) {
  // Without the joined storage the empty pair is returned: neither a storage nor an index, which
  // callers must test before using either.
  const auto carried = inventory.PocketsWithBackpack();
  if (!carried) return {};
  return carried->Slots().FreeIndex(SlotTypeId::Regular);
}

// Whether the view model a callback captured is still there and shown.
template <class T>
std::shared_ptr<T> AliveAndEnabled(const std::weak_ptr<T>& weak) {
  // Locking first keeps the view model alive for as long as the caller holds the result, so the
  // Enabled check and the work after it see the same living object.
  auto self = weak.lock();
  return self && self->Enabled() ? self : nullptr;
}

}  // namespace

// Resolves a location step by step: container, then storage in it, then the item at the index. A
// step that finds nothing leaves the later ones null, so a non-null Item proves that Storage and
// Container are there too; callers rely on this and test only Item. An empty slot gives a null
// Item with its Storage filled.
BaseInventoryViewModel::LocatedItem BaseInventoryViewModel::Locate(
    const IGameplayModelReadonly& model, const IItemLocation& location) {
  LocatedItem located;
  located.Container = location.Inventory(model);
  located.Storage = located.Container ? located.Container->Storage(location.StorageId()) : nullptr;
  located.Item = located.Storage ? located.Storage->Items().OneAt(location.Index()) : nullptr;
  return located;
}

// Compares two types of the same kind and returns one of the two pointers it was given, or null
// when neither is better. Weapons compare by attack, backpacks by storage size, armour by its
// armour value. With attacks 12 and 9 the first is returned; 9 and 9 give null, as do a weapon
// against an armour and a type without equipment data. GetAvailableSlotIndex depends on the tie
// being null.
std::shared_ptr<const InventoryItemType> BaseInventoryViewModel::GetBetterItem(
    const std::shared_ptr<const InventoryItemType>& itemA,
    const std::shared_ptr<const InventoryItemType>& itemB) {
  if (!itemA || !itemB || !itemA->EquipmentInfo || !itemB->EquipmentInfo) return nullptr;
  const auto& a = *itemA->EquipmentInfo;
  const auto& b = *itemB->EquipmentInfo;
  const auto pick = [&itemA, &itemB](double valueA,
                                     double valueB) -> std::shared_ptr<const InventoryItemType> {
    if (valueA > valueB) return itemA;
    if (valueB > valueA) return itemB;
    return nullptr;
  };
  if (a.IsWeapon() && b.IsWeapon()) {
    // A weapon without battle parameters counts as attack 0, so it loses to one with a positive
    // attack.
    return pick(a.BattleParameters ? a.BattleParameters->Attack : 0,
                b.BattleParameters ? b.BattleParameters->Attack : 0);
  }
  if (a.IsBackpack() && b.IsBackpack()) {
    const auto statics = _staticData->Data();
    // A backpack type does not hold its own size; it is looked up through the storage type it
    // opens. A storage type not found in the static data counts as size 0, so 20 against an
    // unknown one picks the 20.
    const auto size = [&statics](const EquipmentTypeInfo& equipment) {
      const auto bag = statics && statics->Inventory
                           ? statics->Inventory->Storage(equipment.BackpackInfo->StorageTypeId)
                           : nullptr;
      return bag ? bag->Size() : 0;
    };
    return pick(size(a), size(b));
  }
  if (a.IsArmor() && b.IsArmor()) return pick(a.BattleParameters->Armor, b.BattleParameters->Armor);
  return nullptr;
}

// Does nothing with the item here. MoveItemTo forwards to it as well, so with this body neither
// call moves anything.
void BaseInventoryViewModel::MoveItem(const std::shared_ptr<IItemLocation>& location) {
  (void)location;
}

// Remembers the item the buttons work on and unselects the one before it. The new item's own
// selected flag is not set here, yet UpdateButtonState and the apply and divide clicks require it,
// so the caller has to set it.
void BaseInventoryViewModel::OnItemSelected(const std::shared_ptr<IInventoryItem>& item) {
  // Selecting the same item again must not clear its flag, hence the comparison.
  if (_selectedItem && _selectedItem != item) _selectedItem->SetSelected(false);
  _selectedItem = item;
  const auto location = item ? item->Location() : nullptr;
  // Covers both a null item, which clears the selection, and an item without a location: there is
  // no storage to listen to, so a plain refresh is enough.
  if (!location) {
    MarkAsDirty();
    return;
  }
  bool follow = false;
  {
    // The guard lives only in this block, so it is released before the view model is marked dirty.
    auto guard = _modelService->ReadOrUseCurrent();
    const auto* inventory = PlayersContainer(*guard.Model());
    const auto pockets = inventory ? inventory->Pockets() : nullptr;
    const auto backpack = inventory ? inventory->Backpack() : nullptr;
    follow = !pockets || location->StorageId() != pockets->Id() ||
             (backpack && location->StorageId() != backpack->Id());
  }
  if (follow) {
    // Subscribing again is what makes Subscribe listen to the storage of the newly selected item;
    // a plain dirty mark would leave the old subscriptions in place.
    MarkAsDirtyAndResubscribe();
  } else {
    MarkAsDirty();
  }
}

// The target is ignored: a drop is treated like a plain move of its source.
void BaseInventoryViewModel::MoveItemTo(const std::shared_ptr<IItemLocation>& from,
                                        const std::shared_ptr<IItemLocation>& to) {
  (void)to;
  MoveItem(from);
}

void BaseInventoryViewModel::HighlightItem(const std::shared_ptr<IInventoryItem>& item) {
  (void)item;
}

void BaseInventoryViewModel::OnPutAllClick() {}

// Collects the visited storages as shared pointers, in the order of the walk. A storage whose
// container or shared wrapper cannot be found is left out, so the result holds no null entries,
// which IsOneOf relies on. Using model.User() inside the visitor is sound because the walk calls
// it only when there is a user.
std::vector<std::shared_ptr<const InventoryStorageWrapperReadonly>>
BaseInventoryViewModel::GetActiveEquipmentStorages(core::GuardRef<IGameplayModelReadonly> guard) {
  std::vector<std::shared_ptr<const InventoryStorageWrapperReadonly>> storages;
  const IGameplayModelReadonly& model = *guard.Model();
  VisitActiveEquipmentStorages(model, [&](const InventoryStorageWrapperReadonly& storage) {
    // The walk hands the container's own wrappers; take the shared one of the same storage.
    const auto* container = model.User().Inventories()
                                ? model.User().Inventories()->One(storage.InventoryId())
                                : nullptr;
    if (auto held = container ? container->Storage(storage.Id()) : nullptr) {
      storages.push_back(std::move(held));
    }
    // Answering true each time keeps the walk going to its end, since the whole list is wanted.
    return true;
  });
  return storages;
}

// Compares ids and not addresses, because the same storage may be reached through different
// wrappers. Both ids must match: a storage id is looked up within its container, so it is not
// enough alone. Entries must not be null.
bool BaseInventoryViewModel::IsOneOf(
    const std::vector<std::shared_ptr<const InventoryStorageWrapperReadonly>>& storages,
    const InventoryStorageWrapperReadonly& storage) {
  for (const auto& one : storages) {
    if (one->Id() == storage.Id() && one->InventoryId() == storage.InventoryId()) return true;
  }
  return false;
}

// Sets the delete, divide and apply buttons and the caption for the selected item. Three cases are
// told apart in order: a worn backpack, a backpack not worn, and everything else. The first must
// be tested before the second, as a worn backpack would otherwise be offered for equipping again.
void BaseInventoryViewModel::UpdateButtonState(core::GuardRef<IGameplayModelReadonly> guard) {
  const auto panel = BaseInventory.lock();
  if (!panel) return;
  // The item is kept here though its flag is off; only the buttons are reset.
  if (!_selectedItem || !_selectedItem->Selected()) {
    panel->ResetButtonState();
    return;
  }
  const IGameplayModelReadonly& model = *guard.Model();
  const auto location = _selectedItem->Location();
  // A missing location becomes an empty LocatedItem, so it ends in the same branch as an item that
  // has left its slot or has no known type.
  const auto located = location ? Locate(model, *location) : LocatedItem{};
  const auto type = located.Item ? located.Item->Type(*_staticData) : nullptr;
  if (!type) {
    panel->ResetButtonState();
    // Dropping the selection keeps the buttons from acting on whatever lands in this slot later.
    _selectedItem.reset();
    return;
  }
  // The references are valid because a type was found: it comes from Item, and Locate fills Item
  // only through a non-null Storage and Container.
  const InventoryItem& item = *located.Item;
  const InventoryStorageWrapperReadonly& storage = *located.Storage;
  const auto* inventory = PlayersContainer(model);
  const auto* inventories = PlayerInventories(model);
  const bool blueprint = type->IsBlueprint();
  const auto equipments = GetActiveEquipmentStorages(guard);
  const char* caption = blueprint ? InventoryButtonLearnButtonKey : InventoryButtonUseButtonKey;

  if (item.EquipmentInfo && item.EquipmentInfo->IsBackpack() && IsOneOf(equipments, storage)) {
    // A worn backpack: it may go only once its own storage is empty.
    const auto own = located.Container->Storage(&item);
    // The item is the key to its own storage. A backpack with no such storage counts as empty and
    // may be deleted.
    panel->SetDeleteState(!own || own->IsEmpty());
    panel->SetDevideState(false);
    panel->SetApplyState(false);
  } else if (type->EquipmentInfo && type->EquipmentInfo->IsAppropriateFor(SlotTypeId::Backpack)) {
    const auto worn = inventory ? inventory->Backpack() : nullptr;
    panel->SetDeleteState(true);
    panel->SetDevideState(false);
    // Equipping this backpack is offered only when none is worn or the worn one holds nothing, so
    // no filled backpack has to be displaced.
    panel->SetApplyState(!worn || worn->IsEmpty());
    caption = InventoryButtonEquipButtonKey;
  } else {
    bool equipable = false;
    bool fits = false;
    // Food is kept out of the equipment check even when it has equipment data; its apply button
    // depends on CanApply below.
    if (type->EquipmentInfo && !type->FoodInfo) {
      for (const auto& equipment : equipments) {
        // A storage of the same type as the one the item lies in is no target, so an item already
        // worn is not offered for the same kind of equipment.
        if (equipment->Type().Id == storage.Type().Id) continue;
        // Set before the slots are examined: the caption can read as equipping while the button
        // stays disabled because no slot was found.
        equipable = true;
        if (!type->EquipmentInfo->Slots || type->EquipmentInfo->Slots->empty()) continue;
        const auto* container = inventories ? inventories->One(equipment->InventoryId()) : nullptr;
        // The same slot search that OnApplyClick runs, so the button is enabled on the same terms
        // the click uses to find a slot. The first fit is enough and ends the loop.
        if (container && GetAvailableSlotIndex(type.get(), *equipment, *container)) {
          fits = true;
          break;
        }
      }
    }
    // Any one reason enables the button: a slot to wear it in, one unit that can be applied, or a
    // treasure map, which OnApplyClick also handles ahead of CanApply.
    panel->SetApplyState(fits || (inventories && inventories->CanApply(item, 1)) ||
                         type->IsTreasureMap());
    panel->SetDeleteState(true);
    const auto* scenes = model.User().Scenes();
    const auto* scene = scenes ? scenes->Current() : nullptr;
    const auto owner = scene ? scene->Object(located.Container->Id(), storage.Id())
                             : std::shared_ptr<SceneObject>();
    bool room = false;
    if ((inventory && located.Container->Id() == inventory->Id()) ||
        IsCannotPutToSameStorageOnDivide(owner.get())) {
      room = inventory && FreeCarriedSlot(*inventory).second.has_value();
    } else {
      room = storage.Slots().FreeExists(SlotTypeId::Regular);
    }
    // A stack of 1 has nothing to split off, so a free slot alone does not enable the button.
    panel->SetDevideState(item.Count() > 1 && room);
    if (equipable) caption = InventoryButtonEquipButtonKey;
  }
  panel->SetUseText(_localization->Localize(caption));
}

// A null object, as when there is no current scene, answers false.
bool BaseInventoryViewModel::IsCannotPutToSameStorageOnDivide(const SceneObject* containerObject) {
  return containerObject && containerObject->IsBench();
}

// Tells whether some storage in the list has a slot for the type, leaving out storages of the type
// the item already lies in. Unlike IsOneOf it accepts null entries and skips them. It answers
// false when the type names no slots or the player's inventories are unavailable.
bool BaseInventoryViewModel::IsEquipmentApplicable(
    core::GuardRef<IGameplayModelReadonly> guard,
    const std::vector<std::shared_ptr<const InventoryStorageWrapperReadonly>>& equipments,
    const InventoryItemType& type, const InventoryStorageWrapperReadonly& storage) {
  const auto* inventories = PlayerInventories(*guard.Model());
  if (!type.EquipmentInfo || !type.EquipmentInfo->Slots || type.EquipmentInfo->Slots->empty()) {
    return false;
  }
  for (const auto& equipment : equipments) {
    if (!equipment || equipment->Type().Id == storage.Type().Id) continue;
    const auto* container = inventories ? inventories->One(equipment->InventoryId()) : nullptr;
    if (container && GetAvailableSlotIndex(&type, *equipment, *container)) return true;
  }
  return false;
}

// Picks the slot an item should go to, trying the gentlest choice first: a free slot, then one
// holding a worse item, then one whose item can be displaced without contents. Weapons are settled
// before that. Example for armour 6 with candidate slots 2 and 3 holding armour 8 and 5: neither
// is free, 8 is not worse, 5 is, so 3 is returned. The result is a slot index in toStorage, or
// none.
std::optional<int32_t> BaseInventoryViewModel::GetAvailableSlotIndex(
    const InventoryItemType* inventoryItemType, const InventoryStorageWrapperReadonly& toStorage,
    const IInventoryWrapperReadonly& toInventory) {
  if (!inventoryItemType || !inventoryItemType->EquipmentInfo ||
      !inventoryItemType->EquipmentInfo->Slots) {
    return std::nullopt;
  }
  const auto& equipment = *inventoryItemType->EquipmentInfo;
  std::vector<SlotTypeId> slotTypes;
  // The type stores its slots as plain integers; they are converted so that the storage type can
  // list the indexes that accept them.
  for (const int32_t slot : *equipment.Slots) slotTypes.push_back(static_cast<SlotTypeId>(slot));
  const InventoryStorageType& storageType = toStorage.Type();
  const auto candidates = storageType.SlotsOf(slotTypes);
  const auto& items = toStorage.Items();

  if (equipment.IsWeapon()) {
    // Returned whether or not the slot is occupied, so a weapon replaces the one held there
    // without any comparison. If the storage has no weapon slot, the general search follows.
    if (const auto worn = toStorage.Slots().One(SlotTypeId::Weapon)) return worn->Index;
  }
  for (const int32_t index : candidates) {
    if (!items.OneAt(index)) return index;
  }
  const auto statics = _staticData->Data();
  // GetBetterItem needs shared pointers, while the parameter is a raw one, so the type is fetched
  // again by its id. Without it the comparison below is skipped.
  const auto self = statics && statics->Inventory ? statics->Inventory->Item(inventoryItemType->Id)
                                                  : std::shared_ptr<const InventoryItemType>();
  for (const int32_t index : candidates) {
    const auto held = items.OneAt(index);
    const auto heldType = held ? held->Type(*_staticData) : nullptr;
    // Comparing with self works because GetBetterItem returns one of its own arguments. An equal
    // item gives null and is not replaced at this stage.
    if (!held || (self && heldType && GetBetterItem(self, heldType) == self)) return index;
  }
  // Last resort: an occupied slot is still offered if its item has no storage of its own or an
  // empty one. A worn backpack with things in it is passed over, and with no other candidate the
  // answer is none.
  for (const int32_t index : candidates) {
    const auto held = items.OneAt(index);
    if (!held) return index;
    const auto own = toInventory.Storage(held.get());
    if (!own || own->IsEmpty()) return index;
  }
  return std::nullopt;
}

// Listens to the carried storages and, when an item is selected, to the storage it lies in, so
// that the buttons follow changes there.
void BaseInventoryViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                       core::GuardRef<IGameplayModelReadonly> guard) {
  // Cleared first, so an early return without an inventory does not leave the id of an earlier
  // backpack behind for Refresh to compare with.
  _backpackId.reset();
  const IGameplayModelReadonly& model = *guard.Model();
  const auto* inventory = PlayersContainer(model);
  if (!inventory) return;
  _backpackId = EnableOnCarriedStorages(subscriber, *inventory);
  const auto location = _selectedItem ? _selectedItem->Location() : nullptr;
  if (!location) return;
  if (const auto storage = location->Storage(model)) subscriber.Enable(storage->OnChanged);
}

void BaseInventoryViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  // A backpack put on, swapped or taken off since the subscription: follow the one worn now.
  if (WornBackpackId(PlayersContainer(*guard.Model())) != _backpackId) MarkAsDirtyAndResubscribe();
  // Runs in this pass too, even when a new subscription has just been requested, so the buttons do
  // not wait for the next refresh.
  UpdateButtonState(guard);
}

// Clears the selection along with the item's own flag, so a screen shown again starts without a
// selected item.
void BaseInventoryViewModel::OnDisabled() {
  RootGameplayRefreshableViewModel::OnDisabled();
  if (_selectedItem) _selectedItem->SetSelected(false);
  _selectedItem.reset();
}

// Blocks apply, divide and delete until the command reports that it has finished. It must be
// called before Execute, so that the callback is in place however soon the command ends.
// IfFinished is used and not IfOk, because a failed command has to release the buttons as well.
template <class TCmd>
void BaseInventoryViewModel::HoldButtonsUntilFinished(TCmd& cmd) {
  _buttonCommandRunning = true;
  cmd.IfFinished([weak = WeakFrom(this)] {
    if (const auto self = weak.lock()) self->_buttonCommandRunning = false;
  });
}

// Chooses what using the selected item means, in this order: open a treasure map, wear an item
// that cannot be applied, and otherwise apply it by its kind. If no case fits, act stays empty and
// the click does nothing.
void BaseInventoryViewModel::OnApplyClick() {
  if (_buttonCommandRunning || !_selectedItem || !_selectedItem->Selected()) return;
  const auto location = _selectedItem->Location();
  if (!location) return;
  // Decided under the guard, issued after it: the commands take the model themselves.
  std::function<void()> act;
  {
    auto guard = _modelService->Read();
    const IGameplayModelReadonly& model = *guard.Model();
    const auto located = Locate(model, *location);
    if (!located.Item) {
      // The item left its slot after the buttons were last updated: the selection is cleared and
      // the apply button disabled at once, without waiting for a refresh.
      _selectedItem->SetSelected(false);
      if (const auto panel = BaseInventory.lock()) panel->SetApplyState(false);
      return;
    }
    const auto type = located.Item->Type(*_staticData);
    if (!type) return;
    if (type->IsTreasureMap()) {
      // Capturing the bare this is fine in these actions because act runs before this method
      // returns. What it needs from the model is captured by value, as the guard is gone by then.
      act = [this, location] { OpenTreasureMap(location); };
    } else if (const auto* inventories = PlayerInventories(model);
               !inventories || !inventories->CanApply(*located.Item, 1)) {
      if (!type->EquipmentInfo) return;
      // The first storage with a suitable slot wins, and the player's own equipment comes before
      // any transport because the list keeps the walk's order.
      for (const auto& equipment : GetActiveEquipmentStorages(guard)) {
        const auto* container = inventories ? inventories->One(equipment->InventoryId()) : nullptr;
        if (!container) continue;
        const auto slot = GetAvailableSlotIndex(type.get(), *equipment, *container);
        if (!slot) continue;
        // The slot's type is needed only to choose the sound after the move; an index without a
        // type falls back to the regular slot's sound.
        const auto slotType = SlotTypeIfAny(equipment->Type(), *slot).value_or(SlotTypeId::Regular);
        act = [this, location, containerId = container->Id(), storageId = equipment->Id(),
               index = *slot, slotType] {
          MoveItemToEquipment(location, containerId, storageId, index,
                              static_cast<int32_t>(slotType));
        };
        break;
      }
    } else {
      const auto* hero = model.User().Hero();
      // A dead hero cannot apply items. Treasure maps and equipping have been handled above and do
      // not reach this check.
      if (hero && hero->IsDead()) return;
      const int32_t typeId = static_cast<int32_t>(type->Id);
      if (type->IsBlueprint()) {
        act = [this, location, typeId] { LearnBlueprint(location, typeId); };
      } else if (type->IsFactionNote()) {
        act = [this, location, type] { ReadNote(location, *type); };
      } else if (type->IsFactionReputationMedal()) {
        act = [this, location, type] { UseReputationMedal(location, type); };
      } else {
        act = [this, location, typeId] { ApplyItem(location, typeId); };
      }
    }
  }
  if (act) act();
}

// Sends the move straight away, without a sound and without holding the buttons;
// MoveItemToEquipment is the variant that does both.
void BaseInventoryViewModel::MoveItem(const std::shared_ptr<IItemLocation>& location,
                                      int32_t containerId, int32_t storageId, int32_t slot) {
  auto cmd = std::make_shared<MoveItemCmd>();
  cmd->From(location->ContainerId(), location->StorageId(), location->Index())
      .To(containerId, storageId, slot);
  cmd->Execute();
}

void BaseInventoryViewModel::MoveItemToEquipment(const std::shared_ptr<IItemLocation>& location,
                                                 int32_t containerId, int32_t storageId,
                                                 int32_t slot, int32_t slotTypeId) {
  auto cmd = std::make_shared<MoveItemCmd>();
  cmd->From(location->ContainerId(), location->StorageId(), location->Index())
      .To(containerId, storageId, slot);
  // The sound waits for success, so a refused move stays silent, and it is skipped if the screen
  // has been closed or disabled meanwhile.
  cmd->IfOk([weak = WeakFrom(this), slotTypeId] {
    const auto self = AliveAndEnabled(weak);
    if (!self) return;
    const auto panel = self->BaseInventory.lock();
    // The panel's own lookup is preferred when it is still there; otherwise the item view model's
    // general one is used.
    const auto event = panel ? panel->GetSlotSoundEventId(static_cast<SlotTypeId>(slotTypeId))
                             : IntractableInventoryItemViewModel::GetSlotSoundEventId(
                                   static_cast<SlotTypeId>(slotTypeId));
    self->_sound->PostEvent(event, std::nullopt);
  });
  HoldButtonsUntilFinished(*cmd);
  cmd->Execute();
}

void BaseInventoryViewModel::ApplyItem(const std::shared_ptr<IItemLocation>& location,
                                       std::optional<int32_t> itemTypeId) {
  auto cmd = std::make_shared<ApplyItemCmd>(location->ContainerId(), location->StorageId(),
                                            location->Index(), 1);
  // Plays when the command starts, not when it succeeds. The callback holds only a weak pointer
  // and the type id, with -1 standing in when no id was given.
  cmd->IfStarting([weak = WeakFrom(this), typeId = itemTypeId.value_or(-1)] {
    if (const auto self = AliveAndEnabled(weak)) self->_sound->PostEventInventoryItems(typeId);
  });
  HoldButtonsUntilFinished(*cmd);
  cmd->Execute();
}

void BaseInventoryViewModel::LearnBlueprint(const std::shared_ptr<IItemLocation>& location,
                                            std::optional<int32_t> itemTypeId) {
  // Takes the same course as ApplyItem, sound included, but with the blueprint command.
  auto cmd = std::make_shared<ApplyBlueprintCmd>(location->ContainerId(), location->StorageId(),
                                                 location->Index(), nullptr);
  cmd->IfStarting([weak = WeakFrom(this), typeId = itemTypeId.value_or(-1)] {
    if (const auto self = AliveAndEnabled(weak)) self->_sound->PostEventInventoryItems(typeId);
  });
  HoldButtonsUntilFinished(*cmd);
  cmd->Execute();
}

// Plays no sound of its own; it only holds the buttons and issues the command.
void BaseInventoryViewModel::OpenTreasureMap(const std::shared_ptr<IItemLocation>& location) {
  auto cmd = std::make_shared<ApplyTreasureMapCmd>(location->ContainerId(), location->StorageId(),
                                                   location->Index(), nullptr);
  HoldButtonsUntilFinished(*cmd);
  cmd->Execute();
}

// Applies a faction note and shows it on success. An item without note data is ignored.
void BaseInventoryViewModel::ReadNote(const std::shared_ptr<IItemLocation>& location,
                                      const InventoryItemType& itemType) {
  if (!itemType.FactionNoteInfo) return;
  const FactionNoteType noteType = itemType.FactionNoteInfo->Type;
  int32_t collectedBeforeApply = 0;
  {
    auto guard = _modelService->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const auto* factions = model.HasUser() ? model.User().Factions() : nullptr;
    // The count has to be taken before the command is issued, because ShowUnreadNote decides by
    // what the player had collected up to then. Without faction data it stays 0.
    if (factions) collectedBeforeApply = factions->Notes().CountOf(noteType);
  }
  const int32_t typeId = static_cast<int32_t>(itemType.Id);
  auto cmd = std::make_shared<ApplyItemCmd>(location->ContainerId(), location->StorageId(),
                                            location->Index(), 1);
  cmd->SetPlayerPlace(location->PlayerPlace());
  const auto weak = WeakFrom(this);
  cmd->IfStarting([weak, typeId] {
    if (const auto self = AliveAndEnabled(weak)) self->_sound->PostEventInventoryItems(typeId);
  });
  cmd->IfOk([weak, noteType, collectedBeforeApply] {
    if (const auto self = AliveAndEnabled(weak)) {
      self->ShowUnreadNote(noteType, collectedBeforeApply);
    }
  });
  HoldButtonsUntilFinished(*cmd);
  cmd->Execute();
}

// Decides between a notice and the note itself. With 5 notes of a kind in the static data, 5
// collected before means nothing new could be gained, so the notice is queued; 4 collected before
// opens the last note in the player's list.
void BaseInventoryViewModel::ShowUnreadNote(FactionNoteType type, int32_t collectedBeforeApply) {
  const auto statics = _staticData->Data();
  const int32_t total = statics && statics->Factions ? statics->Factions->Notes.Count(type) : 0;
  if (collectedBeforeApply >= total) {
    _gameNotification->Enqueue(std::make_shared<SimpleGameNotification>(NoteAlreadyReadKey, true));
    return;
  }
  std::optional<int32_t> newest;
  {
    auto guard = _modelService->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const auto* factions = model.HasUser() ? model.User().Factions() : nullptr;
    const auto notes = factions ? factions->Notes().AllOf(type) : std::vector<int32_t>();
    // Without a note of the kind there is nothing to show.
    if (!notes.empty()) newest = notes.back();
  }
  // Opened after the guard's block, so the model is not held while the popup comes up.
  if (newest) std::make_shared<NoteContentPopupNavigation>(type, *newest)->Open();
}

// Applies a reputation medal and, if it raised the faction to another title, leads on to the
// reward. The medal is kept as a shared pointer because the success callback reads it later.
void BaseInventoryViewModel::UseReputationMedal(
    const std::shared_ptr<IItemLocation>& location,
    const std::shared_ptr<const InventoryItemType>& medal) {
  const InventoryItemType& itemType = *medal;
  if (!itemType.FactionReputationMedal) return;
  std::optional<FactionTitle> titleBeforeApplyMedal;
  {
    auto guard = _modelService->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const auto* factions = model.HasUser() ? model.User().Factions() : nullptr;
    const auto faction = factions ? factions->One(itemType.FactionReputationMedal->Faction)
                                  : std::shared_ptr<const ISpFactionWrapperReadonly>();
    // Remembered before the command is issued; afterwards the old title could no longer be read
    // from the model.
    if (faction) titleBeforeApplyMedal = faction->Title();
  }
  const int32_t typeId = static_cast<int32_t>(itemType.Id);
  auto cmd = std::make_shared<ApplyItemCmd>(location->ContainerId(), location->StorageId(),
                                            location->Index(), 1);
  cmd->SetPlayerPlace(location->PlayerPlace());
  const auto weak = WeakFrom(this);
  cmd->IfStarting([weak, typeId] {
    if (const auto self = AliveAndEnabled(weak)) self->_sound->PostEventInventoryItems(typeId);
  });
  // Without the faction's record there is no title to compare, and so no reward to claim.
  if (titleBeforeApplyMedal) {
    cmd->IfOk([weak, medal, before = *titleBeforeApplyMedal] {
      if (const auto self = AliveAndEnabled(weak)) {
        self->TryShowReputationRewardPopup(*medal, before);
      }
    });
  }
  HoldButtonsUntilFinished(*cmd);
  cmd->Execute();
}

// Claims and shows the reward for a title reached through a medal. Notifications are paused from
// the start of the claim until the popup closes; an error or a vanished screen resumes them
// earlier. The item must carry medal data, which UseReputationMedal has checked.
void BaseInventoryViewModel::TryShowReputationRewardPopup(const InventoryItemType& itemType,
                                                          FactionTitle titleBeforeApplyMedal) {
  const FactionType factionType = itemType.FactionReputationMedal->Faction;
  std::shared_ptr<const FactionReputationReward> reward;
  {
    auto guard = _modelService->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const auto* factions = model.HasUser() ? model.User().Factions() : nullptr;
    const auto faction = factions ? factions->One(factionType) : nullptr;
    // An unchanged title means the medal only added reputation within the same step, so there is
    // no reward.
    if (!faction || faction->Title() == titleBeforeApplyMedal) return;
    reward = faction->Meta().Reward(faction->Reputation());
  }
  // No step reached: nothing to claim, and nothing paused.
  if (!reward) return;
  auto cmd =
      std::make_shared<ClaimFactionProgressReward>(factionType, reward->Title, StarsToClaimReward);
  // Captured as its own shared pointer, so notifications can be resumed even after the view model
  // is destroyed; reaching the service through the weak pointer would then leave them paused.
  const std::shared_ptr<IGameNotificationService> notifications = _gameNotification.Get();
  cmd->IfStarting([notifications] { notifications->PauseEnqueue(); });
  cmd->IfError([notifications] { notifications->ResumeEnqueue(); });
  // The reward is copied into the callback, as it runs later and outside the guard under which the
  // reward was read.
  cmd->IfOk([weak = WeakFrom(this), notifications, step = *reward](auto& done) {
    // The pause is undone on every road, also when the screen has gone.
    if (!AliveAndEnabled(weak)) {
      notifications->ResumeEnqueue();
      return;
    }
    const auto& output = done.Output();
    std::vector<std::shared_ptr<ClaimFactionProgressRewardOut::Item>> items;
    // A missing item list leaves the vector empty and the popup still opens, so the resume tied to
    // its closing is still reached.
    if (output && output->Value.Value.Items) items = *output->Value.Value.Items;
    auto popup = std::make_shared<FactionReputationRewardPopupNavigation>(std::move(items), step);
    popup->IfClose([notifications](FactionReputationRewardPopupNavigation&) {
      notifications->ResumeEnqueue();
    });
    popup->Open();
  });
  cmd->Execute();
}

// Moves part of the stack into the first free carried slot. The target is fixed while the guard is
// held, and the popup or the move receives it as plain ids.
void BaseInventoryViewModel::OnDivideClick() {
  if (_buttonCommandRunning || !_selectedItem || !_selectedItem->Selected()) return;
  const auto location = _selectedItem->Location();
  if (!location) return;
  std::function<void()> act;
  {
    auto guard = _modelService->Read();
    const IGameplayModelReadonly& model = *guard.Model();
    const auto* inventory = PlayersContainer(model);
    if (!inventory) return;
    const auto [freeStorage, freeIndex] = FreeCarriedSlot(*inventory);
    // Both parts must be present; with no free carried slot the click does nothing.
    if (!freeStorage || !freeIndex) return;
    const auto located = Locate(model, *location);
    if (!located.Item) {
      _selectedItem->SetSelected(false);
      if (const auto panel = BaseInventory.lock()) panel->SetDevideState(false);
      return;
    }
    const int32_t count = located.Item->Count();
    const int32_t containerId = inventory->Id();
    const int32_t storageId = freeStorage->Id();
    const int32_t index = *freeIndex;
    // From 3 up there is more than one way to split, so the popup asks for the amount. A stack of
    // 2 can only become 1 and 1, so it is moved directly: 2 / 2 = 1.
    if (count >= 3) {
      act = [location, containerId, storageId, index] {
        auto popup = std::make_shared<SplitItemPopupNavigation>();
        popup->ContainerId = location->ContainerId();
        popup->StorageId = location->StorageId();
        popup->Index = location->Index();
        popup->FreeContainerId = containerId;
        popup->FreeStorageId = storageId;
        popup->FreeIndex = index;
        popup->Open();
      };
    } else {
      act = [self = WeakFrom(this).lock(), location, containerId, storageId, index, count] {
        auto cmd = std::make_shared<MoveItemCmd>();
        cmd->From(location->ContainerId(), location->StorageId(), location->Index())
            .To(containerId, storageId, index)
            .Count(count / 2);
        self->HoldButtonsUntilFinished(*cmd);
        cmd->Execute();
      };
    }
  }
  act();
}

// Asks for confirmation and removes the stack only if the same item is still in the slot when the
// player agrees.
void BaseInventoryViewModel::OnDeleteClick() {
  if (_buttonCommandRunning || !_selectedItem) return;
  const auto location = _selectedItem->Location();
  if (!location) return;
  // The stack confirmed is the one shown now: its slot and its item's id.
  const int32_t containerId = location->ContainerId();
  const int32_t storageId = location->StorageId();
  const int32_t index = location->Index();
  std::optional<int32_t> itemId;
  {
    auto guard = _modelService->ReadOrUseCurrent();
    const auto located = Locate(*guard.Model(), *location);
    // Stays empty if the slot holds nothing now; the popup still opens, but confirming it then
    // removes nothing.
    if (located.Item) itemId = located.Item->Id;
  }
  auto popup = std::make_shared<AlertPopupNavigation>();
  popup->Buttons = DialogButton::Yes | DialogButton::Cancel;
  popup->Title = _localization->Localize(InventoryDeletePopupHeaderKey);
  popup->Description = _localization->Localize(InventoryDeletePopupMessageKey, {});
  popup->FirstButtonText = _localization->Localize(InventoryDeletePopupDeleteButtonKey);
  popup->SecondButtonText = _localization->Localize(InventoryDeletePopupCancelButtonKey);
  popup->IsCancellable = true;
  // Captures ids and not the location, so the check concerns the slot that was shown even if the
  // selection changes while the popup is open.
  popup->When(DialogButton::Yes, [weak = WeakFrom(this), containerId, storageId, index, itemId] {
    const auto self = weak.lock();
    if (!self) return;
    bool same = false;
    {
      auto guard = self->_modelService->ReadOrUseCurrent();
      ItemLocationParams at;
      at.SetContainerId(containerId).SetStorageId(storageId).SetIndex(index);
      const auto located = Locate(*guard.Model(), at);
      // If item 7 was shown and item 9 lies in the slot by now, the ids differ and nothing is
      // removed.
      same = located.Item && itemId && located.Item->Id == *itemId;
    }
    if (same) {
      auto cmd = std::make_shared<RemoveItemCmd>(containerId, storageId, index);
      self->HoldButtonsUntilFinished(*cmd);
      cmd->Execute();
    }
    // Done whether or not the item was removed, so the buttons do not keep the state of the
    // confirmed stack.
    if (const auto panel = self->BaseInventory.lock()) panel->ResetButtonState();
  });
  popup->Open();
}

}  // namespace game
