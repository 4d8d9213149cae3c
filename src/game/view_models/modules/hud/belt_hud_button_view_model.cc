/*
 * Mirrors the belt slot of the hero's equipment into bound properties and turns a tap into an
 * inventory command. Subscribe selects the changes that lead to a refresh, and Refresh reads the
 * belt and weapon slots and works out _applicable. OnSecondaryAttack uses that flag to choose
 * between applying the belt item and moving an item between the two slots. The tap reads the slots
 * again under its own guard, so the flag may be older than the item it is used with.
 */
#include "game/view_models/modules/hud/belt_hud_button_view_model.h"

#include <cstdint>
#include <optional>

#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/commands/apply_item_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/move_item_cmd.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper_readonly.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/map/cancel_action_while_on_mount.h"

namespace game {
namespace {

// The item in the first occupied slot of the slot type; null when none is occupied.
std::shared_ptr<const InventoryItem> FirstOccupied(const InventoryStorageWrapperReadonly& storage,
                                                   SlotTypeId slotType) {
  for (const int32_t index : storage.Type().SlotsOf(slotType)) {
    if (auto item = storage.Items().OneAt(index)) return item;
  }
  return nullptr;
}

// The first index of the slot type; none when the storage type has no such slot.
std::optional<int32_t> FirstSlotIndex(const InventoryStorageWrapperReadonly& storage,
                                      SlotTypeId slotType) {
  // Unlike FirstOccupied, this does not look at what the slot holds: a move needs the index of an
  // empty slot too, as its target.
  const auto slots = storage.Type().SlotsOf(slotType);
  const auto first = slots.begin();
  if (first == slots.end()) return std::nullopt;
  return *first;
}

}  // namespace

void BeltHudButtonViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                       core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  if (!model.HasUser()) return;
  const ISpUserWrapperReadonly& user = model.User();
  if (const auto* inventory = user.Inventory()) {
    // The inventory, the pockets and the equipment each have their own change event, so each is
    // enabled separately; a storage that is absent is passed over.
    subscriber.Enable(inventory->OnChanged());
    if (const auto pockets = inventory->Pockets()) subscriber.Enable(pockets->OnChanged);
    if (const auto equipment = inventory->Equipment()) subscriber.Enable(equipment->OnChanged);
  }
  const ISpScenesWrapperReadonly* scenes = user.Scenes();
  const ISpSceneWrapperReadonly* scene = scenes ? scenes->Current() : nullptr;
  const auto player = scene ? scene->Player() : nullptr;
  if (!player) return;
  // The scenes report changes of other objects too, so the filter lets through only those of the
  // player's own object. It copies the id and so does not hold on to the player. The scenes
  // pointer cannot be null here, because the player was reached through it.
  subscriber.Enable(scenes->OnObjectChanged,
                    [id = player->Id](const std::shared_ptr<SceneObject>& changed) {
                      return changed && changed->Id == id;
                    });
}

void BeltHudButtonViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  if (!model.HasUser()) return;
  const ISpUserWrapperReadonly& user = model.User();
  const SpMapWrapperReadonly* map = user.Map();
  // This early return leaves _applicable as it was too, not only the bound properties.
  if (!map || !map->IsInScene()) return;
  const auto* inventory = user.Inventory();
  const auto equipment = inventory ? inventory->Equipment() : nullptr;
  const auto belt = equipment ? FirstOccupied(*equipment, SlotTypeId::Belt) : nullptr;
  const auto weapon = equipment ? FirstOccupied(*equipment, SlotTypeId::Weapon) : nullptr;
  // A weapon alone is enough, since a tap can then move it to the empty belt.
  Active.Set(belt != nullptr || weapon != nullptr);
  if (!belt) {
    BeltIconId->Set(static_cast<int32_t>(InventoryItemTypeId::Empty));
    DurabilityBeltItem.Set(0);
    MaxDurabilityBeltItem.Set(0);
    CountBeltItems.Set(0);
    // Without this a tap would still take the apply branch after the belt was emptied, instead of
    // bringing the weapon over.
    _applicable = false;
    return;
  }
  BeltIconId->Set(static_cast<int32_t>(belt->TypeId));
  const auto type = belt->Type(*_static);
  // The wear comes from the item itself and the maximum from its static type. Either can be
  // missing at two levels, the equipment info or the value inside it, and each gap shows as 0.
  DurabilityBeltItem.Set(belt->EquipmentInfo && belt->EquipmentInfo->Durability
                             ? static_cast<double>(*belt->EquipmentInfo->Durability)
                             : 0.0);
  MaxDurabilityBeltItem.Set(type && type->EquipmentInfo && type->EquipmentInfo->MaxDurability
                                ? static_cast<double>(*type->EquipmentInfo->MaxDurability)
                                : 0.0);
  // The cast gives null both for missing inventories and for ones of another kind; the item then
  // counts as not usable.
  const auto* inventories = dynamic_cast<const ISpInventoriesWrapperReadonly*>(user.Inventories());
  _applicable = inventories && inventories->CanApply(*belt, 1);
  // A usable stack of 5 shows 5. A belt item that can't be applied shows 0 although it is there,
  // so 0 does not mean an empty belt.
  CountBeltItems.Set(_applicable ? belt->Count() : 0);
}

void BeltHudButtonViewModel::OnSecondaryAttack() {
  auto guard = _modelService->Read();
  const IGameplayModelReadonly& model = *guard.Model();
  if (!model.HasUser()) return;
  const ISpUserWrapperReadonly& user = model.User();
  const auto* transports = user.Transports();
  // Checked before anything else, so a mounted hero can neither use the belt item nor swap; the
  // tap ends in the notification.
  if (transports && transports->IsMounted()) {
    _notifications->Enqueue(std::make_shared<CancelActionWhileOnMount>());
    return;
  }
  const auto* inventory = user.Inventory();
  const auto equipment = inventory ? inventory->Equipment() : nullptr;
  if (!equipment) return;
  // A storage type without either slot leaves nothing to use or swap.
  const std::optional<int32_t> beltIndex = FirstSlotIndex(*equipment, SlotTypeId::Belt);
  const std::optional<int32_t> weaponIndex = FirstSlotIndex(*equipment, SlotTypeId::Weapon);
  if (!beltIndex || !weaponIndex) return;
  const int32_t inventoryId = equipment->InventoryId();
  const int32_t storageId = equipment->Id();
  const auto beltItem = equipment->Items().OneAt(*beltIndex);
  if (_applicable) {
    const auto* hero = user.Hero();
    // The belt may have been emptied since the refresh that set the flag. The tap then does
    // nothing rather than fall through to the swap.
    if (!beltItem || (hero && hero->IsDead())) return;
    auto cmd = std::make_shared<ApplyItemCmd>(inventoryId, storageId, *beltIndex, 1);
    // The sound is tied to the command's start, not to the tap. The callback carries the sound
    // service and the type id itself, so it needs neither this view model nor the item.
    cmd->IfStarting([sounds = _sounds.Get(), typeId = static_cast<int32_t>(beltItem->TypeId)](
                        auto&) { sounds->PostEventInventoryItems(typeId); });
    cmd->Execute();
    return;
  }
  auto cmd = std::make_shared<MoveItemCmd>();
  // The belt decides the direction: an item there goes to the weapon slot whether or not a weapon
  // is in it, and only an empty belt takes from the weapon slot. Both ends lie in the same
  // equipment storage, so just the slot indexes differ.
  if (beltItem) {
    cmd->From(inventoryId, storageId, *beltIndex).To(inventoryId, storageId, *weaponIndex);
  } else {
    cmd->From(inventoryId, storageId, *weaponIndex).To(inventoryId, storageId, *beltIndex);
  }
  cmd->Execute();
}

}  // namespace game
