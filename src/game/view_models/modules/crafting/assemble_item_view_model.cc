/*
 * Shows what an object needs to reach its next level and sends the upgrade by itself. Refresh
 * reads the object from the current scene, fills texts and ingredient cells, then compares placed
 * counts with required ones and may call SendUpgrade. The command's start callback, UpgradeStart,
 * reads the upgrade's times and turns on the tick refresh, which ends by opening the workbench
 * form. Two fields hold back repeated commands: _upgradeStart while one is running, _refusedWith
 * after a refusal with unchanged counts. A Refresh has to have stored _nextObjectId before the
 * tick can find the bench.
 */
#include "game/view_models/modules/crafting/assemble_item_view_model.h"

#include <utility>

#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/crafting/ingredients_type_info.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/commands/upgrade_object_cmd.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_id_extensions.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_infos.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/crafting/crafting_cell_text.h"
#include "game/view_models/modules/crafting/navigation/workbench_form_navigation.h"
#include "game/view_models/modules/crafting/navigation/workbench_tabs.h"
#include "game/view_models/modules/crafting/upgrade_row.h"

namespace game {
namespace {

// Tests HasUser before touching User, so callers get one null answer whether the user, the scenes
// or the current scene is missing.
const ISpSceneWrapperReadonly* CurrentScene(const IGameplayModelReadonly& model) {
  if (!model.HasUser()) return nullptr;
  const auto* scenes = model.User().Scenes();
  return scenes ? scenes->Current() : nullptr;
}

// The scene inventory's first storage of the type's storage type, or null.
std::shared_ptr<const InventoryStorageWrapperReadonly> AssemblyStorage(
    const IGameplayModelReadonly& model, const SceneObjectType& type) {
  const auto* scene = CurrentScene(model);
  const auto* inventory = scene ? scene->Inventory() : nullptr;
  // Callers read a null storage as nothing placed: Placed then yields 0 for each ingredient.
  if (!inventory || !type.StorageInfo) return nullptr;
  return inventory->Storage(static_cast<StorageTypeId>(type.StorageInfo->StorageTypeId));
}

// The summed counts of each ingredient's type in the storage, in the ingredients' order.
std::vector<int64_t> Placed(const InventoryStorageWrapperReadonly* storage,
                            const std::vector<IngredientTypeInfo>& ingredients) {
  std::vector<int64_t> placed;
  for (const auto& ingredient : ingredients) {
    // Starts over for each ingredient: stacks of 3 and 4 of its type give 7, and two ingredients
    // of the same type would each get the whole 7.
    int64_t sum = 0;
    if (storage) {
      for (const auto& item :
           storage->Items().Of(static_cast<InventoryItemTypeId>(ingredient.ItemTypeId))) {
        sum += item->Count();
      }
    }
    // Pushed even without a storage, so the result is as long as the ingredient list and callers
    // may index both with the same i.
    placed.push_back(sum);
  }
  return placed;
}

}  // namespace

void AssembleItemViewModel::Set(const int32_t& value) {
  _objectId = value;
  // Belongs to the earlier object. Refresh overwrites it only when a next level exists, so without
  // this reset the old id could survive.
  _nextObjectId.reset();
  _upgradeStart = false;
  _refusedWith.reset();
  MarkAsDirty();
}

void AssembleItemViewModel::SetCallBacks(
    const std::shared_ptr<IInventoryBehaviour>& inventoryBehaviour,
    std::function<void()> onFinishCraft) {
  // Held weakly: the caller keeps the behaviour alive, and cells built after it is gone receive
  // null.
  _inventoryBehaviour = inventoryBehaviour;
  _onFinishCraft = std::move(onFinishCraft);
}

void AssembleItemViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                      core::GuardRef<IGameplayModelReadonly> guard) {
  GameplayRefreshableViewModel::Subscribe(subscriber, guard);
  const IGameplayModelReadonly* model = guard.Model();
  if (!model || !model->HasUser()) return;
  const auto& user = model->User();
  if (const auto* inventory = user.Inventory()) {
    subscriber.Enable(inventory->OnChanged());
    if (const auto pockets = inventory->Pockets()) subscriber.Enable(pockets->OnChanged);
    if (const auto backpack = inventory->Backpack()) subscriber.Enable(backpack->OnChanged);
  }
  // The placed counts come from the scene's inventory, so its changes have to refresh the panel
  // for the last ingredient put in to set off the upgrade.
  const auto* scene = CurrentScene(*model);
  if (const auto* inventory = scene ? scene->Inventory() : nullptr) {
    subscriber.Enable(inventory->OnChanged());
  }
  if (const auto* scenes = user.Scenes()) {
    // Copied so that the filter holds a plain number and not the panel.
    const int32_t objectId = _objectId;
    subscriber.Enable(scenes->OnObjectChanged, [objectId](const std::shared_ptr<SceneObject>& o) {
      return o && o->Id == objectId;
    });
  }
}

bool AssembleItemViewModel::IsAllIngredientsPlaced(const IGameplayModelReadonly& model,
                                                   const SceneObjectType& type) {
  const auto* ingredients = UpgradeIngredients(type);
  // With no ingredient list there is nothing to wait for, so Refresh may send the upgrade straight
  // away.
  if (!ingredients) return true;
  const auto storage = AssemblyStorage(model, type);
  const auto placed = Placed(storage.get(), *ingredients);
  for (size_t i = 0; i < ingredients->size(); ++i) {
    // For required counts 5 and 2, placed 5 and 1 fails at the second entry, while 9 and 2 passes
    // because a surplus does no harm.
    if (placed[i] < (*ingredients)[i].Count) return false;
  }
  return true;
}

std::vector<std::shared_ptr<IngredientParams>> AssembleItemViewModel::GetIngredientParams(
    const IGameplayModelReadonly& model, const SceneObjectType& type) const {
  std::vector<std::shared_ptr<IngredientParams>> records;
  const auto* ingredients = UpgradeIngredients(type);
  if (!ingredients) return records;
  const auto* scene = CurrentScene(model);
  const auto* inventory = scene ? scene->Inventory() : nullptr;
  const auto storage = AssemblyStorage(model, type);
  const auto behaviour = _inventoryBehaviour.lock();
  for (size_t i = 0; i < ingredients->size(); ++i) {
    auto record = std::make_shared<IngredientParams>();
    // The ingredient's position in the list becomes the cell's index. Both ids fall back to 0 when
    // the storage or inventory is missing.
    record->SetIndex(static_cast<int32_t>(i))
        .SetStorageId(storage ? storage->Id() : 0)
        .SetContainerId(inventory ? inventory->Id() : 0)
        .SetMovingBehaviour(behaviour);
    record->ItemTypeId = static_cast<InventoryItemTypeId>((*ingredients)[i].ItemTypeId);
    record->RequiredCount = (*ingredients)[i].Count;
    records.push_back(std::move(record));
  }
  return records;
}

void AssembleItemViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  GameplayRefreshableViewModel::Refresh(guard);
  const IGameplayModelReadonly* model = guard.Model();
  const auto* scene = model ? CurrentScene(*model) : nullptr;
  const auto object = scene ? scene->Object(_objectId) : nullptr;
  const auto type = object ? AsType(object->TypeId, *_static) : nullptr;
  // Without the object or its type the panel keeps what it last showed, and the upgrade check
  // below is not reached.
  if (!type) return;
  const auto next = type->NextType(*_static);
  // At the last level the id found by an earlier Refresh stays, because OpenWorkbenchAfterUpgrade
  // may still need it.
  if (next) _nextObjectId = next->Id;
  // Prefers the next level's icon, then the object's own, and shows 0 when neither has one.
  const auto icon = next && next->InventoryRepresentationId ? next->InventoryRepresentationId
                                                            : type->InventoryRepresentationId;
  IconId->Set(icon.value_or(0));
  const auto& description = type->DescriptionInfo;
  Description.Set(description ? CraftingCellText(*_localization, description->Description.get())
                              : std::string());
  Header.Set(description ? CraftingCellText(*_localization, description->Name.get())
                         : std::string());
  const auto records = GetIngredientParams(*model, *type);
  core::CollectionSetterExtensions::Set(RequiredItems, guard, records);

  if (!_upgradeStart && IsAllIngredientsPlaced(*model, *type)) {
    const auto* ingredients = UpgradeIngredients(*type);
    auto placed = ingredients ? Placed(AssemblyStorage(*model, *type).get(), *ingredients)
                              : std::vector<int64_t>{};
    // After a refusal with counts {5, 2}, another Refresh with {5, 2} sends nothing and one with
    // {6, 2} tries again. Without ingredients both lists are empty and equal, so a refusal then
    // holds until Set.
    if (!_refusedWith || *_refusedWith != placed) SendUpgrade(std::move(placed));
  }
  // Set after the possible SendUpgrade, so an upgrade sent in this pass shows as running at once.
  UpgradeInProgress.Set(_upgradeStart);
}

void AssembleItemViewModel::SendUpgrade(std::vector<int64_t> placed) {
  // Has to be set before Execute, otherwise a Refresh caused by the command could send a second
  // one.
  _upgradeStart = true;
  _refusedWith.reset();
  auto cmd = std::make_shared<UpgradeObjectCmd>(_objectId);
  const auto weak = WeakFrom(this);
  cmd->IfStarting([weak] {
    if (const auto self = weak.lock()) self->UpgradeStart();
  });
  cmd->IfOk([weak] {
    const auto self = weak.lock();
    if (self && self->_onFinishCraft) {
      // The copy keeps the function alive while it runs, even if it replaces the stored one or
      // releases the panel.
      const auto finish = self->_onFinishCraft;
      finish();
    }
  });
  cmd->IfError([weak, placed = std::move(placed)] {
    // Stores the counts the command was sent with, not those found when the answer arrives, so
    // ingredients moved in between count as a change.
    if (const auto self = weak.lock()) self->_refusedWith = placed;
  });
  cmd->IfFinished([weak] {
    const auto self = weak.lock();
    if (!self) return;
    self->_upgradeStart = false;
    // A refusal's undo may have been refreshed before this: show the upgrade ended.
    self->MarkAsDirty();
  });
  cmd->Execute();
}

void AssembleItemViewModel::UpgradeStart() {
  const auto guard = _model->ReadOrUseCurrent();
  const IGameplayModelReadonly* model = guard.Model();
  const auto* scene = model ? CurrentScene(*model) : nullptr;
  const auto object = scene ? scene->Object(_objectId) : nullptr;
  // Without upgrade info there are no times to show, and the tick refresh is left off.
  if (!object || !object->SaleableInfo || !object->SaleableInfo->UpgradeInfo) return;
  const auto& upgrade = *object->SaleableInfo->UpgradeInfo;
  _startTime = upgrade.Start;
  CurrentUpgradeTime.Set((ModelTime(*model) - upgrade.Start).TotalSeconds());
  // The extra second makes the tick end one second after Finish: a 10-second upgrade gets a
  // maximum of 11.
  MaxUpgradeTime.Set((upgrade.Finish - upgrade.Start).TotalSeconds() + 1);
  _upgradeStart = true;
  Subscriber.EnableOnNormalized(guard);
}

void AssembleItemViewModel::RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly* model = guard.Model();
  if (!model) return;
  // With a maximum of 11, an elapsed 10.5 seconds returns here and 11 goes on.
  if (MaxUpgradeTime.Value() > (ModelTime(*model) - _startTime).TotalSeconds()) return;
  // Turned off before the form is opened, so later ticks do not open it again.
  Subscriber.DisableOnNormalized();
  UpgradeInProgress.Set(false);
  OpenWorkbenchAfterUpgrade(*model);
}

void AssembleItemViewModel::OpenWorkbenchAfterUpgrade(const IGameplayModelReadonly& model) {
  if (!_nextObjectId) return;
  const auto* scene = CurrentScene(model);
  if (!scene || !scene->Objects()) return;
  std::shared_ptr<SceneObject> bench;
  std::shared_ptr<SceneObjectPlace> playerPlace;
  for (const auto& [id, object] : *scene->Objects()) {
    // Searched by the next level's type, not by _objectId; the first match in the scene's order
    // wins.
    if (!bench && object->TypeId == *_nextObjectId) bench = object;
    if (!playerPlace && object->IsPlayer() && object->Place) {
      // A copy, so the navigation does not depend on the player object's later state.
      playerPlace = std::make_shared<SceneObjectPlace>(*object->Place);
    }
  }
  // The player's place is not required: the form opens with a null one when no player has been
  // found.
  if (!bench || !bench->IsBench()) return;
  std::make_shared<WorkbenchFormNavigation>(bench->Id, playerPlace, WorkbenchTabs::BenchCraft)
      ->Open();
}

}  // namespace game
