/*
 * Turns taps, drops and the divide button on the horse screen into inventory commands. Each
 * handler resolves its cells to storages and items under a model guard, decides there, and carries
 * ids, a command or a closure out of the guarded block; commands, popups and notifications start
 * only after that block has ended. The horse is looked up again from the stored transport id for
 * each gesture, so Set has to come first: without an id there is no horse to act on. Two flags
 * hold back a second equip or divide until the finish callback of the running command resets them.
 */
#include "game/view_models/modules/transports/horse_view_model.h"

#include <functional>
#include <utility>

#include "game/models/common/sound_event_id.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/inventory/commands/move_item_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/put_item_cmd.h"
#include "game/models/gameplay/modules/inventory/composite_slots_wrapper.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_slots_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper_readonly.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper_readonly.h"
#include "game/models/gameplay/modules/transports/static_transport_data.h"
#include "game/models/gameplay/modules/transports/transport.h"
#include "game/models/gameplay/modules/transports/transport_type.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/inventory/slot_type_lookup.h"
#include "game/view_models/modules/notifications/game/simple_game_notification.h"
#include "game/view_models/modules/popups/navigation/split_item_popup_navigation.h"

namespace game {
namespace {

// HasUser is asked before User(), so a model without a user gives null. The user's inventory may
// be null as well, and one null test at the caller covers both cases.
const IInventoryWrapperReadonly* HeroInventory(const IGameplayModelReadonly& model) {
  return model.HasUser() ? model.User().Inventory() : nullptr;
}

// Both ids have to match: storage 3 of one inventory and storage 3 of another are different
// storages.
bool SameStorage(const InventoryStorageWrapperReadonly& a,
                 const InventoryStorageWrapperReadonly& b) {
  return a.Id() == b.Id() && a.InventoryId() == b.InventoryId();
}

}  // namespace

const std::vector<int32_t>& HorseViewModel::HorseTabIds() {
  static const std::vector<int32_t> ids{0, 1};
  return ids;
}

void HorseViewModel::Set(std::shared_ptr<SceneObjectPlace> playerPlace,
                         std::optional<int32_t> transportId,
                         const std::shared_ptr<IInventory>& inventory) {
  // The parameter is moved from here, so the calls below pass the member.
  _playerPlace = std::move(playerPlace);
  _transportId = transportId;
  BaseInventory = inventory;
  // shared_from_this needs a screen that a shared_ptr already owns, so Set cannot be called from a
  // constructor. Both panels get this same object as the receiver of their cells' gestures.
  const auto self = std::static_pointer_cast<HorseViewModel>(shared_from_this());
  if (inventory) inventory->Set(_playerPlace, self);
  EquipmentInfo->Set(_playerPlace, self);
  MarkAsDirty();
}

// The fuel panel is handed the transport id on each refresh. Without an id it is not touched and
// keeps what it was last given.
void HorseViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  BaseInventoryViewModel::Refresh(guard);
  if (!_transportId) return;
  const auto self = std::static_pointer_cast<HorseViewModel>(shared_from_this());
  Fuel->Set(guard, _playerPlace, self, *_transportId);
}

void HorseViewModel::OnDisabled() {
  BaseInventoryViewModel::OnDisabled();
  // The tab also decides where a double tap sends a hero item, so going back to 0 makes the next
  // showing start with equipping.
  Tabs->SetSelectedTabIndex(0);
}

// The result is filled only when both the container and the transport are found, so a non-null
// Storage implies a non-null Container and Horse; callers test Storage alone and then use all
// three. Storage can still be null beside a known horse. Container is a raw pointer into the
// model, so use the result only while the guard behind `model` is held.
HorseViewModel::HorseStorage HorseViewModel::HorseStorageOf(
    const IGameplayModelReadonly& model) const {
  HorseStorage horse;
  if (!_transportId || !model.HasUser()) return horse;
  const ISpTransportsWrapperReadonly* transports = model.User().Transports();
  const auto* container = transports ? transports->Inventory() : nullptr;
  auto transport = transports ? transports->One(*_transportId) : nullptr;
  if (!container || !transport) return horse;
  horse.Container = container;
  horse.Storage = container->Storage(transport->StorageId);
  // Moved last, because the line above still reads the transport's StorageId.
  horse.Horse = std::move(transport);
  return horse;
}

// Empty slots and items without a content storage are skipped, so an index in the result is not a
// bag position. With a range of Start 2 and End 4 the loop reads slots 2 and 3; if only slot 3
// holds a bag, the list has one entry.
std::vector<std::shared_ptr<const InventoryStorageWrapperReadonly>> HorseViewModel::HorseBags(
    const HorseStorage& horse) {
  std::vector<std::shared_ptr<const InventoryStorageWrapperReadonly>> bags;
  if (!horse.Storage) return bags;
  const SlotRange* range = FirstRangeOf(horse.Storage->Type(), SlotTypeId::TransportBackpack);
  if (!range) return bags;
  for (int32_t slot = range->Start; slot < range->End; ++slot) {
    const auto bag = horse.Storage->Items().OneAt(slot);
    if (auto content = bag ? horse.Container->Storage(bag.get()) : nullptr) {
      bags.push_back(std::move(content));
    }
  }
  return bags;
}

// A missing link on the way (static data, transport type, activity info) gives false, and the item
// is then treated by the ordinary slot rules. The ingredients are keyed by plain integers, hence
// the cast.
bool HorseViewModel::IsFuelOf(const Transport& transport, InventoryItemTypeId typeId) const {
  const auto data = _staticData->Data();
  const auto type = data && data->Transport ? data->Transport->Type(transport.TypeId) : nullptr;
  return type && type->ActivityInfo &&
         type->ActivityInfo->ChargeIngredients.ContainsKey(static_cast<int32_t>(typeId));
}

// Only the direction is chosen under this guard. The senders run after it is released, read the
// model again and do their own checks, so a tap without a horse ends there without effect.
void HorseViewModel::MoveItem(const std::shared_ptr<IItemLocation>& location) {
  if (!location) return;
  enum class Road { None, ToHero, ToBags, ToHorse } road = Road::None;
  {
    auto guard = _modelService->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const auto source = location->Storage(model);
    if (!source) return;
    const HorseStorage horse = HorseStorageOf(model);
    // The horse's storage is recognised by its type id. The contents of its bags are storages of
    // their own and are matched one by one; without that loop an item inside a bag would count as
    // a hero item and be sent towards the horse instead of the hero.
    bool onHorse = horse.Storage && source->Type().Id == horse.Storage->Type().Id;
    for (const auto& bag : HorseBags(horse)) onHorse = onHorse || SameStorage(*bag, *source);
    if (onHorse) {
      road = Road::ToHero;
    } else {
      road = Tabs->SelectedTabIndex() != 0 ? Road::ToBags : Road::ToHorse;
    }
  }
  switch (road) {
    case Road::ToHero:
      SendItemToInventory(location);
      break;
    case Road::ToBags:
      SendItemToTransport(location);
      break;
    case Road::ToHorse:
      SendItemToEquipment(location);
      break;
    case Road::None:
      break;
  }
}

// Chooses between a refusal and a command: exactly one of the two is set once the item and the
// hero's inventory are found.
void HorseViewModel::SendItemToInventory(const std::shared_ptr<IItemLocation>& location) {
  std::shared_ptr<PutItemCmd> cmd;
  const char* refusal = nullptr;
  {
    auto guard = _modelService->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const auto* hero = HeroInventory(model);
    const auto located = Locate(model, *location);
    if (!hero || !located.Item) return;
    const InventoryItem& item = *located.Item;
    const bool bag = item.EquipmentInfo && item.EquipmentInfo->IsBackpack();
    const ISpTransportsWrapperReadonly* transports = model.User().Transports();
    const auto* container = transports ? transports->Inventory() : nullptr;
    const auto content = bag && container ? container->Storage(&item) : nullptr;
    const auto pockets = hero->Pockets();
    const auto carried = hero->PocketsWithBackpack();
    // A filled bag is refused before space is considered, so the player reads about the bag's
    // contents even when the pockets are full too. For an empty bag the pockets alone are asked:
    // with full pockets it is refused although the hero's backpack has room. Other items may use
    // pockets and backpack together.
    if (content && !content->IsEmpty()) {
      refusal = BackpackFullKey;
    } else if (bag ? !(pockets && pockets->CanPut(item)) : !(carried && carried->CanPut(item))) {
      refusal = InventoryFullKey;
    } else {
      // Pockets are listed before the backpack, and each only if the hero has it.
      std::vector<int32_t> targets;
      if (pockets) targets.push_back(pockets->Id());
      if (const auto backpack = hero->Backpack()) targets.push_back(backpack->Id());
      cmd = std::make_shared<PutItemCmd>();
      cmd->From(location->ContainerId(), location->StorageId(), location->Index())
          .To(hero->Id(), std::move(targets));
    }
  }
  if (refusal) {
    Notify(refusal);
    return;
  }
  if (cmd) cmd->Execute();
}

void HorseViewModel::SendItemToTransport(const std::shared_ptr<IItemLocation>& location) {
  std::function<void()> act;
  {
    auto guard = _modelService->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const HorseStorage horse = HorseStorageOf(model);
    const auto bags = HorseBags(horse);
    if (bags.empty()) return;
    const auto located = Locate(model, *location);
    if (!located.Item) return;
    const auto type = located.Item->Type(*_staticData);
    if (type && type->IsPvpChest()) {
      const SlotRange* chest = FirstRangeOf(horse.Storage->Type(), SlotTypeId::HorsePvpChest);
      if (!chest) return;
      // The ids are copied into the closure because the container pointer belongs to the guarded
      // model. Capturing `this` is enough, since the closure runs before the method returns.
      act = [this, location, containerId = horse.Container->Id(), storageId = horse.Storage->Id(),
             slot = chest->Start] {
        BaseInventoryViewModel::MoveItem(location, containerId, storageId, slot);
      };
    } else {
      // The first bag in slot order that accepts the item gets the command, and later bags are not
      // tried. If none accepts, `act` stays empty and the tap does nothing.
      for (const auto& bag : bags) {
        if (!bag->CanPutAny(*located.Item, SlotTypeId::Regular)) continue;
        auto cmd = std::make_shared<PutItemCmd>();
        cmd->SetPlayerPlace(_playerPlace)
            .From(location->ContainerId(), location->StorageId(), location->Index())
            .To(horse.Container->Id(), {bag->Id()});
        act = [cmd] { cmd->Execute(); };
        break;
      }
    }
  }
  if (act) act();
}

// Picks the target slot in a fixed order: fuel slot for this horse's fuel, chest slot for a PvP
// chest, the slot the base class finds for the item type, and last a free regular slot. The slot
// type is remembered beside the index because the sound after success depends on it.
void HorseViewModel::SendItemToEquipment(const std::shared_ptr<IItemLocation>& location) {
  std::shared_ptr<MoveItemCmd> cmd;
  SlotTypeId slotType = SlotTypeId::Regular;
  {
    auto guard = _modelService->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const HorseStorage horse = HorseStorageOf(model);
    if (!horse.Storage) return;
    const auto located = Locate(model, *location);
    if (!located.Item) return;
    const InventoryStorageType& storageType = horse.Storage->Type();
    const auto type = located.Item->Type(*_staticData);
    std::optional<int32_t> slot;
    bool freeRegular = false;
    if (IsFuelOf(*horse.Horse, located.Item->TypeId)) {
      if (const SlotRange* fuel = FirstRangeOf(storageType, SlotTypeId::Fuel)) {
        slot = fuel->Start;
        slotType = SlotTypeId::Fuel;
      } else {
        // Fuel for a horse without a fuel range is stored like any other item, while a chest
        // without a chest range is not moved at all.
        freeRegular = true;
      }
    } else if (type && type->IsPvpChest()) {
      const SlotRange* chest = FirstRangeOf(storageType, SlotTypeId::HorsePvpChest);
      if (!chest) return;
      slot = chest->Start;
      slotType = SlotTypeId::HorsePvpChest;
    } else if (const auto available =
                   GetAvailableSlotIndex(type.get(), *horse.Storage, *horse.Container)) {
      slot = *available;
      slotType = SlotTypeIfAny(storageType, *available).value_or(SlotTypeId::Regular);
    } else {
      freeRegular = true;
    }
    if (freeRegular) {
      slot = horse.Storage->Slots().FreeIndex(SlotTypeId::Regular);
      slotType = SlotTypeId::Regular;
    }
    // The gate closes only once a slot is known. Closing it earlier would leave it shut after a
    // return without a command, as no finish callback would reopen it.
    if (!slot || !_canEquipNext) return;
    _canEquipNext = false;
    cmd = std::make_shared<MoveItemCmd>();
    cmd->From(location->ContainerId(), location->StorageId(), location->Index())
        .To(horse.Container->Id(), horse.Storage->Id(), *slot);
  }
  // The callbacks hold the screen weakly because the command can finish after the screen is gone.
  const auto weak = WeakFrom(this);
  // The gate reopens on every road, also when the screen was disabled meanwhile.
  cmd->IfFinished([weak] {
    if (const auto self = weak.lock()) self->_canEquipNext = true;
  });
  cmd->IfOk([weak, slotType] {
    const auto self = weak.lock();
    if (!self || !self->Enabled()) return;
    const auto panel = self->BaseInventory.lock();
    const SoundEventId event = panel ? panel->GetSlotSoundEventId(slotType) : SoundEventId::None;
    if (event != SoundEventId::None) self->_sound->PostEvent(event, std::nullopt);
  });
  cmd->Execute();
}

// Checks a drop against the slot types at both ends, then hands it to one of two base class moves:
// the plain one or the one for equipment. A drop that breaks a rule ends silently.
void HorseViewModel::MoveItemTo(const std::shared_ptr<IItemLocation>& from,
                                const std::shared_ptr<IItemLocation>& to) {
  if (!from || !to) return;
  bool plain = false;
  SlotTypeId equipSlotType = SlotTypeId::Regular;
  {
    auto guard = _modelService->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const HorseStorage horse = HorseStorageOf(model);
    const ISpTransportsWrapperReadonly* transports = model.User().Transports();
    const auto* container = transports ? transports->Inventory() : nullptr;
    // Without a transport shown the horse's cells take and give nothing.
    if (!horse.Storage && container &&
        (from->ContainerId() == container->Id() || to->ContainerId() == container->Id())) {
      return;
    }
    const auto source = from->Storage(model);
    const auto target = to->Storage(model);
    if (!source || !target) return;
    // An index outside the storage type's ranges has no slot type, and such a drop is ignored.
    const auto a = SlotTypeIfAny(source->Type(), from->Index());
    const auto b = SlotTypeIfAny(target->Type(), to->Index());
    if (!a || !b) return;
    const auto horseType = horse.Storage ? std::optional(horse.Storage->Type().Id) : std::nullopt;
    const bool fromHorse = horseType && source->Type().Id == *horseType;
    const bool toHorse = horseType && target->Type().Id == *horseType;
    // A move is plain if the horse's own storage is at neither end, if both slots are regular, or
    // if either is the chest slot. So regular to regular on the horse is plain, while a hero item
    // dropped on a special horse slot other than the chest is an equipment move.
    plain = (!fromHorse && !toHorse) || *a == SlotTypeId::HorsePvpChest ||
            (*a == SlotTypeId::Regular && *b == SlotTypeId::Regular) ||
            *b == SlotTypeId::HorsePvpChest;
    const auto dragged = source->Items().OneAt(from->Index());
    const auto draggedType = dragged ? dragged->Type(*_staticData) : nullptr;
    if (*b == SlotTypeId::HorsePvpChest && !(draggedType && draggedType->IsPvpChest())) return;
    if (*a == SlotTypeId::Fuel || *b == SlotTypeId::Fuel) {
      if (!horse.Horse || !dragged || !IsFuelOf(*horse.Horse, dragged->TypeId)) return;
      // The item already lying in the target cell has to be fuel too, in both directions. Fuel
      // dragged from its slot onto an empty cell passes this check; dragged onto a cell holding
      // something else it stays where it is.
      const auto held = target->Items().OneAt(to->Index());
      if (held && !IsFuelOf(*horse.Horse, held->TypeId)) return;
    }
    // This is the slot type on the horse's side. When the source is not the horse's storage, a
    // move that is not plain must have the horse as its target, so the target's type applies.
    equipSlotType = fromHorse ? *a : *b;
  }
  if (plain) {
    BaseInventoryViewModel::MoveItem(from, to->ContainerId(), to->StorageId(), to->Index());
  } else {
    MoveItemToEquipment(from, to->ContainerId(), to->StorageId(), to->Index(),
                        static_cast<int32_t>(equipSlotType));
  }
}

void HorseViewModel::HighlightItem(const std::shared_ptr<IInventoryItem>& item) {
  EquipmentInfo->HiglightCorrectItem(item);
}

void HorseViewModel::OnDivideClick() {
  const auto& selected = SelectedItem();
  if (_divideRunning || !selected || !selected->Selected()) return;
  const auto location = selected->Location();
  if (!location) return;
  std::function<void()> act;
  {
    auto guard = _modelService->Read();
    const IGameplayModelReadonly& model = *guard.Model();
    const auto* hero = HeroInventory(model);
    const auto located = Locate(model, *location);
    if (!located.Storage) return;
    const SlotTypeId slotType =
        SlotTypeIfAny(located.Storage->Type(), location->Index()).value_or(SlotTypeId::Regular);
    int32_t freeContainer = 0;
    int32_t freeStorage = 0;
    std::optional<int32_t> freeIndex;
    // The split-off part stays in the stack's own storage, in a slot of the same type. Stacks from
    // a fuel slot and stacks of the hero go to a free regular slot among the hero's pockets and
    // backpack instead.
    if (slotType != SlotTypeId::Fuel && (!hero || location->ContainerId() != hero->Id())) {
      freeContainer = location->ContainerId();
      freeStorage = location->StorageId();
      freeIndex = located.Storage->Slots().FreeIndex(slotType);
    } else if (const auto carried = hero ? hero->PocketsWithBackpack() : nullptr) {
      // The search spans several storages, so the index means something only together with the
      // storage it was found in.
      const auto [storage, index] = carried->Slots().FreeIndex(SlotTypeId::Regular);
      if (storage && index) {
        freeContainer = hero->Id();
        freeStorage = storage->Id();
        freeIndex = index;
      }
    }
    if (!freeIndex) return;
    // The selected cell has become empty: drop the selection and end the panel's divide state.
    if (!located.Item) {
      selected->SetSelected(false);
      if (const auto panel = BaseInventory.lock()) panel->SetDevideState(false);
      return;
    }
    const int32_t count = located.Item->Count();
    if (count >= 3) {
      act = [location, freeContainer, freeStorage, index = *freeIndex] {
        auto popup = std::make_shared<SplitItemPopupNavigation>();
        popup->ContainerId = location->ContainerId();
        popup->StorageId = location->StorageId();
        popup->Index = location->Index();
        popup->FreeContainerId = freeContainer;
        popup->FreeStorageId = freeStorage;
        popup->FreeIndex = index;
        popup->Open();
      };
    } else if (count == 2) {
      // Two pieces can only be split as 1 and 1, so one is moved without asking; a stack of 5
      // opens the popup.
      act = [this, location, freeContainer, freeStorage, index = *freeIndex] {
        auto cmd = std::make_shared<MoveItemCmd>();
        cmd->From(location->ContainerId(), location->StorageId(), location->Index())
            .To(freeContainer, freeStorage, index)
            .Count(1);
        // Set before Execute, so that a finish callback arriving during the call is not
        // overwritten and the button left blocked.
        _divideRunning = true;
        cmd->IfFinished([weak = WeakFrom(this)] {
          if (const auto self = weak.lock()) self->_divideRunning = false;
        });
        cmd->Execute();
      };
    }
    // A single piece is not divided: half of it is nothing to move.
  }
  if (act) act();
}

void HorseViewModel::Notify(const char* key) {
  _gameNotificationService->Enqueue(std::make_shared<SimpleGameNotification>(key, true));
}

}  // namespace game
