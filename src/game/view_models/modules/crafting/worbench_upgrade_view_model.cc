/*
 * Moves items between the player and a building's Upgrade slots for the upgrade screen. MoveItemTo
 * picks the direction: a target in the player's inventory leads to a plain move, anything else to
 * a put that is capped at what the upgrade still lacks. CanPutAnyIngredient tells whether such a
 * put could help, and SupplyAll leaves the whole job to one command. Nothing is stored here
 * between calls: building and amounts are read from the model each time, and changes are made only
 * through commands.
 */
#include "game/view_models/modules/crafting/worbench_upgrade_view_model.h"

#include <algorithm>
#include <cstdint>

#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/crafting/ingredients_type_info.h"
#include "game/models/gameplay/modules/inventory/commands/move_item_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/put_item_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/supply_items_cmd.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_id_extensions.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/crafting/upgrade_row.h"

namespace game {
namespace {

// The units of the type in the storage's Upgrade slots.
int64_t UpgradeSlotsHold(const InventoryStorageWrapperReadonly* storage, int32_t itemTypeId) {
  // A missing storage counts as holding nothing, so the full requirement is still open.
  return storage ? UpgradeSupplied(*storage, static_cast<InventoryItemTypeId>(itemTypeId)) : 0;
}

}  // namespace

// The guard must hold a model, since it is dereferenced without a check here and in the methods
// this one calls.
void UpgradeScreenMoves::MoveItemTo(core::GuardRef<IGameplayModelReadonly> guard,
                                    const IStaticDataService& statics, int32_t buildingId,
                                    const std::shared_ptr<SceneObjectPlace>& playerPlace,
                                    const IInventory* inventory, const IItemLocation& from,
                                    const IItemLocation* to) {
  const IGameplayModelReadonly& model = *guard.Model();
  const auto* player = model.HasUser() ? model.User().Inventory() : nullptr;
  // The container id alone decides the direction. A null target, or any place outside the player's
  // inventory, means the building.
  if (to && player && to->ContainerId() == player->Id()) {
    SendItemToInventory(guard, playerPlace, from, *to);
    return;
  }
  // The target is not passed on: wherever the item was dropped, the put addresses the building's
  // Upgrade slots.
  SendItemToUpdateStorage(guard, statics, buildingId, playerPlace, inventory, from);
}

void UpgradeScreenMoves::SendItemToInventory(core::GuardRef<IGameplayModelReadonly> guard,
                                             const std::shared_ptr<SceneObjectPlace>& playerPlace,
                                             const IItemLocation& from, const IItemLocation& to) {
  const IGameplayModelReadonly& model = *guard.Model();
  const auto* player = model.HasUser() ? model.User().Inventory() : nullptr;
  if (!player) return;
  auto cmd = std::make_shared<MoveItemCmd>();
  // The target's storage and index are kept, so the item goes to the exact cell chosen, and no
  // count is given.
  cmd->From(from.ContainerId(), from.StorageId(), from.Index())
      .To(player->Id(), to.StorageId(), to.Index())
      .SetPlayerPlace(playerPlace);
  cmd->Execute();
}

// Sends a put only if the item is an ingredient that the upgrade still lacks; in every other case
// it returns silently and the item stays where it is.
void UpgradeScreenMoves::SendItemToUpdateStorage(
    core::GuardRef<IGameplayModelReadonly> guard, const IStaticDataService& statics,
    int32_t buildingId, const std::shared_ptr<SceneObjectPlace>& playerPlace,
    const IInventory* inventory, const IItemLocation& from) {
  if (!inventory || !inventory->PutAllState()) return;
  const IGameplayModelReadonly& model = *guard.Model();
  const auto* container = from.Inventory(model);
  const auto fromStorage = container ? container->Storage(from.StorageId()) : nullptr;
  // The location gives only container, storage and index, so the item has to be looked up to learn
  // its type and stack size.
  const auto moved = fromStorage ? fromStorage->Items().OneAt(from.Index()) : nullptr;
  if (!moved) return;
  const SceneBuilding building = ReadSceneBuilding(model, statics, buildingId);
  // A building without a next type is at its last level and accepts no ingredients.
  if (!building.type || !building.type->NextTypeId || !building.storage) return;
  const auto* ingredients = UpgradeIngredients(*building.type);
  if (!ingredients) return;
  // Takes the first entry for the item's type; an item that is not in the list ends the move.
  const auto ingredient =
      std::find_if(ingredients->begin(), ingredients->end(), [&moved](const auto& entry) {
        return entry.ItemTypeId == static_cast<int32_t>(moved->TypeId);
      });
  if (ingredient == ingredients->end()) return;
  const int64_t supplied = UpgradeSlotsHold(building.storage.get(), ingredient->ItemTypeId);
  // A building that holds the requirement, or more, takes nothing.
  if (supplied >= ingredient->Count) return;
  // Sends the smaller of the open amount and the stack. With 10 required and 4 supplied, a stack
  // of 20 gives 6 and a stack of 3 gives 3, so one put never overfills the requirement. The check
  // above keeps the open amount positive, and the narrowing to 32 bits comes only after the
  // minimum is taken.
  const auto count =
      static_cast<int32_t>(std::min<int64_t>(ingredient->Count - supplied, moved->Count()));
  auto cmd = std::make_shared<PutItemCmd>();
  cmd->From(from.ContainerId(), from.StorageId(), from.Index())
      .To(building.containerId, {building.storage->Id()})
      .Slot(SlotTypeId::Upgrade)
      .Count(count)
      .SetPlayerPlace(playerPlace);
  cmd->Execute();
}

// True if at least one ingredient is both carried by the player and not yet fully supplied. One
// unit is enough, so true does not mean that the upgrade can be completed.
bool UpgradeScreenMoves::CanPutAnyIngredient(core::GuardRef<IGameplayModelReadonly> guard,
                                             const IStaticDataService& statics,
                                             int32_t buildingId) {
  const IGameplayModelReadonly& model = *guard.Model();
  const SceneBuilding building = ReadSceneBuilding(model, statics, buildingId);
  const auto* ingredients = building.type ? UpgradeIngredients(*building.type) : nullptr;
  if (!ingredients || ingredients->empty()) return false;
  const auto* player = model.HasUser() ? model.User().Inventory() : nullptr;
  // Pockets and backpack are searched as one storage; items elsewhere do not count.
  const auto carried = player ? player->PocketsWithBackpack() : nullptr;
  if (!carried) return false;
  return std::any_of(ingredients->begin(), ingredients->end(), [&](const auto& ingredient) {
    // With 5 required, 5 supplied and more in the backpack, the second test fails and this
    // ingredient does not count. A building without a storage passes that test for any positive
    // requirement.
    return carried->Items().Exists(static_cast<InventoryItemTypeId>(ingredient.ItemTypeId)) &&
           UpgradeSlotsHold(building.storage.get(), ingredient.ItemTypeId) < ingredient.Count;
  });
}

void UpgradeScreenMoves::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                   core::GuardRef<IGameplayModelReadonly> guard,
                                   const IStaticDataService& statics, int32_t buildingId) {
  const SceneBuilding building = ReadSceneBuilding(*guard.Model(), statics, buildingId);
  // Listens to the building's storage alone, so a change in what the player carries does not
  // arrive through this subscription. A building that is not found adds none.
  if (building.storage) subscriber.Enable(building.storage->OnChanged);
}

// Passes only the building id and the player's place; no amounts are worked out here, unlike in
// the single-item put.
void UpgradeScreenMoves::SupplyAll(int32_t buildingId,
                                   const std::shared_ptr<SceneObjectPlace>& playerPlace) {
  auto cmd = std::make_shared<SupplyItemsForUpgradeCmd>(buildingId);
  cmd->SetPlayerPlace(playerPlace);
  cmd->Execute();
}

}  // namespace game
