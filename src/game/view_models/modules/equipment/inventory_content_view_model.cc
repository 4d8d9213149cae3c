/*
 * Runs the tab that joins an inventory panel with the worn equipment. Set makes the tab the
 * behaviour of both; from then on MoveItem picks a direction by the storage the item lies in,
 * while MoveItemTo routes a move whose target is already chosen. The two send methods check the
 * model and build their command under a read guard, and notify or execute only after that guard's
 * block has ended.
 */
#include "game/view_models/modules/equipment/inventory_content_view_model.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/ids/inventory/storage_type_id.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/commands/move_item_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/put_item_cmd.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/inventory/slot_type_lookup.h"
#include "game/view_models/modules/notifications/game/simple_game_notification.h"

namespace game {
namespace {

const IInventoryWrapperReadonly* TabInventory(const IGameplayModelReadonly& model) {
  return model.HasUser() ? model.User().Inventory() : nullptr;
}

bool IsEquipment(const InventoryStorageWrapperReadonly* storage) {
  return storage && storage->Type().Id == StorageTypeId::Equipment;
}

}  // namespace

void InventoryContentViewModel::Set(const std::shared_ptr<IInventory>& inventory) {
  BaseInventory = inventory;
  // shared_from_this needs the tab to be owned by a shared_ptr already, so Set cannot be called
  // from a constructor. The equipment panel keeps the pointer weakly, so holding that panel makes
  // no cycle.
  const auto self = std::static_pointer_cast<InventoryContentViewModel>(shared_from_this());
  if (inventory) inventory->Set(nullptr, self);
  EquipmentInfo->Set(nullptr, self);
  if (inventory) inventory->SetPutAllVisibilty(false);
}

void InventoryContentViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                          core::GuardRef<IGameplayModelReadonly> guard) {
  // The base follows the container, the pockets, the backpack and the selected item's storage.
  BaseInventoryViewModel::Subscribe(subscriber, guard);
  const IGameplayModelReadonly& model = *guard.Model();
  const auto* inventory = TabInventory(model);
  if (const auto equipment = inventory ? inventory->Equipment() : nullptr) {
    subscriber.Enable(equipment->OnChanged);
  }
  if (const auto* hero = model.HasUser() ? model.User().Hero() : nullptr) {
    subscriber.Enable(hero->OnChanged());
  }
}

void InventoryContentViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  BaseInventoryViewModel::Refresh(guard);
  const auto& selected = SelectedItem();
  // The remembered item counts only while it is still selected; otherwise the information panel
  // gets a null location.
  EquipmentInfo->ItemInfo->Set(guard,
                               selected && selected->Selected() ? selected->Location() : nullptr);
  const IGameplayModelReadonly& model = *guard.Model();
  const auto* hero = model.HasUser() ? model.User().Hero() : nullptr;
  // Without a hero the last gender stays shown.
  if (!hero) return;
  const auto gender = static_cast<int32_t>(hero->Gender());
  GenderId.Set(gender);
  Equipment->Set(gender, false);
}

void InventoryContentViewModel::MoveItem(const std::shared_ptr<IItemLocation>& location) {
  if (!location) return;
  bool fromEquipment = false;
  {
    auto guard = _modelService->ReadOrUseCurrent();
    // The storage returned here lives to the end of the full expression, so the raw pointer is
    // valid during the call. Only the answer leaves the block, because each send method takes a
    // guard of its own and looks the item up again.
    fromEquipment = IsEquipment(location->Storage(*guard.Model()).get());
  }
  if (fromEquipment) {
    SendItemToInventory(location);
  } else {
    SendItemToEquipment(location);
  }
}

void InventoryContentViewModel::SendItemToInventory(
    const std::shared_ptr<IItemLocation>& location) {
  std::shared_ptr<PutItemCmd> cmd;
  const char* refusal = nullptr;
  {
    auto guard = _modelService->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const auto* inventory = TabInventory(model);
    const auto located = Locate(model, *location);
    if (!inventory || !located.Item) return;
    const InventoryItem& item = *located.Item;
    const bool backpack = item.EquipmentInfo && item.EquipmentInfo->IsBackpack();
    const auto worn = inventory->Backpack();
    const auto pockets = inventory->Pockets();
    // A backpack may be taken off only while the worn one is empty, and then only the pockets can
    // receive it. For other items the pockets and the backpack are tested together. Both refusals
    // are kept as a key and told to the player after the guard is released.
    if (backpack && worn && !worn->IsEmpty()) {
      refusal = BackpackFullKey;
    } else if (backpack ? !(pockets && pockets->CanPut(item))
                        : !inventory->PocketsWithBackpack() ||
                              !inventory->PocketsWithBackpack()->CanPut(item)) {
      refusal = InventoryFullKey;
    } else {
      const auto type = item.Type(*_staticData);
      if (!type || !type->EquipmentInfo) return;
      // With pockets of id 3 and a worn backpack of id 7, a helmet gets the targets 3 and 7, the
      // backpack itself only 3.
      std::vector<int32_t> targets;
      if (pockets) targets.push_back(pockets->Id());
      // Taking the worn backpack off leaves no backpack to put it into.
      if (worn && !backpack) targets.push_back(worn->Id());
      cmd = std::make_shared<PutItemCmd>();
      cmd->From(location->ContainerId(), location->StorageId(), location->Index())
          .To(inventory->Id(), std::move(targets));
    }
  }
  if (refusal) {
    Notify(refusal);
    return;
  }
  if (cmd) cmd->Execute();
}

void InventoryContentViewModel::SendItemToEquipment(
    const std::shared_ptr<IItemLocation>& location) {
  std::shared_ptr<MoveItemCmd> cmd;
  SlotTypeId target = SlotTypeId::Regular;
  {
    auto guard = _modelService->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const auto* inventory = TabInventory(model);
    const auto equipment = inventory ? inventory->Equipment() : nullptr;
    const auto located = Locate(model, *location);
    // Unlike the way to the inventory, the early returns of this method tell the player nothing.
    if (!equipment || !located.Item) return;
    const auto type = located.Item->Type(*_staticData);
    if (!type || !type->EquipmentInfo || !type->EquipmentInfo->Slots) return;
    const auto& candidates = *type->EquipmentInfo->Slots;
    const auto& ranges = equipment->Type().Slots;
    // The first match in the equipment's own order wins, not the item's first candidate: with the
    // ranges Head, Weapon, Chest and the candidates Chest, Weapon, the item goes to Weapon.
    const auto range = std::find_if(ranges.begin(), ranges.end(), [&candidates](const auto& r) {
      return std::find(candidates.begin(), candidates.end(), static_cast<int32_t>(r.Type)) !=
             candidates.end();
    });
    if (range == ranges.end()) return;
    target = range->Type;
    const auto worn = inventory->Backpack();
    // A worn backpack that still holds items is not replaced, just as it cannot be taken off.
    if (target == SlotTypeId::Backpack && worn && !worn->IsEmpty()) return;
    // One equip command at a time: a further request is dropped until the running one finishes.
    // The flag is lowered only after the last early return, because from here on only the finished
    // callback raises it again.
    if (!_canEquipNext) return;
    _canEquipNext = false;
    cmd = std::make_shared<MoveItemCmd>();
    cmd->From(location->ContainerId(), location->StorageId(), location->Index())
        .To(inventory->Id(), equipment->Id(), static_cast<int32_t>(range->Start));
  }
  const auto weak = WeakFrom(this);
  // The guard is freed on every road; it is the tab's own state, so a disabled tab frees it too.
  cmd->IfFinished([weak] {
    if (const auto self = weak.lock()) self->_canEquipNext = true;
  });
  // The sound plays only if the tab is still alive and enabled when the command succeeds, and only
  // while the inventory panel, which names the sound for the slot type, still exists.
  cmd->IfOk([weak, target] {
    const auto self = weak.lock();
    if (!self || !self->Enabled()) return;
    const auto panel = self->BaseInventory.lock();
    if (panel) self->_sound->PostEvent(panel->GetSlotSoundEventId(target), std::nullopt);
  });
  // Executed after both callbacks are attached, so a command that finishes at once still raises
  // the flag.
  cmd->Execute();
}

void InventoryContentViewModel::MoveItemTo(const std::shared_ptr<IItemLocation>& from,
                                           const std::shared_ptr<IItemLocation>& to) {
  if (!from || !to) return;
  std::optional<SlotTypeId> slotType;
  {
    auto guard = _modelService->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const auto source = from->Storage(model);
    const auto target = to->Storage(model);
    // The source is asked first, so a move between two worn slots carries the type of the slot it
    // leaves. An index without a slot type falls back to Regular; that still fills slotType and so
    // keeps the move on the equipment road.
    if (IsEquipment(source.get())) {
      slotType = SlotTypeIfAny(source->Type(), from->Index()).value_or(SlotTypeId::Regular);
    } else if (IsEquipment(target.get())) {
      slotType = SlotTypeIfAny(target->Type(), to->Index()).value_or(SlotTypeId::Regular);
    }
  }
  if (slotType) {
    MoveItemToEquipment(from, to->ContainerId(), to->StorageId(), to->Index(),
                        static_cast<int32_t>(*slotType));
  } else {
    BaseInventoryViewModel::MoveItem(from, to->ContainerId(), to->StorageId(), to->Index());
  }
}

void InventoryContentViewModel::HighlightItem(const std::shared_ptr<IInventoryItem>& item) {
  EquipmentInfo->HiglightCorrectItem(item);
}

void InventoryContentViewModel::Notify(const char* key) {
  _notifications->Enqueue(std::make_shared<SimpleGameNotification>(key, true));
}

}  // namespace game
