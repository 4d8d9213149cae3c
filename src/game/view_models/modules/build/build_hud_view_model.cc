/*
 * Keeps the build HUD in step with the game model and turns its clicks into scene commands.
 * Refresh rebuilds the cells, counts, info text and required resources under a read guard. Cells
 * report a tap through SelectionHandler to OnItemSelected, which sets or clears the scene's build
 * target and leaves one cell marked. The mode buttons share SetBuildMode. _currentState ties these
 * together: it decides which storage list is filled, where the selected cell is looked for and
 * whether ingredients are listed.
 */
#include "game/view_models/modules/build/build_hud_view_model.h"

#include <algorithm>
#include <utility>

#include "base/format.h"
#include "core/models/collections/list_pool.h"
#include "core/models/commands/error_handle_policy.h"
#include "core/view_models/collection_setters.h"
#include "game/models/gameplay/modules/crafting/ingredients_type_info.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/commands/set_build_mode_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/set_build_mode_settings_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/set_build_target_cmd.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_id_extensions.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_infos.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/inventory/main_activity_form_navigation.h"
#include "game/view_models/modules/build/build_reads.h"
#include "game/view_models/modules/crafting/crafting_cell_text.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& BuildHudLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("BuildHudViewModel");
  return log;
}

// The limit, upgrade and required-building checks read the sector through this, even while another
// scene is the current one.
const ISpSceneWrapperReadonly* HudSector(const IGameplayModelReadonly& model) {
  const auto* scenes = PlayerScenes(model);
  return scenes ? scenes->Sector() : nullptr;
}

// Sends the target command without an id, which stands for no target. Callers use it without
// checking whether a target is set.
void ClearBuildTarget() {
  auto cmd = std::make_shared<SetBuildTargetCmd>(std::nullopt, false, false);
  cmd->SetErrorPolicy(core::ErrorHandlePolicy::Silent);
  cmd->Execute();
}

// The upgrade price when upgrading or when the type has no build price, else the build price.
std::shared_ptr<IngredientsTypeInfo> ChosenPrice(const SceneObjectType* type, bool upgrade) {
  if (!type || !type->SaleableInfo) return nullptr;
  const auto& saleable = *type->SaleableInfo;
  if (upgrade || !saleable.IngredientsInfo) {
    // Null here means the type has no price at all; the HUD then lists no required resources.
    return saleable.UpgradeInfo ? saleable.UpgradeInfo->IngredientsInfo : nullptr;
  }
  return saleable.IngredientsInfo;
}

}  // namespace

std::string_view ToString(BuildHudState value) noexcept {
  switch (value) {
    case BuildHudState::Buildings:
      return "Buildings";
    case BuildHudState::Furniture:
      return "Furniture";
    case BuildHudState::Spawners:
      return "Spawners";
  }
  // Reached only by a number outside the enum, which a cast from an integer can produce.
  return "Unknown";
}

std::string_view ToString(InfoColor value) noexcept {
  return value == InfoColor::MissingResorces ? "MissingResorces" : "Common";
}

std::shared_ptr<const SceneObjectType> BuildHudViewModel::StaticType(int32_t typeId) const {
  return AsType(static_cast<SceneObjectTypeId>(typeId), *_static);
}

void BuildHudViewModel::OnEnabled() {
  GameplayRefreshableViewModel::OnEnabled();
  const auto guard = _guardService->ReadOrUseCurrent();
  const IGameplayModelReadonly* model = guard.Model();
  const auto* scenes = model ? PlayerScenes(*model) : nullptr;
  const auto* scene = scenes ? scenes->Current() : nullptr;
  const auto* inventory = scene ? scene->Inventory() : nullptr;
  const auto furniture = inventory ? inventory->Storage(StorageTypeId::Furniture) : nullptr;
  // Without a furniture storage the old count and the settings keep their former values.
  if (!furniture) return;
  // The baseline for the new label. It counts stored entries, not units: with 4 entries now, the
  // label appears once Refresh totals 5 or more.
  _furnitureCountOld = static_cast<int32_t>(furniture->Items().All().size());
  _buildModeSettings = scene->BuildModeSettings();
}

// Listens to the sources that can change while the HUD is open: the build target, the furniture
// storage, and the pockets and backpack that pay for building. A part that is absent at this
// moment is skipped.
void BuildHudViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                  core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  if (const auto* scene = BuildScene(model)) {
    subscriber.Enable(scene->OnBuildTargetChanged());
    if (const auto* inventory = scene->Inventory()) {
      if (const auto furniture = inventory->Storage(StorageTypeId::Furniture)) {
        subscriber.Enable(furniture->OnChanged);
      }
    }
  }
  if (const auto* inventory = model.HasUser() ? model.User().Inventory() : nullptr) {
    if (const auto pockets = inventory->Pockets()) subscriber.Enable(pockets->OnChanged);
    if (const auto backpack = inventory->Backpack()) subscriber.Enable(backpack->OnChanged);
  }
}

void BuildHudViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  {
    const auto loan = core::ListPool<BuildItemParams>::Get();
    // One borrowed list serves both collections in turn. Each fill starts by clearing it, so its
    // content has to be handed to a collection before the next fill.
    std::vector<BuildItemParams>& list = loan.List();
    GetBuildingItemsParams(list);
    core::CollectionSetterExtensions::Set(BuildItems, guard, list);
    // Only the storage list on show gets its cells built; the other kind is merely counted. In the
    // Buildings state both are counted and FurnitureItems is not touched.
    switch (_currentState) {
      case BuildHudState::Furniture:
        GetStorageParams(model, false, list);
        core::CollectionSetterExtensions::Set(FurnitureItems, guard, list);
        FurnitureCount.Set(static_cast<int32_t>(list.size()));
        SpawnersCount.Set(GetCount(model, true));
        break;
      case BuildHudState::Spawners:
        GetStorageParams(model, true, list);
        core::CollectionSetterExtensions::Set(FurnitureItems, guard, list);
        SpawnersCount.Set(static_cast<int32_t>(list.size()));
        FurnitureCount.Set(GetCount(model, false));
        break;
      case BuildHudState::Buildings:
        SpawnersCount.Set(GetCount(model, true));
        FurnitureCount.Set(GetCount(model, false));
        break;
    }
  }
  // Added in 64 bits and capped, so two large counts cannot overflow the int32 property.
  AllFurnitureCount.Set(static_cast<int32_t>(
      std::min<int64_t>(int64_t{FurnitureCount.Value()} + SpawnersCount.Value(), INT32_MAX)));
  ShowNewLabel.Set(_furnitureCountOld < AllFurnitureCount.Value());
  Tab.Set(static_cast<int32_t>(_currentState));
  // Has to follow the filling of the cells, because the text depends on which of them is selected.
  InfoText.Set(GetInfoText(model));
  UpdateRequiredBuilding(model);
  const auto* scenes = PlayerScenes(model);
  if (const auto* scene = scenes ? scenes->Current() : nullptr) {
    // Taken from the scene before UpdateRequiredResources runs, since that method lists
    // ingredients only in the Buildings state.
    _currentState = GetBuildHudState(*scene);
    _buildModeSettings = scene->BuildModeSettings();
    const auto type = scene->GetBuildTargetType();
    UpdateRequiredResources(guard, type.get());
    NeedHideWalls.Set(HasBuildModeSetting(_buildModeSettings, BuildModeSettings::WithoutWalls));
  }
}

std::function<void(const std::shared_ptr<BuildItemViewModel>&)>
BuildHudViewModel::SelectionHandler() {
  // The handler is given to cells that this view model owns. A strong capture could keep the view
  // model alive through its own cells, so a tap after its end finds nothing and is ignored.
  return [weak = WeakFrom(this)](const std::shared_ptr<BuildItemViewModel>& cell) {
    if (const auto self = weak.lock()) self->OnItemSelected(cell);
  };
}

void BuildHudViewModel::GetBuildingItemsParams(std::vector<BuildItemParams>& list) {
  list.clear();
  const auto statics = _static->Data();
  if (!statics || !statics->UserScene || !statics->UserScene->Objects) return;
  auto onClick = SelectionHandler();
  for (const auto& type : *statics->UserScene->Objects) {
    // Only first levels are offered for building: a type with a PreviousTypeId is a higher level
    // of another type.
    if (!type || !type->IsFacadePart() || type->PreviousTypeId) continue;
    const auto& facade = type->BuildingInfo->FacadePartInfo;
    if (!facade || (!facade->IsWall() && !facade->IsFloor())) continue;
    const auto id = static_cast<int32_t>(type->Id);
    // A new building has no item behind it, so the type id serves as the target id too.
    // OnItemSelected relies on the two being equal.
    list.push_back(BuildItemParams{id, id, onClick});
  }
  // TargetId is the type id for these cells, so they stand in ascending type order whatever the
  // order of the static data.
  std::stable_sort(
      list.begin(), list.end(),
      [](const BuildItemParams& a, const BuildItemParams& b) { return a.TargetId < b.TargetId; });
}

std::vector<BuildHudViewModel::StorageEntry> BuildHudViewModel::GetFurniture(
    const IGameplayModelReadonly& model, bool spawners) const {
  std::vector<StorageEntry> entries;
  const auto* scenes = PlayerScenes(model);
  if (!scenes) return entries;
  // While the wizard scene is current its own storage is read; in any other case the sector's
  // storage is used, whichever scene the player is in.
  const ISpSceneWrapperReadonly* scene =
      scenes->IsWizardCurrent() ? &scenes->CurrentRequired() : scenes->Sector();
  const auto* inventory = scene ? scene->Inventory() : nullptr;
  const auto furniture = inventory ? inventory->Storage(StorageTypeId::Furniture) : nullptr;
  if (!furniture) return entries;
  for (const auto& item : furniture->Items().All()) {
    if (!item) continue;
    const auto itemType = AsType(item->TypeId, *_static);
    auto sceneType = itemType ? itemType->SceneRepresentation(*_static) : nullptr;
    // An item with no scene type cannot be placed and is dropped. The spawner test puts each
    // remaining item in exactly one of the two lists, so their counts can be added without
    // counting anything twice.
    if (!sceneType || sceneType->IsSpawner() != spawners) continue;
    // One entry for each stored item: two items of the same type give two entries, each with its
    // own item id.
    entries.push_back(StorageEntry{std::move(sceneType), item->Id});
  }
  return entries;
}

void BuildHudViewModel::GetStorageParams(const IGameplayModelReadonly& model, bool spawners,
                                         std::vector<BuildItemParams>& list) {
  list.clear();
  auto onClick = SelectionHandler();
  for (const auto& entry : GetFurniture(model, spawners)) {
    list.push_back(BuildItemParams{static_cast<int32_t>(entry.type->Id), entry.itemId, onClick});
  }
}

int32_t BuildHudViewModel::GetCount(const IGameplayModelReadonly& model, bool spawners) const {
  // Counts through the same filter that builds the cells, so a tab's number agrees with the list
  // it opens.
  return static_cast<int32_t>(GetFurniture(model, spawners).size());
}

BuildHudState BuildHudViewModel::GetBuildHudState(const ISpSceneWrapperReadonly& scene) {
  const auto mode = scene.BuildMode();
  if (!scene.IsBuildMode() || !mode) return BuildHudState::Buildings;
  // The range check keeps the cast within the enum: 2 gives Furniture, while 0 or 4 falls back to
  // Buildings.
  if (*mode >= 1 && *mode <= 3) return static_cast<BuildHudState>(*mode);
  return BuildHudState::Buildings;
}

// Searches only the list of the current state and returns the first marked cell, so a mark left in
// the other list has no effect on the info text.
std::shared_ptr<BuildItemViewModel> BuildHudViewModel::GetSelectedItem() const {
  if (_currentState == BuildHudState::Buildings) {
    for (int32_t i = 0; i < BuildItems.Count(); ++i) {
      if (BuildItems.At(i)->IsSelected.Value()) return BuildItems.At(i);
    }
    return nullptr;
  }
  for (int32_t i = 0; i < FurnitureItems.Count(); ++i) {
    if (FurnitureItems.At(i)->IsSelected.Value()) return FurnitureItems.At(i);
  }
  return nullptr;
}

// Looks at the first floor id only. An empty result covers a type without floor requirements as
// well as a floor that has no static type or description.
std::string BuildHudViewModel::GetRequiredFloorName(const SceneObjectType& type) const {
  const auto& requirements = type.PlaceRequirementsInfo;
  if (!requirements || requirements->FloorsIds.empty()) return {};
  const auto floor = AsType(requirements->FloorsIds.front(), *_static);
  if (!floor || !floor->DescriptionInfo) return {};
  return CraftingCellText(*_localization, floor->DescriptionInfo->Name.get());
}

// Picks one message by priority: a selected cell that cannot be placed, then one that cannot be
// paid for, then an existing building whose upgrade is refused. With none of these the text is
// empty. The text colour is set here too, so callers only store the string.
std::string BuildHudViewModel::GetInfoText(const IGameplayModelReadonly& model) {
  // Reset first because only the shortage branch changes it; otherwise the colour of an earlier
  // shortage would stay on the next message.
  InfoTextColorIndex.Set(static_cast<int32_t>(InfoColor::Common));
  const auto selected = GetSelectedItem();
  const auto* sector = HudSector(model);
  if (selected && !selected->CanBuild.Value()) {
    const auto type = StaticType(selected->TypeId());
    if (!type) return _localization->Localize(NoPlaceForBuildingInfoKey);
    // The validators return a value when the check fails, so a true result means that one more
    // object would break the limit.
    if (sector && sector->ValidatePlacedCount(*type, 1)) {
      const auto& requirements = type->PlaceRequirementsInfo;
      // The limit is already reached here, so one number fills both sides: a MaxCount of 3 reads
      // as 3/3.
      const std::string limit = requirements && requirements->MaxCount
                                    ? base::Format("{0}/{0}", *requirements->MaxCount)
                                    : std::string();
      return _localization->LocalizeFormat(CantPlaceMaxCountReachedInfoKey, limit);
    }
    const std::string floorName = GetRequiredFloorName(*type);
    if (floorName.empty()) return _localization->Localize(NoPlaceForBuildingInfoKey);
    // Counts from 1 and adds one for each lower level, so a floor with two previous levels is
    // shown as level 3.
    int32_t level = 1;
    // A non-empty floor name proves that the requirements exist and hold at least one floor id,
    // which is why neither is checked again.
    if (const auto floor = AsType(type->PlaceRequirementsInfo->FloorsIds.front(), *_static)) {
      for (const auto& lower : floor->PreviousLevels(*_static)) {
        (void)lower;
        ++level;
      }
    }
    const std::string label = _localization->LocalizeFormat(FloorLevelKey, level);
    if (type->IsFurniture()) {
      return _localization->LocalizeFormat(CantPlaceFurnitureInfoKey, floorName, label);
    }
    if (type->IsFacadePart()) {
      return _localization->LocalizeFormat(CantPlaceBuildingInfoKey, floorName, label);
    }
    return _localization->Localize(NoPlaceForBuildingInfoKey);
  }
  if (selected && !CheckEnoughResources(model, *selected)) {
    InfoTextColorIndex.Set(static_cast<int32_t>(InfoColor::MissingResorces));
    return _localization->Localize(CantBuildNotEnoughResources);
  }
  if (sector && sector->IsExistingBuildingTarget()) {
    const auto target = sector->GetBuildTarget();
    const auto type = target ? AsType(target->TypeId, *_static) : nullptr;
    if (target && type && type->IsBuilding() && sector->ValidateUpgrade(*target)) {
      if (const auto next = type->NextType(*_static)) {
        // Names the floor that the next level needs, not the one under the present level.
        return _localization->LocalizeFormat(CantUpgradeBuildingInfoKey,
                                             GetRequiredFloorName(*next));
      }
    }
  }
  return {};
}

bool BuildHudViewModel::CheckEnoughResources(const IGameplayModelReadonly& model,
                                             const BuildItemViewModel& cell) const {
  const auto type = StaticType(cell.TypeId());
  const auto price = type && type->SaleableInfo ? type->SaleableInfo->IngredientsInfo : nullptr;
  // A type without a build price counts as affordable. The upgrade price plays no part here.
  if (!price) return true;
  return CanPayFromCarried(model, *price);
}

void BuildHudViewModel::UpdateRequiredBuilding(const IGameplayModelReadonly& model) {
  _requiredObject.reset();
  const auto statics = _static->Data();
  const auto required = statics && statics->UserScene
                            ? statics->UserScene->RequiredBuildingForFacadeParts
                            : std::nullopt;
  const auto* sector = HudSector(model);
  // Any level of the required building satisfies the rule. Without a sector nothing counts as
  // built, so the requirement stands. The id is kept for CraftRequiredObject.
  if (required && !(sector && sector->ContainsAnyLevelOf(*required))) _requiredObject = required;
  CanBuildFacadeParts.Set(!_requiredObject);
  if (!_requiredObject) {
    RequirementDescription.Set("");
    return;
  }
  const auto type = AsType(*_requiredObject, *_static);
  const std::string name = type && type->DescriptionInfo
                               ? CraftingCellText(*_localization, type->DescriptionInfo->Name.get())
                               : std::string();
  RequirementDescription.Set(_localization->LocalizeFormat(BuildingRequiredKey, name));
}

void BuildHudViewModel::UpdateRequiredResources(core::GuardRef<IGameplayModelReadonly> guard,
                                                const SceneObjectType* type) {
  const IGameplayModelReadonly& model = *guard.Model();
  const auto* scenes = PlayerScenes(model);
  const auto* scene = scenes ? scenes->Current() : nullptr;
  // With no current scene the resource cells and their marks stay as they were.
  if (!scene) return;
  // Both conditions are needed: a building at its top level has no next type, so it is priced as a
  // new build.
  const bool upgrade = scene->IsExistingBuildingTarget() && type && type->NextTypeId;
  std::vector<int32_t> ids;
  // In the other states the ids stay empty, which empties the collection and hides the resource
  // panel.
  if (type && _currentState == BuildHudState::Buildings) {
    const auto price = ChosenPrice(type, upgrade);
    if (price && price->Ingredients) {
      for (const auto& ingredient : *price->Ingredients) ids.push_back(ingredient.ItemTypeId);
    }
  }
  core::CollectionSetterExtensions::Set(RequiredResources, guard, ids);
  ShowRequiredResources.Set(RequiredResources.Count() > 0);
  // Marks the cells just created, so it has to come after the collection is set.
  UpdateResourceStatus(model, type, upgrade);
}

void BuildHudViewModel::UpdateResourceStatus(const IGameplayModelReadonly& model,
                                             const SceneObjectType* type, bool upgrade) {
  const auto price = ChosenPrice(type, upgrade);
  if (!price || !price->Ingredients || price->Ingredients->empty()) return;
  const auto* inventory = model.HasUser() ? model.User().Inventory() : nullptr;
  const auto carried = inventory ? inventory->PocketsWithBackpack() : nullptr;
  for (int32_t i = 0; i < RequiredResources.Count(); ++i) {
    const auto& cell = RequiredResources.At(i);
    const int32_t typeId = cell->InventoryItemTypeId->Value();
    const auto ingredient = std::find_if(
        price->Ingredients->begin(), price->Ingredients->end(),
        [typeId](const IngredientTypeInfo& entry) { return entry.ItemTypeId == typeId; });
    // A cell whose type is not in the price keeps its present mark.
    if (ingredient == price->Ingredients->end()) continue;
    // Pockets and backpack are checked together, so an ingredient may be split between them.
    // Without an inventory every matched cell is marked as lacking.
    cell->IsEnoughResource.Set(carried != nullptr && carried->CanWithdraw(*ingredient));
  }
}

void BuildHudViewModel::OnItemSelected(const std::shared_ptr<BuildItemViewModel>& cell) {
  if (!cell) return;
  // A cell that arrives unselected has been switched off, so dropping the target is all that is
  // left to do.
  if (!cell->IsSelected.Value()) {
    ClearBuildTarget();
    return;
  }
  BuildHudLog().InfoFormat("OnItemSelected id={0}", cell->TypeId());
  bool canTarget = false;
  {
    // The guard lives only in this block, so the read is over before a command executes below.
    const auto guard = _guardService->ReadOrUseCurrent();
    canTarget =
        cell->CanBuild.Value() && guard.Model() && CheckEnoughResources(*guard.Model(), *cell);
  }
  if (canTarget) {
    // The last flag tells a stored item from a new building. A building cell with type 12 and
    // target 12 sends false; a stored item 845 of type 30 sends true.
    auto cmd = std::make_shared<SetBuildTargetCmd>(cell->TargetId(), false,
                                                   cell->TargetId() != cell->TypeId());
    cmd->SetErrorPolicy(core::ErrorHandlePolicy::Silent);
    cmd->Execute();
  } else {
    // The cell still gets its mark below although it has no target, so GetInfoText can explain why
    // it cannot be built.
    ClearBuildTarget();
  }
  for (int32_t i = 0; i < BuildItems.Count(); ++i) {
    // Together with the loop below this keeps a single mark across both lists.
    BuildItems.At(i)->IsSelected.Set(BuildItems.At(i) == cell);
  }
  for (int32_t i = 0; i < FurnitureItems.Count(); ++i) {
    FurnitureItems.At(i)->IsSelected.Set(FurnitureItems.At(i) == cell);
  }
  // A fresh guard, taken after the command and the marks, because GetInfoText looks up the
  // selected cell and the scene's target.
  const auto guard = _guardService->ReadOrUseCurrent();
  if (!guard.Model()) return;
  InfoText.Set(GetInfoText(*guard.Model()));
  const auto type = StaticType(cell->TypeId());
  UpdateRequiredResources(guard, type.get());
}

void BuildHudViewModel::SetBuildMode(BuildHudState state) {
  // Set at once, so the next refresh fills the list of the new mode.
  _currentState = state;
  MarkAsDirty();
  std::make_shared<SetBuildModeCmd>(static_cast<int32_t>(state))->Execute();
  // A target chosen in the former mode does not carry over to the new one.
  ClearBuildTarget();
}

void BuildHudViewModel::OnBuildingClick() {
  BuildHudLog().Info("OnBuildingClick()");
  SetBuildMode(BuildHudState::Buildings);
}

void BuildHudViewModel::OnFurnitureClick() {
  BuildHudLog().Info("OnFurnitureClick()");
  SetBuildMode(BuildHudState::Furniture);
}

void BuildHudViewModel::OnSpawnersClick() {
  BuildHudLog().Info("OnSpawnersClick()");
  SetBuildMode(BuildHudState::Spawners);
}

void BuildHudViewModel::OnCloseClick() {
  BuildHudLog().Info("OnClose()");
  _currentState = BuildHudState::Buildings;
  ClearBuildTarget();
  // Passing false switches build mode off, where SetBuildMode passes the number of a list.
  std::make_shared<SetBuildModeCmd>(false)->Execute();
  if (!OnExit.IsEmpty()) OnExit.Raise();
  // The present total becomes the new baseline, so what was there on closing does not raise the
  // label again; only a later increase does.
  _furnitureCountOld = AllFurnitureCount.Value();
  ShowNewLabel.Set(false);
}

void BuildHudViewModel::OnHideWallsClick() {
  // Flips the wall bit alone and leaves the other settings as they are, so a second click restores
  // the first state.
  _buildModeSettings ^= static_cast<int32_t>(BuildModeSettings::WithoutWalls);
  ClearBuildTarget();
  std::make_shared<SetBuildModeSettingsCmd>(_buildModeSettings)->Execute();
  // NeedHideWalls is written only by Refresh, so the click shows its effect once the refresh has
  // run.
  MarkAsDirty();
}

void BuildHudViewModel::CraftRequiredObject() {
  if (!_requiredObject) return;
  const auto type = AsType(*_requiredObject, *_static);
  // The craft tab opens on the building's inventory item, so a building without one has nothing to
  // open.
  if (!type || !type->InventoryRepresentationId) return;
  std::make_shared<MainActivityFormNavigation>(MainActivityFormTabs::CraftTab,
                                               *type->InventoryRepresentationId)
      ->Open();
}

}  // namespace game
