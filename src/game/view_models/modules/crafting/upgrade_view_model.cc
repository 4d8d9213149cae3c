/*
 * Drives the upgrade panel: turns a building's model state and static data into display properties
 * and sends the upgrade commands. Set names the building; Refresh then rebuilds name, level and
 * price and hands the bonus texts and ingredients to the bench, recycler or chest branch. A button
 * press goes through Send, whose callbacks call StartUpdate and StopUpdate, and
 * RefreshOnNormalized moves the progress until the finish time. Both commands share
 * _commandRunning, and progress is measured from the _startTime that StartUpdate stores.
 */
#include "game/view_models/modules/crafting/upgrade_view_model.h"

#include <cmath>
#include <limits>
#include <utility>

#include "base/format.h"
#include "game/models/common/extensions/double_extensions.h"
#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_slot.h"
#include "game/models/gameplay/modules/inventory/inventory_slots_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/models/gameplay/modules/scenes/building_type_info.h"
#include "game/models/gameplay/modules/scenes/commands/upgrade_object_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/upgrade_object_with_crystals_cmd.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_id_extensions.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_infos.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/bank/navigation/minibank_popup_navigation.h"
#include "game/view_models/modules/crafting/crafting_cell_text.h"
#include "game/view_models/modules/crafting/upgrade_row.h"

namespace game {

void UpgradeViewModel::Set(int32_t sceneObjectId,
                           const std::shared_ptr<IInventoryBehaviour>& inventoryBehaviour,
                           std::function<void()> onCompleteUpdate) {
  _sceneObjectId = sceneObjectId;
  // Held weakly, so the panel does not keep the behaviour alive; if it is gone by the next
  // refresh, the ingredient cells receive null.
  _inventoryBehaviour = inventoryBehaviour;
  _onCompleteUpdate = std::move(onCompleteUpdate);
  // Subscribe binds to the storage of the building named at that moment, so a panel that is
  // already set must resubscribe when the id changes. The first Set after construction or after
  // OnDisabled only marks the panel dirty. The new id is stored above, before either call, because
  // Subscribe and Refresh look the building up by it.
  if (_isSet) {
    MarkAsDirtyAndResubscribe();
  } else {
    MarkAsDirty();
  }
  _isSet = true;
}

// Looks the building up anew on each call instead of caching it, so a changed scene or a removed
// object shows up as null. A non-null result also proves that the user, the scenes and the current
// scene exist, which CanStartUpdate relies on.
std::shared_ptr<SceneObject> UpgradeViewModel::Building(const IGameplayModelReadonly& model) const {
  if (!model.HasUser()) return nullptr;
  const auto* scenes = model.User().Scenes();
  const auto* scene = scenes ? scenes->Current() : nullptr;
  return scene ? scene->Object(_sceneObjectId) : nullptr;
}

std::string UpgradeViewModel::ItemName(int32_t itemTypeId) const {
  const auto type = AsType(static_cast<InventoryItemTypeId>(itemTypeId), *Static);
  return type ? CraftingCellText(*Localization, type->Name.get()) : std::string();
}

void UpgradeViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                 core::GuardRef<IGameplayModelReadonly> guard) {
  // The base class sets up its own subscriptions first; the early returns below skip only the
  // storage one.
  GameplayRefreshableViewModel::Subscribe(subscriber, guard);
  const IGameplayModelReadonly* model = guard.Model();
  if (!model || !model->HasUser()) return;
  const auto* scenes = model->User().Scenes();
  const auto* scene = scenes ? scenes->Current() : nullptr;
  const auto building = Building(*model);
  const auto* inventory = scene ? scene->Inventory() : nullptr;
  if (!building || !inventory) return;
  // Ingredients are put into and taken out of this storage, so its change event is what keeps
  // CanUpdate and the crystal price in step with the slots.
  if (const auto storage = inventory->Storage(building.get()))
    subscriber.Enable(storage->OnChanged);
}

void UpgradeViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  GameplayRefreshableViewModel::Refresh(guard);
  const IGameplayModelReadonly* model = guard.Model();
  if (!model || !model->HasUser()) return;
  const auto* scenes = model->User().Scenes();
  if (!scenes) return;
  // From here on the scene is taken as a reference, so the user and its scenes must have been
  // checked above.
  const auto& scene = scenes->CurrentRequired();
  const auto building = scene.Object(_sceneObjectId);
  const auto type = building ? AsType(building->TypeId, *Static) : nullptr;
  if (!type) return;
  // The level is one more than the number of lower types in the chain: a type with two previous
  // levels shows as level 3, and one with none as level 1.
  int32_t level = 1;
  for (const auto& lower : type->PreviousLevels(*Static)) {
    (void)lower;
    ++level;
  }
  // CanUpdate must be set before the price, which reads it: when all ingredients are supplied
  // nothing is left to pay for, so the price is 0, and otherwise the scene computes it for this
  // building.
  CanUpdate.Set(CanStartUpdate(*model));
  CrystalUpgradePrice.Set(
      CanUpdate.Value() ? 0 : TruncatedForDisplay(scene.UpgradePrice(*building).Crystals));
  const std::string name = type->DescriptionInfo
                               ? CraftingCellText(*Localization, type->DescriptionInfo->Name.get())
                               : std::string();
  BecnhName.Set(Localization->LocalizeFormat(BenchNameFormatKey, name, level));
  BenchDescription.Set(
      type->DescriptionInfo
          ? CraftingCellText(*Localization, type->DescriptionInfo->Description.get())
          : std::string());
  // A type without an inventory representation gives the icon id 0.
  BenchIconId->Set(type->InventoryRepresentationId.value_or(0));

  // Null at the top of the chain, which the three branches below take as the maximum level. The
  // local keeps the next type alive while they use the raw pointer.
  const auto next = type->NextType(*Static);
  // The first matching kind wins, and a thief's table is shown like a bench. A building of another
  // kind gets its name, icon and price, but its bonus texts and ingredient cells are left as they
  // were.
  if (building->IsBench() || type->IsThiefsTable()) {
    SetBenchInfo(guard, *type, next.get());
  } else if (building->IsRecycler()) {
    SetRecyclerInfo(guard, *type, next.get());
  } else if (building->IsChest()) {
    SetChestInfo(guard, *type, next.get());
  }
}

// Compares the requirements of the current type with what lies in the building's Upgrade slots;
// items the player still carries do not count.
bool UpgradeViewModel::CanStartUpdate(const IGameplayModelReadonly& model) {
  const auto building = Building(model);
  const auto type = building ? AsType(building->TypeId, *Static) : nullptr;
  const auto* ingredients = type ? UpgradeIngredients(*type) : nullptr;
  // An empty list has to be refused here, since the loop below would find nothing lacking and
  // report that the upgrade can start.
  if (!ingredients || ingredients->empty()) return false;
  const auto* scene = model.User().Scenes()->Current();
  const auto* inventory = scene ? scene->Inventory() : nullptr;
  const auto storage = inventory ? inventory->Storage(building.get()) : nullptr;
  if (!storage) return false;
  // Each ingredient must be covered in full: a requirement of 10 is met by stacks of 6 and 4, but
  // not by 6 and 3. One shortage is enough to refuse.
  for (const auto& ingredient : *ingredients) {
    if (UpgradeSupplied(*storage, static_cast<InventoryItemTypeId>(ingredient.ItemTypeId)) <
        ingredient.Count) {
      return false;
    }
  }
  return true;
}

// Builds one cell record per ingredient, in row order. The caller must make sure that the model
// has a user with scenes, as Refresh does, because both are dereferenced here without a check once
// the type has ingredients.
std::vector<std::shared_ptr<IngredientParams>> UpgradeViewModel::GetIngredientsForUpdate(
    const IGameplayModelReadonly& model, const SceneObjectType& type) {
  std::vector<std::shared_ptr<IngredientParams>> records;
  const auto* ingredients = UpgradeIngredients(type);
  if (!ingredients || ingredients->empty()) return records;
  const auto building = Building(model);
  const auto* scene = model.User().Scenes()->Current();
  const auto* inventory = scene ? scene->Inventory() : nullptr;
  const auto storage = inventory && building ? inventory->Storage(building.get()) : nullptr;
  const auto behaviour = _inventoryBehaviour.lock();
  for (const auto& ingredient : *ingredients) {
    auto record = std::make_shared<IngredientParams>();
    // The cells need these ids to address the building's storage; 0 stands in when the inventory
    // or the storage is absent.
    record->SetContainerId(inventory ? inventory->Id() : 0)
        .SetStorageId(storage ? storage->Id() : 0)
        .SetMovingBehaviour(behaviour);
    record->ItemTypeId = static_cast<InventoryItemTypeId>(ingredient.ItemTypeId);
    record->RequiredCount = ingredient.Count;
    record->ItemPlacingSlotTypeId = SlotTypeId::Upgrade;
    records.push_back(std::move(record));
  }
  // Rounds the number of cells up to whole rows of IngredientSlotsCount: 3 records give (3 + 4) /
  // 5 * 5 = 5, 5 stay 5, and 6 give 10. The integer division must come before the multiplication.
  const size_t padded =
      (records.size() + IngredientSlotsCount - 1) / IngredientSlotsCount * IngredientSlotsCount;
  // The added entries are null pointers, so whatever consumes the list must accept null as an
  // empty cell.
  records.resize(padded);
  return records;
}

void UpgradeViewModel::SetIngredients(core::GuardRef<IGameplayModelReadonly> guard,
                                      const SceneObjectType& type) {
  if (!guard.Model()) return;
  const auto records = GetIngredientsForUpdate(*guard.Model(), type);
  core::CollectionSetterExtensions::Set(IngredientItems, guard, records);
}

// Finds what the next level unlocks: the first recipe, in list order, that is bound to the next
// type's bench. Recipes without a bench are passed over, and a next type with the same id as the
// current one yields nothing.
std::shared_ptr<const ItemRecipe> UpgradeViewModel::FindRecipe(
    const SceneObjectType& currentObjectType, const SceneObjectType& nextLevelObjectType) const {
  const auto statics = Static->Data();
  if (!statics || !statics->Crafting || !statics->Crafting->Recipes) return nullptr;
  for (const auto& recipe : *statics->Crafting->Recipes) {
    if (!recipe || !recipe->Bench) continue;
    const auto bench = static_cast<SceneObjectTypeId>(*recipe->Bench);
    if (bench == nextLevelObjectType.Id && bench != currentObjectType.Id) return recipe;
  }
  return nullptr;
}

// Shows one of three faces: the full boost at the maximum level, a newly unlocked recipe, or the
// boost before and after. Each path writes empty strings to the texts of the other two, because
// the properties keep their values between refreshes and would otherwise show the previous
// building's.
void UpgradeViewModel::SetBenchInfo(core::GuardRef<IGameplayModelReadonly> guard,
                                    const SceneObjectType& type, const SceneObjectType* next) {
  BonusName.Set(GetBenchBoostName());
  CurrentDescriptionBoost.Set(GetCurrentDescriptionBoost(type));
  if (!next) {
    IsMaxLevel.Set(true);
    FullUpdateBoost.Set(GetFullUpdatedString(type));
    NewRecipeName.Set("");
    CurrentBoost.Set("");
    BoostAfterUpdate.Set("");
    return;
  }
  IsMaxLevel.Set(false);
  SetIngredients(guard, type);
  // A new recipe takes precedence over the boost, so a level that brings both shows only the
  // recipe.
  if (const auto recipe = FindRecipe(type, *next)) {
    const auto product = recipe->Product(*Static);
    const std::string name =
        product ? CraftingCellText(*Localization, product->Name.get()) : std::string();
    NewRecipeName.Set(name);
    NewRecipeItemTypeId->Set(recipe->ProductId);
    TooltipDescription.Set(DescriptionTooltipData(
        recipe->ProductId, name,
        {product ? CraftingCellText(*Localization, product->Description.get()) : std::string()}));
    FullUpdateBoost.Set("");
    CurrentBoost.Set("");
    BoostAfterUpdate.Set("");
    return;
  }
  // Both values go through the virtual operations, so a derived panel changes the numbers and
  // their format without touching this method.
  CurrentBoost.Set(GetBoostFormatString(GetBoost(type)));
  BoostAfterUpdate.Set(GetBoostFormatString(GetBoost(*next)));
  NewRecipeName.Set("");
  FullUpdateBoost.Set("");
}

void UpgradeViewModel::SetRecyclerInfo(core::GuardRef<IGameplayModelReadonly> guard,
                                       const SceneObjectType& type, const SceneObjectType* next) {
  // A type without recycler data counts as a default RecyclerTypeInfo, so the comparison below
  // needs no null checks.
  const auto recycler = [](const SceneObjectType& t) {
    return t.BuildingInfo && t.BuildingInfo->RecyclerInfo ? *t.BuildingInfo->RecyclerInfo
                                                          : RecyclerTypeInfo{};
  };
  const RecyclerTypeInfo current = recycler(type);
  const double speed = current.SpeedAcceleration * Percents;
  // A zero speed gives no description line at all, while the full boost text at the maximum level
  // is written even for zero.
  CurrentDescriptionBoost.Set(
      IsZero(speed) ? std::string() : Localization->LocalizeFormat(FullUpdatedBoostKey, speed));
  if (!next) {
    IsMaxLevel.Set(true);
    FullUpdateBoost.Set(Localization->LocalizeFormat(FullUpdatedBoostKey, speed));
    NewRecipeName.Set("");
    CurrentBoost.Set("");
    BoostAfterUpdate.Set("");
    return;
  }
  IsMaxLevel.Set(false);
  SetIngredients(guard, type);
  const RecyclerTypeInfo after = recycler(*next);
  // The bonus shown is the one that changes: when the number of offers stays the same the speed is
  // compared, otherwise the offers are and a speed change is not mentioned. Going from 2 offers to
  // 3 shows +2 and +3; going from 0 to 1 shows 0 without a plus and then +1.
  if (current.OffersCount == after.OffersCount) {
    BonusName.Set(Localization->Localize(RecycleSpeedBonusKey));
    CurrentBoost.Set(IsZero(speed) ? base::Format("{0}%", speed) : base::Format("+{0}%", speed));
    BoostAfterUpdate.Set(base::Format("+{0}%", after.SpeedAcceleration * Percents));
  } else {
    BonusName.Set(Localization->Localize(RecycleSlotBonusKey));
    CurrentBoost.Set(current.OffersCount == 0 ? base::Format("{0}", current.OffersCount)
                                              : base::Format("+{0}", current.OffersCount));
    BoostAfterUpdate.Set(base::Format("+{0}", after.OffersCount));
  }
  NewRecipeName.Set("");
  FullUpdateBoost.Set("");
}

void UpgradeViewModel::SetChestInfo(core::GuardRef<IGameplayModelReadonly> guard,
                                    const SceneObjectType& type, const SceneObjectType* next) {
  // Follows the type's storage id into the static inventory data. The result is empty when any
  // link is missing, which stays distinct from an increase of 0 until the caller chooses a
  // fallback.
  const auto increase = [this](const SceneObjectType& t) -> std::optional<int32_t> {
    const auto statics = Static->Data();
    if (!t.StorageInfo || !statics || !statics->Inventory) return std::nullopt;
    const auto storage =
        statics->Inventory->Storage(static_cast<StorageTypeId>(t.StorageInfo->StorageTypeId));
    return storage ? storage->StackSizeIncrease : std::nullopt;
  };
  const std::optional<int32_t> current = increase(type);
  if (!next) {
    IsMaxLevel.Set(true);
    // An absent increase is an empty argument, not 0.
    FullUpdateBoost.Set(
        current ? Localization->LocalizeFormat(FullBonusSceneObjectFormatKey, *current)
                : Localization->LocalizeFormat(FullBonusSceneObjectFormatKey, std::string()));
    CurrentDescriptionBoost.Set("");
    NewRecipeName.Set("");
    CurrentBoost.Set("");
    BoostAfterUpdate.Set("");
    return;
  }
  IsMaxLevel.Set(false);
  SetIngredients(guard, type);
  // Below the maximum level a missing increase is shown as 0, for the next level here and for the
  // current one further down.
  const int32_t after = increase(*next).value_or(0);
  BonusName.Set(Localization->Localize(ChestBoostNameKey));
  CurrentDescriptionBoost.Set(
      Localization->LocalizeFormat(CurrentUpdatedSceneObjectFormatKey, after));
  FullUpdateBoost.Set("");
  const auto* ingredients = UpgradeIngredients(type);
  // The before and after values are shown only for an upgrade that asks for ingredients; without a
  // list both stay blank.
  if (ingredients && !ingredients->empty()) {
    CurrentBoost.Set(base::Format("{0}", current.value_or(0)));
    BoostAfterUpdate.Set(base::Format("{0}", after));
    NewRecipeName.Set("");
  } else {
    CurrentBoost.Set("");
    BoostAfterUpdate.Set("");
  }
}

// Turns the acceleration fraction into percent: 0.25 becomes 25. A type without bench data gives
// 0, which the description hides and the boost format prints without a plus.
double UpgradeViewModel::GetBoost(const SceneObjectType& type) {
  const auto& building = type.BuildingInfo;
  return building && building->BenchInfo ? building->BenchInfo->CraftingTimeAcceleration * Percents
                                         : 0.0;
}

std::string UpgradeViewModel::GetCurrentDescriptionBoost(const SceneObjectType& type) {
  const double boost = GetBoost(type);
  return IsZero(boost) ? std::string() : Localization->LocalizeFormat(FullUpdatedBoostKey, boost);
}

std::string UpgradeViewModel::GetBenchBoostName() {
  return Localization->Localize(CraftingSpeedBonusKey);
}

std::string UpgradeViewModel::GetFullUpdatedString(const SceneObjectType& type) {
  return Localization->LocalizeFormat(FullUpdatedBoostKey, GetBoost(type));
}

std::string UpgradeViewModel::GetBoostFormatString(double boost) {
  return IsZero(boost) ? base::Format("{0}%", boost) : base::Format("+{0}%", boost);
}

template <class TCmd>
void UpgradeViewModel::Send(int32_t id) {
  // One flag serves both buttons, so a crystal upgrade cannot be sent while an ingredient upgrade
  // is still running, or the reverse.
  if (_commandRunning) return;
  _commandRunning = true;
  auto cmd = std::make_shared<TCmd>(id);
  // The callbacks capture the panel weakly, so a command that outlives the panel finds nothing to
  // update and does not prolong its life.
  cmd->IfStarting([weak = WeakFrom(this)] {
    if (const auto self = weak.lock()) self->StartUpdate();
  });
  // A refused upgrade is undone in the model: the panel stops showing it running.
  cmd->IfError([weak = WeakFrom(this)] {
    if (const auto self = weak.lock()) self->StopUpdate();
  });
  // This is the only place that lowers the flag, so it must stay registered before Execute;
  // without it both buttons would ignore further presses.
  cmd->IfFinished([weak = WeakFrom(this)] {
    if (const auto self = weak.lock()) self->_commandRunning = false;
  });
  cmd->Execute();
}

void UpgradeViewModel::OnUpdateClick() { Send<UpgradeObjectCmd>(_sceneObjectId); }

void UpgradeViewModel::OnCrystalUpgradeClick() {
  const auto guard = GuardService->ReadOrUseCurrent();
  const IGameplayModelReadonly* model = guard.Model();
  if (!model || !model->HasUser()) return;
  // The balance is checked against the same price the panel displays, as the last Refresh left it.
  const Resources price = Resources::OfCrystals(CrystalUpgradePrice.Value());
  const auto* account = model->User().Account();
  if (account && account->HasEnough(price)) {
    Send<UpgradeObjectWithCrystalsCmd>(_sceneObjectId);
  } else {
    NotEnoughCrystalsAlert(*model, price);
  }
}

// Opens the minibank for the whole price, with the building's type as the purchase reason; a
// building that has vanished gives a default type id instead of stopping the popup.
void UpgradeViewModel::NotEnoughCrystalsAlert(const IGameplayModelReadonly& model,
                                              const Resources& price) {
  const auto building = Building(model);
  std::make_shared<MinibankPopupNavigation>(
      price, PurchaseReason::NotEnoughUpdate(building ? building->TypeId : SceneObjectTypeId{}))
      ->Open();
}

void UpgradeViewModel::StartUpdate() {
  const auto guard = GuardService->ReadOrUseCurrent();
  const IGameplayModelReadonly* model = guard.Model();
  if (!model || !model->HasUser()) return;
  const auto building = Building(*model);
  // This reads the upgrade data of the object itself, not of its type. Without it there is no
  // finish time to follow, so no progress is shown.
  if (!building || !building->SaleableInfo || !building->SaleableInfo->UpgradeInfo) return;
  _startTime = ModelTime(*model);
  _finishTime = building->SaleableInfo->UpgradeInfo->Finish;
  // Progress runs in seconds from 0 to this maximum. With a start at 100 s and a finish at 160 s
  // the maximum is 60, and a model time of 130 s gives 30.
  MaxUpdateProgress.Set((_finishTime - _startTime).TotalSeconds());
  CurrentProgress.Set(0);
  IsUpdating.Set(true);
  Subscriber.EnableOnNormalized(guard);
  // Runs one step at once, after IsUpdating is set because the step returns without it. An upgrade
  // whose finish time is not later than the start thus completes here, without waiting for the
  // next tick.
  RefreshOnNormalized(guard);
}

void UpgradeViewModel::StopUpdate() {
  // An upgrade that already completed, or never showed progress, has nothing to take back. Unlike
  // normal completion, this path does not run the completion action.
  if (!IsUpdating.Value()) return;
  Subscriber.DisableOnNormalized();
  IsUpdating.Set(false);
  CurrentProgress.Set(0);
}

void UpgradeViewModel::RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly* model = guard.Model();
  if (!IsUpdating.Value() || !model || !model->HasUser()) return;
  // Recomputed from the stored start on each step instead of being added up, so skipped or uneven
  // steps cause no drift.
  CurrentProgress.Set((ModelTime(*model) - _startTime).TotalSeconds());
  if (CurrentProgress.Value() < MaxUpdateProgress.Value()) return;
  Subscriber.DisableOnNormalized();
  // Cleared before the action runs, so a nested step returns at once and the action cannot fire
  // twice for one upgrade.
  IsUpdating.Set(false);
  // Works on a copy because the action may call Set, which replaces _onCompleteUpdate while it is
  // still executing. If the panel is disabled at this moment the action is dropped, not postponed.
  if (Enabled() && _onCompleteUpdate) {
    const auto complete = _onCompleteUpdate;
    complete();
  }
}

void UpgradeViewModel::OnDisabled() {
  GameplayRefreshableViewModel::OnDisabled();
  // Makes the next Set take the plain dirty path instead of resubscribing. The building id and the
  // progress fields keep their values.
  _isSet = false;
}

}  // namespace game
