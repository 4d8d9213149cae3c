/*
 * Sends items from the player's inventory to a workstation and keeps the add-all state and
 * difficulty bonuses up to date. Set must come first, since _objectId is the key by which the
 * other methods find the workstation in the model. Single moves meet in SendItemToAssembly, which
 * works out the count from the current model and executes a command; add-all leaves the choice of
 * items to its own command. Refresh recomputes CanAddAll, whereas the bonuses are computed only in
 * Set.
 */
#include "game/view_models/modules/crafting/iterative_craft_view_model.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "game/models/gameplay/modules/crafting/ingredients_type_info.h"
#include "game/models/gameplay/modules/inventory/commands/put_item_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/supply_items_cmd.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/pve_scene_type_info.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_id_extensions.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/crafting/upgrade_row.h"

namespace game {
namespace {

// The units of the type in the storage, in any slot.
int64_t StationHolds(const InventoryStorageWrapperReadonly* storage, int32_t itemTypeId) {
  if (!storage) return 0;
  // The sum is 64-bit so that many stacks cannot overflow the 32-bit count of a single item.
  int64_t placed = 0;
  for (const auto& item : storage->Items().Of(static_cast<InventoryItemTypeId>(itemTypeId))) {
    placed += item->Count();
  }
  return placed;
}

}  // namespace

void IterativeCraftViewModel::Set(std::shared_ptr<SceneObjectPlace> playerPlace, int32_t objectId,
                                  std::function<void()> onCompleteUpdate,
                                  const std::shared_ptr<IInventory>& inventory) {
  _playerPlace = std::move(playerPlace);
  // Compared before _objectId is overwritten, as the answer decides below whether to subscribe
  // again.
  const bool otherObject = _objectId != objectId;
  _objectId = objectId;
  BaseInventory = inventory;
  // The panel hands itself out as a shared pointer, so it has to be owned by one when Set is
  // called.
  const auto self = WeakFrom(this).lock();
  if (inventory) inventory->Set(_playerPlace, self);
  AssembleItem->Set(objectId);
  AssembleItem->SetCallBacks(self, std::move(onCompleteUpdate));
  UpdateDifficultyBonus();
  // Subscribe listens to the storage of the object in _objectId, so another object needs new
  // subscriptions. For the same object a refresh is enough.
  if (otherObject) {
    MarkAsDirtyAndResubscribe();
  } else {
    MarkAsDirty();
  }
}

// Scenes that require the type itself win over those that require its next level. If scenes of
// difficulty 2 and 4 require the type, the result is 4. If none does and scenes of difficulty 3
// and 5 require the next level, it is 3 - 1 = 2.
int32_t IterativeCraftViewModel::DifficultyBonus(const SceneObjectType& objectType) const {
  const auto data = _staticData->Data();
  // A raw pointer into the static data, valid here because the local `data` lives to the end of
  // the method.
  const auto* scenes =
      data && data->UserScene && data->UserScene->Scenes ? &*data->UserScene->Scenes : nullptr;
  // The difficulties of the PvE scene types that require the object type.
  const auto difficulties = [scenes](SceneObjectTypeId typeId) {
    std::vector<int32_t> found;
    if (!scenes) return found;
    for (const auto& scene : *scenes) {
      if (scene && scene->IsPve() && scene->PveInfo->Requires(typeId)) {
        found.push_back(scene->PveInfo->Difficulty);
      }
    }
    return found;
  };
  const auto own = difficulties(objectType.Id);
  if (!own.empty()) return *std::max_element(own.begin(), own.end());
  if (!objectType.NextTypeId) return 0;
  const auto next = difficulties(*objectType.NextTypeId);
  if (next.empty()) return 0;
  return *std::min_element(next.begin(), next.end()) - 1;
}

void IterativeCraftViewModel::UpdateDifficultyBonus() {
  auto guard = _modelService->ReadOrUseCurrent();
  const SceneBuilding workstation = ReadSceneBuilding(*guard.Model(), *_staticData, _objectId);
  // With no type resolved, the three bonus properties keep their previous values.
  if (!workstation.type) return;
  const int32_t current = DifficultyBonus(*workstation.type);
  const auto next =
      workstation.type->NextTypeId ? AsType(*workstation.type->NextTypeId, *_staticData) : nullptr;
  // A type without a next level has no bonus after its upgrade.
  const int32_t after = next ? DifficultyBonus(*next) : 0;
  CurrentDifficultyBonus.Set(current);
  DifficultyBonusAfterUpgrade.Set(after);
  // One positive value suffices, so the bonus also shows when only the upgrade brings it.
  HasDifficultyBonus.Set(current > 0 || after > 0);
}

void IterativeCraftViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                        core::GuardRef<IGameplayModelReadonly> guard) {
  BaseInventoryViewModel::Subscribe(subscriber, guard);
  const IGameplayModelReadonly& model = *guard.Model();
  // CanAddAll depends on what the player carries as well as on what the workstation holds, so
  // changes on both sides are subscribed to.
  if (const auto* inventory = model.HasUser() ? model.User().Inventory() : nullptr) {
    subscriber.Enable(inventory->OnChanged());
  }
  // A supply made elsewhere changes add-all too.
  const SceneBuilding workstation = ReadSceneBuilding(model, *_staticData, _objectId);
  if (workstation.storage) subscriber.Enable(workstation.storage->OnChanged);
}

void IterativeCraftViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  BaseInventoryViewModel::Refresh(guard);
  CanAddAll.Set(CanMoveAll(guard));
}

bool IterativeCraftViewModel::CanMoveAll(core::GuardRef<IGameplayModelReadonly> guard) const {
  const IGameplayModelReadonly& model = *guard.Model();
  const SceneBuilding workstation = ReadSceneBuilding(model, *_staticData, _objectId);
  const auto* ingredients = workstation.type ? UpgradeIngredients(*workstation.type) : nullptr;
  const auto* player = model.HasUser() ? model.User().Inventory() : nullptr;
  const auto carried = player ? player->PocketsWithBackpack() : nullptr;
  if (!ingredients || !carried) return false;
  // One ingredient that can be added to is enough, and the carried amount need not cover the gap:
  // with 5 required, 3 placed and 1 carried the answer is true.
  return std::any_of(ingredients->begin(), ingredients->end(), [&](const auto& ingredient) {
    return carried->Items().Exists(static_cast<InventoryItemTypeId>(ingredient.ItemTypeId)) &&
           StationHolds(workstation.storage.get(), ingredient.ItemTypeId) < ingredient.Count;
  });
}

void IterativeCraftViewModel::MoveItem(const std::shared_ptr<IItemLocation>& location) {
  if (!location) return;
  auto guard = _modelService->ReadOrUseCurrent();
  SendItemToAssembly(guard, location);
}

void IterativeCraftViewModel::MoveItemTo(const std::shared_ptr<IItemLocation>& from,
                                         const std::shared_ptr<IItemLocation>& to) {
  if (!from) return;
  // A missing target means the assembly, which also guarantees that `to` is not null at the plain
  // move below.
  bool toAssembly = !to;
  {
    // The block ends the guard's life before the base class's MoveItem is called.
    auto guard = _modelService->ReadOrUseCurrent();
    if (to) {
      const SceneBuilding workstation = ReadSceneBuilding(*guard.Model(), *_staticData, _objectId);
      // Container and storage must both match. The slot under the drop is not passed on, since the
      // put command below names only the target storage.
      toAssembly = workstation.storage && to->ContainerId() == workstation.containerId &&
                   to->StorageId() == workstation.storage->Id();
    }
    if (toAssembly) {
      SendItemToAssembly(guard, from);
      return;
    }
  }
  BaseInventoryViewModel::MoveItem(from, to->ContainerId(), to->StorageId(), to->Index());
}

void IterativeCraftViewModel::SendItemToAssembly(core::GuardRef<IGameplayModelReadonly> guard,
                                                 const std::shared_ptr<IItemLocation>& location) {
  const IGameplayModelReadonly& model = *guard.Model();
  // The location is resolved again in the current model; a slot that no longer holds an item sends
  // nothing.
  const auto moved = Locate(model, *location).Item;
  if (!moved) return;
  const SceneBuilding workstation = ReadSceneBuilding(model, *_staticData, _objectId);
  const auto* ingredients = workstation.type ? UpgradeIngredients(*workstation.type) : nullptr;
  if (!ingredients || !workstation.storage) return;
  const auto ingredient =
      std::find_if(ingredients->begin(), ingredients->end(), [&moved](const auto& entry) {
        return entry.ItemTypeId == static_cast<int32_t>(moved->TypeId);
      });
  // An item whose type the upgrade does not ask for is ignored without a command.
  if (ingredient == ingredients->end()) return;
  const int64_t placed = StationHolds(workstation.storage.get(), ingredient->ItemTypeId);
  // An ingredient placed in full, or beyond it, takes nothing.
  if (placed >= ingredient->Count) return;
  // With 10 required and 7 placed, a stack of 20 sends 3 and a stack of 2 sends 2. The check above
  // keeps the difference positive, and the result never exceeds the stack's own count, so the cast
  // loses nothing.
  const auto count =
      static_cast<int32_t>(std::min<int64_t>(ingredient->Count - placed, moved->Count()));
  auto cmd = std::make_shared<PutItemCmd>();
  cmd->From(location->ContainerId(), location->StorageId(), location->Index())
      .To(workstation.containerId, {workstation.storage->Id()})
      .Count(count)
      .SetPlayerPlace(_playerPlace);
  cmd->Execute();
}

void IterativeCraftViewModel::OnAddAllClick() {
  if (_addAllRunning) return;
  // Raised before Execute and lowered only by the finish callback, which is attached before
  // Execute as well, so that a command finishing at once still clears it.
  _addAllRunning = true;
  auto cmd = std::make_shared<SupplyItemsForWorkstationCmd>(_objectId);
  cmd->SetPlayerPlace(_playerPlace);
  cmd->IfFinished([weak = WeakFrom(this)] {
    // A panel destroyed while the supply runs is left alone, as the callback holds it weakly.
    if (const auto self = weak.lock()) self->_addAllRunning = false;
  });
  cmd->Execute();
}

}  // namespace game
