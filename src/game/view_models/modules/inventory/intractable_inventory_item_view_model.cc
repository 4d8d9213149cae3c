/*
 * Runs one inventory cell: Set fills it from a location record, Refresh and RefreshOnNormalized
 * keep its crafting, expiry and limit marks current, and the click, highlight and drop handlers
 * pass the player's gestures to the location's behaviour or hook. Three memories save work:
 * _filled holds what the last fill was decided from, _shown the values its texts and marks were
 * written for, and _passItem the item found in the current refresh pass. CanMoveItem judges a
 * drop, and OnDrop asks it before it hands the move to the behaviour or sends the command itself.
 */
#include "game/view_models/modules/inventory/intractable_inventory_item_view_model.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/format.h"
#include "core/view_models/pass_cache.h"
#include "core/view_models/refreshable_view_model_queue.h"
#include "game/models/common/localized_text.h"
#include "game/models/gameplay/ids/inventory/storage_type_id.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/modules/inventory/commands/move_item_cmd.h"
#include "game/models/gameplay/modules/inventory/composite_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_slots_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/modules/raids/static_raids_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/inventory/active_equipment_storages.h"
#include "game/view_models/modules/inventory/carried_storages.h"
#include "game/view_models/modules/inventory/slot_type_lookup.h"
#include "logging/log_manager.h"

namespace game {
namespace {

// Whether `item` is a backpack worn in one of its own equipment slots: the slot type at `index`
// of `storage` is in its type's slot list.
bool IsWornBackpack(const InventoryItemType* itemType,
                    const InventoryStorageWrapperReadonly& storage, int32_t index) {
  if (!itemType || !itemType->EquipmentInfo || !itemType->EquipmentInfo->IsBackpack()) {
    return false;
  }
  // A backpack carried in a slot type outside its list is ordinary cargo and gets false, so the
  // emptiness rules of CanMoveItem do not apply to it.
  const auto slotType = SlotTypeIfAny(storage.Type(), index);
  return slotType && itemType->EquipmentInfo->IsAppropriateFor(*slotType);
}

logging::ILog& SlotCellLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("IntractableInventoryItemViewModel");
  return log;
}

// The localised text of a static text key; empty without one.
std::string ItemText(core::ILocalization& localization, const LocalizedText* text) {
  const auto key = LocalizedText::ToText(text);
  return key ? localization.Localize(*key) : std::string();
}

// The construction seconds of the first recipe of the product, 0 without one. The product's first
// recipe is looked up once per static data set.
double FirstRecipeSeconds(const std::shared_ptr<const StaticData>& statics,
                          InventoryItemTypeId product) {
  // Both statics are shared by every cell and have no lock, so this relies on calls from one
  // thread. The weak pointer lets a replaced data set be freed while its index is still here.
  static std::weak_ptr<const StaticData> indexedFor;
  static std::unordered_map<int32_t, double> seconds;
  if (!statics || !statics->Crafting || !statics->Crafting->Recipes) return 0;
  // Two pointers share an owner when neither orders before the other. A difference in either
  // direction means another data set, and the index is rebuilt.
  if (indexedFor.owner_before(statics) || statics.owner_before(indexedFor) ||
      indexedFor.expired()) {
    seconds.clear();
    for (const auto& recipe : *statics->Crafting->Recipes) {
      // try_emplace keeps the entry already there: recipes of 30 and then 50 seconds for one
      // product leave 30.
      if (recipe) seconds.try_emplace(recipe->ProductId, recipe->ConstructionSeconds);
    }
    indexedFor = statics;
  }
  const auto found = seconds.find(static_cast<int32_t>(product));
  return found == seconds.end() ? 0 : found->second;
}

}  // namespace

// Fills the cell in layers: the availability is worked out again for a changed slot, the texts and
// marks when _shown differs, and the comparison with worn items at each fill that gets that far. A
// null value, a missing storage and an empty slot return early with the icon at -1 and the
// selection off.
void IntractableInventoryItemViewModel::Set(const core::GuardRef<IGameplayModelReadonly>& guard,
                                            const std::shared_ptr<InventoryParams>& value) {
  // The same record again (a panel re-setting every cell): what the slot, its storage and the
  // static data decide is read again only when the item or the data changed.
  const bool sameRecord = value && value == _itemLocation;
  Base::Set(guard, value);
  if (!value) {
    // A reused row left without a slot shows no item, as an emptied slot does.
    _filled.reset();
    // The same value that GetAvaliabilityType answers without a storage.
    AvaliableType.Set(1);
    IsEmpty.Set(true);
    ItemTypeId->Set(-1);
    SetSelected(false);
    return;
  }
  const IGameplayModelReadonly& model = *guard.Model();
  const auto storage = value->Storage(model);
  const auto item = storage ? storage->Items().OneAt(value->Index()) : nullptr;
  // Leaves the item for a refresh in the same pass, where LocatedItem can answer without searching
  // the storage again. The note is keyed by _itemLocation, so it comes after Base::Set.
  NoteLocatedItem(model, item);
  const auto statics = _staticData->Data();
  // _filled holds the data set weakly, so a set with another owner and one already freed both
  // count as changed.
  const bool sameStatics = _filled && !_filled->statics.owner_before(statics) &&
                           !statics.owner_before(_filled->statics) && !_filled->statics.expired();
  // sameStatics has to be tested before _filled is dereferenced, because it implies that _filled
  // is set.
  const bool sameSlot =
      sameRecord && sameStatics && storage && storage->Type().Id == _filled->storageType;
  if (!sameSlot) AvaliableType.Set(GetAvaliabilityType(storage.get()));
  // The pointer alone is not enough: the same item object with a changed TypeId needs its type
  // looked up again.
  const bool sameItem = sameSlot && item && item == _filled->item && _filled->type &&
                        item->TypeId == _filled->type->Id;
  const auto type = sameItem                                ? _filled->type
                    : item && statics && statics->Inventory ? statics->Inventory->Item(item->TypeId)
                                                            : nullptr;
  if (!item || !type) {
    if (storage) {
      // The empty slot remembers its data set and storage type, so a later fill under the same
      // record skips the availability check. The null item keeps sameItem false, so whatever
      // arrives is read in full.
      _filled = Filled{statics, storage->Type().Id, nullptr, nullptr};
    } else {
      _filled.reset();
    }
    // An empty slot keeps what it showed last but the icon and the selection.
    IsEmpty.Set(true);
    ItemTypeId->Set(-1);
    SetSelected(false);
    return;
  }
  int32_t ownerId = -1;
  std::shared_ptr<SceneObject> owner;
  if (sameItem && _shown) {
    // For an unchanged item the scene is not searched and owner stays null; the id comes from what
    // was shown last.
    ownerId = _shown->ownerId;
  } else {
    const auto* scenes = model.HasUser() ? model.User().Scenes() : nullptr;
    const auto* scene = scenes ? scenes->Current() : nullptr;
    owner = scene ? scene->Object(value->ContainerId(), value->StorageId()) : nullptr;
    ownerId = owner ? owner->Id : -1;
  }
  // Zero stands for an item that does not stack. With a MaxStackSize of 1 the cell gets 0, while 5
  // items with a maximum of 20 give 5 and a single one of them gives 1.
  const int32_t count =
      item->StorableInfo && type->StorableInfo && type->StorableInfo->MaxStackSize >= 2
          ? item->Count()
          : 0;
  const std::optional<int32_t> durability =
      item->EquipmentInfo ? item->EquipmentInfo->Durability : std::nullopt;
  const ShownItem read{item->Id, static_cast<int32_t>(type->Id), count, durability, ownerId};
  IsEmpty.Set(false);
  if (!sameItem || ItemTypeId->TypeId.Value() != static_cast<int32_t>(type->Id)) {
    ItemTypeId->Set(static_cast<int32_t>(type->Id));
  }
  Count.Set(count);
  // The marks and texts only when what they show of the item changed.
  if (_shown != read) {
    ParametersState->Set(type);
    Durability->Set(*item);
    auto tooltip = GetTooltipDescription(owner.get(), *type, durability);
    // GetTooltipDescription writes -1 for a null owner. When only the durability or count of the
    // same item changed, the owner was not looked up, so the known id is put back here.
    tooltip.OwnerSceneObjectId = ownerId;
    TooltipDescription.Set(std::move(tooltip));
    _shown = read;
  }
  // Recorded ahead of the return for equipment slots, so that the next fill of a worn item can
  // also reuse its type and owner.
  _filled = Filled{statics, storage->Type().Id, item, type};
  _markRequired = value->MarkRequired;
  if (IsEquipmentSlot(storage->Type(), *type, value->Index())) return;
  // The mark follows what the hero wears: read at every fill.
  IsBetter.Set(IsBetterThanWorn(*guard.Model(), statics, type));
}

void IntractableInventoryItemViewModel::OnClick(bool isSelected) {
  if (!_itemLocation) return;
  const auto behaviour = _itemLocation->MovingBehaviour();
  if (!behaviour) return;
  // A selected cell stays selected: the screen deselects through Selected.
  if (!IsSelected.Value()) IsSelected.Set(isSelected);
  const auto self = std::static_pointer_cast<IntractableInventoryItemViewModel>(shared_from_this());
  behaviour->OnItemSelected(isSelected ? self : nullptr);
  // IsSelected is read again because the behaviour may have changed it during the call above. The
  // mark and the sound follow that outcome and not the argument.
  if (_markRequired) _markRequired(IsSelected.Value() ? self : nullptr);
  if (IsSelected.Value()) _sound->PostEvent(SoundEventId::ItemSelect, std::nullopt);
}

void IntractableInventoryItemViewModel::OnHiglight(bool isNeedHiglight) {
  if (!_itemLocation) return;
  const auto& hook = _itemLocation->SetHighlitedSlots();
  if (!hook) return;
  // Ending the highlight needs nothing from the model, so the hook is cleared before a guard is
  // taken.
  if (!isNeedHiglight) {
    hook(nullptr);
    return;
  }
  bool holdsItem = false;
  {
    // The block ends the read before the hook runs, so the screen's code is not called under this
    // guard.
    auto guard = _modelService->ReadOrUseCurrent();
    const auto storage = _itemLocation->Storage(*guard.Model());
    holdsItem = storage && storage->Items().OneAt(_itemLocation->Index()) != nullptr;
  }
  // The screens' hooks expect the dragged cell to hold an item; without one they clear.
  const auto self = std::static_pointer_cast<IntractableInventoryItemViewModel>(shared_from_this());
  hook(holdsItem ? self : nullptr);
}

void IntractableInventoryItemViewModel::SetHighlited(core::GuardRef<IGameplayModelReadonly> guard,
                                                     const std::vector<SlotTypeId>& slotTypeIds) {
  const auto storage = _itemLocation ? _itemLocation->Storage(*guard.Model()) : nullptr;
  const auto slotType =
      storage ? SlotTypeIfAny(storage->Type(), _itemLocation->Index()) : std::nullopt;
  // A cell without a location, a storage or a slot type at its index goes dark, whatever the list
  // holds.
  IsHiglight.Set(slotType &&
                 std::find(slotTypeIds.begin(), slotTypeIds.end(), *slotType) != slotTypeIds.end());
}

// Judges the move as a possible swap: the source item has to be valid for this slot, and an item
// lying here has to be valid for the source slot. A worn backpack on either side may leave its
// slot only while its own storage is empty. The crafting case returns true ahead of the slot
// validation, but after the backpack checks.
bool IntractableInventoryItemViewModel::CanMoveItem(const std::shared_ptr<IItemLocation>& from) {
  if (!from || !_itemLocation) return false;
  auto guard = _modelService->ReadOrUseCurrent();
  const IGameplayModelReadonly& model = *guard.Model();
  const IStaticDataService& statics = *_staticData;

  const auto sourceStorage = from->Storage(model);
  const auto sourceItem = sourceStorage ? sourceStorage->Items().OneAt(from->Index()) : nullptr;
  if (!sourceItem) return false;
  const auto sourceType = sourceItem->Type(statics);

  const auto* targetInventory = _itemLocation->Inventory(model);
  const auto targetStorage = _itemLocation->Storage(model);
  if (!targetInventory || !targetStorage) return false;
  const int32_t index = _itemLocation->Index();
  // A padding cell or an index beyond the storage: no slot to check, nothing moves.
  if (!SlotTypeIfAny(targetStorage->Type(), index)) return false;
  const auto targetItem = targetStorage->Items().OneAt(index);
  const auto targetType = targetItem ? targetItem->Type(statics) : nullptr;

  if (IsWornBackpack(sourceType.get(), *sourceStorage, from->Index())) {
    const auto* sourceInventory = from->Inventory(model);
    const auto own = sourceInventory ? sourceInventory->Storage(sourceItem.get()) : nullptr;
    if (own) {
      // Refused even for an empty backpack, which the emptiness check below would let through: a
      // bag cannot lie inside itself.
      if (_itemLocation->ContainerId() == from->ContainerId() && targetStorage->Id() == own->Id()) {
        return false;
      }
      if (!own->IsEmpty()) return false;
    }
  }
  // The mirrored case: a swap would take off the backpack worn in this slot, so it has to be empty
  // as well.
  if (targetItem && IsWornBackpack(targetType.get(), *targetStorage, index)) {
    const auto own = targetInventory->Storage(targetItem.get());
    if (own && !own->IsEmpty()) return false;
  }
  // An item from a crafting slot may join one of its own type without slot validation. As a swap
  // it would also require that the target item be valid for the crafting slot. A source index
  // without a slot type compares unequal to Crafting.
  if (SlotTypeIfAny(sourceStorage->Type(), from->Index()) == SlotTypeId::Crafting && targetItem &&
      targetItem->TypeId == sourceItem->TypeId) {
    return true;
  }
  // A result from Validate that tests true is a refusal, so the move goes on when there is none.
  if (targetStorage->Slots().Validate(sourceItem->TypeId, index)) return false;
  return !targetItem || !sourceStorage->Slots().Validate(targetItem->TypeId, from->Index());
}

void IntractableInventoryItemViewModel::OnDrop(std::shared_ptr<IItemLocation> from) {
  if (!from || !CanMoveItem(from)) return;
  // With a behaviour the screen carries out the move, sounds included, and this cell sends no
  // command of its own.
  if (const auto behaviour = _itemLocation->MovingBehaviour()) {
    behaviour->MoveItemTo(from, _itemLocation);
    return;
  }
  std::optional<SoundEventId> sound;
  {
    // The guard covers the choice of the sound and is released before the command executes.
    auto guard = _modelService->ReadOrUseCurrent();
    sound = MoveSound(*guard.Model(), *from);
  }
  auto cmd = std::make_shared<MoveItemCmd>();
  cmd->From(from->ContainerId(), from->StorageId(), from->Index())
      .To(ContainerId.Value(), StorageId.Value(), Index.Value());
  if (_itemLocation->PlayerPlace()) cmd->SetPlayerPlace(_itemLocation->PlayerPlace());
  if (sound) {
    // The callback captures the service and the event but not the cell, so it does not depend on
    // the cell being there when the command succeeds.
    cmd->IfOk([sounds = _sound.Get(), event = *sound] { sounds->PostEvent(event, std::nullopt); });
  }
  cmd->Execute();
}

// The source is asked first, so an item taken out of equipment, or moved from one equipment slot
// to another, sounds like the slot it leaves. Otherwise an equipment target decides, and a move
// between two other storages gives no sound.
std::optional<SoundEventId> IntractableInventoryItemViewModel::MoveSound(
    const IGameplayModelReadonly& model, const IItemLocation& from) const {
  const auto source = from.Storage(model);
  const auto target = _itemLocation->Storage(model);
  if (source && source->Type().Id == StorageTypeId::Equipment) {
    const auto slotType = SlotTypeIfAny(source->Type(), from.Index());
    // An index without a slot type counts as Regular, for which the switch below answers None. The
    // result then holds None and is not empty.
    return GetSlotSoundEventId(slotType.value_or(SlotTypeId::Regular));
  }
  if (target && target->Type().Id == StorageTypeId::Equipment) {
    return GetSlotSoundEventId(static_cast<SlotTypeId>(_itemLocation->SlotTypeId()));
  }
  return std::nullopt;
}

SoundEventId IntractableInventoryItemViewModel::GetSlotSoundEventId(SlotTypeId slotType) {
  switch (slotType) {
    case SlotTypeId::Backpack:
      return SoundEventId::SlotEquippedBackpack;
    case SlotTypeId::Chest:
      return SoundEventId::SlotEquippedChest;
    case SlotTypeId::Legs:
      return SoundEventId::SlotEquippedLegs;
    case SlotTypeId::Head:
      return SoundEventId::SlotEquippedHead;
    case SlotTypeId::Gloves:
      return SoundEventId::SlotEquippedGloves;
    case SlotTypeId::Feet:
      return SoundEventId::SlotEquippedFeet;
    case SlotTypeId::Weapon:
      return SoundEventId::SlotEquippedWeapon;
    case SlotTypeId::Belt:
      return SoundEventId::SlotEquippedBelt;
    case SlotTypeId::TransportBackpack:
      return SoundEventId::SlotEquippedTransportBackpack;
    case SlotTypeId::Fuel:
      return SoundEventId::SlotEquippedFuel;
    // Slot types without a sound of their own, such as Regular and Crafting, end here.
    default:
      return SoundEventId::None;
  }
}

std::shared_ptr<InventoryItem> IntractableInventoryItemViewModel::LocatedItem(
    const IGameplayModelReadonly& model) const {
  if (!_itemLocation) return nullptr;
  const uint64_t pass = core::CurrentRefreshPass();
  // Pass 0 means that no refresh pass runs, and then the storage is searched. Within a pass the
  // note serves only while the model and the record match too, so a cell given another location
  // does not answer with its former item. A noted null is a full answer: the slot was empty.
  if (pass != 0 && _passItem.pass == pass && _passItem.model == &model &&
      _passItem.record == _itemLocation) {
    return _passItem.item;
  }
  const auto storage = _itemLocation->Storage(model);
  auto item = storage ? storage->Items().OneAt(_itemLocation->Index()) : nullptr;
  NoteLocatedItem(model, item);
  return item;
}

void IntractableInventoryItemViewModel::NoteLocatedItem(
    const IGameplayModelReadonly& model, const std::shared_ptr<InventoryItem>& item) const {
  const uint64_t pass = core::CurrentRefreshPass();
  if (pass == 0) {
    // Outside a pass the model may change between two calls, so no item is kept for the next one.
    _passItem = PassItem{};
    return;
  }
  _passItem = PassItem{pass, &model, _itemLocation, item};
}

std::shared_ptr<const InventoryItemType> IntractableInventoryItemViewModel::TypeOf(
    const std::shared_ptr<InventoryItem>& item) const {
  if (!item) return nullptr;
  // The type remembered by the last fill serves only for this very item with an unchanged type id,
  // and below only while the data set is the same. In other cases the item looks its type up.
  if (_filled && _filled->item == item && _filled->type && _filled->type->Id == item->TypeId) {
    const auto statics = _staticData->Data();
    if (!_filled->statics.owner_before(statics) && !statics.owner_before(_filled->statics) &&
        !_filled->statics.expired()) {
      return _filled->type;
    }
  }
  return item->Type(*_staticData);
}

int32_t IntractableInventoryItemViewModel::GetAvaliabilityType(
    const InventoryStorageWrapperReadonly* storage) const {
  if (!storage) return 1;
  if (storage->Type().Id == StorageTypeId::Equipment) return 0;
  const auto statics = _staticData->Data();
  const auto type =
      statics && statics->Inventory ? statics->Inventory->Storage(storage->Type().Id) : nullptr;
  // The last valid index is one below the size: with a size of 10, index 9 gives 0 and index 10
  // gives 1. An unknown storage type gives 1.
  return !type || Index.Value() >= type->Size() ? 1 : 0;
}

bool IntractableInventoryItemViewModel::IsEquipmentSlot(const InventoryStorageType& storageType,
                                                        const InventoryItemType& itemType,
                                                        int32_t index) {
  const auto slotType = SlotTypeIfAny(storageType, index);
  return itemType.EquipmentInfo && slotType && itemType.EquipmentInfo->IsAppropriateFor(*slotType);
}

bool IntractableInventoryItemViewModel::GetIsItemBetter(
    core::GuardRef<IGameplayModelReadonly> guard, int32_t itemTypeId) const {
  const auto statics = _staticData->Data();
  const auto itemA = statics && statics->Inventory
                         ? statics->Inventory->Item(static_cast<InventoryItemTypeId>(itemTypeId))
                         : nullptr;
  // An unknown type id arrives as a null type, for which the answer is false.
  return IsBetterThanWorn(*guard.Model(), statics, itemA);
}

// Looks through the slots the item fits in the active equipment storages. A free slot that is not
// a belt slot makes the item better at once; otherwise the worn types are collected and the
// behaviour compares them with it one by one. Food is left out on both sides.
bool IntractableInventoryItemViewModel::IsBetterThanWorn(
    const IGameplayModelReadonly& model, const std::shared_ptr<const StaticData>& statics,
    const std::shared_ptr<const InventoryItemType>& itemA) const {
  if (!statics || !statics->Inventory || !itemA || !itemA->EquipmentInfo ||
      !itemA->EquipmentInfo->Slots || itemA->FoodInfo) {
    return false;
  }
  const auto& slots = *itemA->EquipmentInfo->Slots;
  const auto fits = [&slots](SlotTypeId type) {
    return std::find(slots.begin(), slots.end(), static_cast<int32_t>(type)) != slots.end();
  };
  bool better = false;
  std::optional<std::vector<InventoryItemTypeId>> equipped;
  VisitActiveEquipmentStorages(model, [&](const InventoryStorageWrapperReadonly& storage) {
    std::vector<InventoryItemTypeId> worn;
    bool anyFitting = false;
    for (const auto& range : storage.Type().Slots) {
      if (!fits(range.Type)) continue;
      for (int64_t index = range.Start; index < range.End; ++index) {
        anyFitting = true;
        const auto item = storage.Items().OneAt(static_cast<int32_t>(index));
        if (!item) {
          // Belt slots have no say: a free one does not make the item better, and one in use adds
          // nothing to the comparison.
          if (range.Type != SlotTypeId::Belt) {
            better = true;
            return false;
          }
          continue;
        }
        if (range.Type != SlotTypeId::Belt) worn.push_back(item->TypeId);
      }
    }
    if (!anyFitting) return true;
    // A free slot of another kind has returned already, so an empty list means that the item fits
    // belt slots alone in this storage. Such an item counts as better.
    if (worn.empty()) {
      better = true;
      return false;
    }
    // A later storage with fitting slots replaces the list of an earlier one, so the comparison
    // below runs against the items of the last such storage visited.
    equipped = std::move(worn);
    return true;
  });
  if (better) return true;
  if (!equipped) return false;
  // Without a screen to ask, an item is not better (every screen sets a behaviour).
  const auto behaviour = _itemLocation ? _itemLocation->MovingBehaviour() : nullptr;
  if (!behaviour) return false;
  for (const auto typeId : *equipped) {
    const auto itemB = statics->Inventory->Item(typeId);
    if (!itemB || itemB->FoodInfo) continue;
    // One weaker worn item is enough. With the base behaviour, a weapon of attack 12 against worn
    // ones of 10 and 15 is better because of the 10. Equal values give no better item, so they
    // leave the mark off.
    if (behaviour->GetBetterItem(itemA, itemB) == itemA) return true;
  }
  return false;
}

void IntractableInventoryItemViewModel::Subscribe(
    GameplayRefreshableViewModelSubscriber& subscriber,
    core::GuardRef<IGameplayModelReadonly> guard) {
  // An id left from an earlier subscription would differ from WornBackpackId at each refresh once
  // the user or container is gone.
  _backpackId.reset();
  const IGameplayModelReadonly& model = *guard.Model();
  const auto* inventory = model.HasUser() ? model.User().Inventory() : nullptr;
  if (inventory) _backpackId = EnableOnCarriedStorages(subscriber, *inventory);
}

void IntractableInventoryItemViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const auto* inventory = model.HasUser() ? model.User().Inventory() : nullptr;
  // A backpack put on, swapped or taken off since the subscription: follow the one worn now.
  if (WornBackpackId(inventory) != _backpackId) MarkAsDirtyAndResubscribe();
  if (!_itemLocation) return;
  // The located item looked up once for the whole refresh.
  const auto item = LocatedItem(model);
  // The destructor clears both members on every way out of Refresh, an exception included, so the
  // item is not held longer than the refresh and IsNeedNormalized does not take it for a current
  // one later.
  struct ItemScope {
    std::shared_ptr<InventoryItem>& held;
    bool& refreshing;
    ~ItemScope() {
      held.reset();
      refreshing = false;
    }
  } scope{_refreshedItem, _refreshingItem};
  _refreshedItem = item;
  // The flag makes a null _refreshedItem count as an answer: for an empty slot IsNeedNormalized
  // then does not search again.
  _refreshingItem = true;
  const auto order = CraftingOrderOf(model, item.get());
  CraftInProgress.Set(order != nullptr);
  CurrentCraftTime.Set(order ? order->ProcessedSeconds : 0.0);
  // The normalized refresh stays on while an order exists or a chest still counts down, and goes
  // off when neither has a time to show.
  if (IsNeedNormalized(guard, order)) {
    Subscriber.EnableOnNormalized(guard);
  } else {
    Subscriber.DisableOnNormalized();
  }
  IsLimitReached.Set(LimitReachedFor(model, TypeOf(item).get()));
}

// Updates the times between full refreshes. When the order has gone, the progress mark goes off
// and CurrentCraftTime keeps its last value. A new order is not marked here; that, like switching
// this refresh on or off, is left to Refresh.
void IntractableInventoryItemViewModel::RefreshOnNormalized(
    core::GuardRef<IGameplayModelReadonly> guard) {
  const auto order = GetCraftingOrder(guard);
  if (order) {
    CurrentCraftTime.Set(order->ProcessedSeconds);
  } else {
    CraftInProgress.Set(false);
  }
  RefreshExpiredTime(LocatedItem(*guard.Model()).get());
}

bool IntractableInventoryItemViewModel::IsNeedNormalized(
    core::GuardRef<IGameplayModelReadonly> guard,
    const std::shared_ptr<const CraftingOrder>& order) {
  const auto item = _refreshingItem ? _refreshedItem : LocatedItem(*guard.Model());
  // Runs before the order is looked at, because it also writes ExpireTime and IsExpired. Skipping
  // it for an item with an order would leave both out of date.
  const std::string left = RefreshExpiredTime(item.get());
  return order != nullptr || !left.empty();
}

std::shared_ptr<const CraftingOrder> IntractableInventoryItemViewModel::GetCraftingOrder(
    core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  return CraftingOrderOf(model, LocatedItem(model).get());
}

std::shared_ptr<const CraftingOrder> IntractableInventoryItemViewModel::CraftingOrderOf(
    const IGameplayModelReadonly& model, const InventoryItem* item) {
  if (!item) return nullptr;
  // Written before the reservations are examined, so an item without an order also gets the time
  // of its recipe. An empty slot has returned already and keeps the former value.
  MaxCraftTime.Set(FirstRecipeSeconds(_staticData->Data(), item->TypeId));
  if (!item->CraftingInfo || !item->CraftingInfo->Reservations) return nullptr;
  const auto* crafting = model.HasUser() ? model.User().Crafting() : nullptr;
  if (!crafting) return nullptr;
  std::shared_ptr<const CraftingOrder> most;
  for (const auto& reservation : *item->CraftingInfo->Reservations) {
    if (!reservation) continue;
    auto order = crafting->Order(reservation->OrderId);
    // The order that has progressed furthest wins, and the first of equals stays: with 12, 40 and
    // 40 seconds it is the second one. Reservations whose order is not found are passed over.
    if (order && (!most || order->ProcessedSeconds > most->ProcessedSeconds)) most = order;
  }
  return most;
}

std::string IntractableInventoryItemViewModel::GetExpiredTime(const InventoryItem* item) const {
  if (!item || !item->PvpChest) return std::string();
  // One reading of the clock serves both the check and the subtraction, so the time left belongs
  // to the moment at which the chest was found unexpired.
  const base::DateTime now = _time->UtcNow();
  if (item->PvpChest->IsExpired(now)) return std::string();
  const double seconds = (item->PvpChest->WillExpireAt - now).TotalSeconds();
  return _localization->LocalizeTime(seconds, core::DateFormatSize::Three, /*appendZero=*/true);
}

std::string IntractableInventoryItemViewModel::RefreshExpiredTime(const InventoryItem* item) {
  std::string left = GetExpiredTime(item);
  ExpireTime.Set(left);
  // An empty text has two causes, an item without PvpChest and a chest whose time is up. The test
  // of PvpChest keeps the mark off for the first.
  IsExpired.Set(item && item->PvpChest && left.empty());
  return left;
}

bool IntractableInventoryItemViewModel::GetIsLimitReached(
    core::GuardRef<IGameplayModelReadonly> guard, const InventoryItem* item) const {
  if (!item) return false;
  return LimitReachedFor(*guard.Model(), item->Type(*_staticData).get());
}

bool IntractableInventoryItemViewModel::LimitReachedFor(const IGameplayModelReadonly& model,
                                                        const InventoryItemType* type) const {
  // Only chest cells get the mark, so for other items nothing is counted.
  if (!type || !type->IsPvpChest()) return false;
  const auto* inventory = model.HasUser() ? model.User().Inventory() : nullptr;
  const auto carried = inventory ? inventory->PocketsWithBackpack() : nullptr;
  const auto statics = _staticData->Data();
  if (!carried || !statics || !statics->Raids) return false;
  // Counted once a refresh pass for every chest cell: the model stands still in a pass.
  thread_local core::PassCache<const IGameplayModelReadonly*, int32_t> counted;
  const int32_t chests = counted.Get(&model, [&] {
    int32_t count = 0;
    for (const auto& [from, held] : carried->Items().All()) {
      const auto heldType = held ? held->Type(*_staticData) : nullptr;
      // Each slot that holds a chest counts once, whatever count its item has.
      if (heldType && heldType->IsPvpChest()) ++count;
    }
    return count;
  });
  // Reaching the limit is enough: with a limit of 3, two carried chests give false and three give
  // true.
  return chests >= statics->Raids->PlayerChestsLimit;
}

DescriptionTooltipData IntractableInventoryItemViewModel::GetTooltipDescription(
    const SceneObject* owner, const InventoryItemType& itemType,
    std::optional<int32_t> durability) const {
  DescriptionTooltipData data;
  data.OwnerSceneObjectId = owner ? owner->Id : -1;
  data.InventoryItemTypeId = static_cast<int32_t>(itemType.Id);
  data.CompareWithEquipment = true;
  data.Header = ItemText(*_localization, itemType.Name.get());
  data.Durability = durability;
  const auto lines = GetParametersData(itemType);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) data.Description += "\n";
    data.Description += lines[i];
  }
  return data;
}

std::vector<std::string> IntractableInventoryItemViewModel::GetParametersData(
    const InventoryItemType& itemType) const {
  // The description comes first and stays in the list even when its text is empty; the tooltip of
  // a backpack then starts with an empty line above its size.
  std::vector<std::string> lines{ItemText(*_localization, itemType.Description.get())};
  const auto* equipment = itemType.EquipmentInfo.get();
  if (equipment && equipment->BackpackInfo) {
    const auto statics = _staticData->Data();
    const auto bag = statics && statics->Inventory
                         ? statics->Inventory->Storage(equipment->BackpackInfo->StorageTypeId)
                         : nullptr;
    // A storage type that is not in the static data shows a size of 0.
    lines.push_back(_localization->LocalizeFormat(StorableInfoKey, bag ? bag->Size() : 0));
  }
  return lines;
}

void IntractableInventoryItemViewModel::PrintCurrentItem() const {
  // The type comes from the icon shown, while the item is read from the model at the cell's
  // address. After a change of the storage the two may differ until the next fill.
  const int32_t typeId = ItemTypeId->TypeId.Value();
  const auto statics = _staticData->Data();
  const auto type = statics && statics->Inventory
                        ? statics->Inventory->Item(static_cast<InventoryItemTypeId>(typeId))
                        : nullptr;
  if (!type) return;
  auto guard = _modelService->ReadOrUseCurrent();
  const IGameplayModelReadonly& model = *guard.Model();
  const auto* inventories = model.HasUser() ? model.User().Inventories() : nullptr;
  const auto* container = inventories ? inventories->One(ContainerId.Value()) : nullptr;
  const auto storage = container ? container->Storage(StorageId.Value()) : nullptr;
  const auto item = storage ? storage->Items().OneAt(Index.Value()) : nullptr;
  std::string line = base::Format("[ InventoryItem: {0} ", typeId);
  const auto percent = [](double value, double maximum) {
    // The division is made in double and the cast drops the fraction: 2 of 3 prints 66.
    return static_cast<int64_t>(value / maximum * 100);
  };
  if (item && item->EquipmentInfo && item->EquipmentInfo->Durability && type->EquipmentInfo &&
      type->EquipmentInfo->MaxDurability) {
    const int32_t value = *item->EquipmentInfo->Durability;
    const int32_t maximum = *type->EquipmentInfo->MaxDurability;
    // A maximum of 0 prints 0 percent, because the quotient could not be converted to an integer.
    line += base::Format("| Durability: {0}/{1} ({2}%) ", value, maximum,
                         maximum != 0 ? percent(value, maximum) : 0);
  }
  if (item && item->ToolboxInfo && type->ToolboxInfo) {
    const auto value = item->ToolboxInfo->Power;
    const auto maximum = type->ToolboxInfo->Power;
    line += base::Format("| Toolbox Power: {0}/{1} ({2}%) ", value, maximum,
                         maximum != 0 ? percent(value, maximum) : 0);
  }
  line += "]";
  SlotCellLog().Info(line);
}

// The item and its texts stay; the highlight and the selection go, so that a cell enabled again
// does not come back lit or selected.
void IntractableInventoryItemViewModel::OnDisabled() {
  Base::OnDisabled();
  IsHiglight.Set(false);
  SetSelected(false);
}

}  // namespace game
