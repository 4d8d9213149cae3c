/*
 * Fills the detail panel of one selected recipe and runs its craft and upgrade commands. Set picks
 * the recipe and marks the model dirty; Refresh then recomputes the ingredients, derives a single
 * CraftState and sets the button and notice flags from it. While an active order for the recipe
 * exists, RefreshOnNormalized moves the progress, and once the order is gone it marks the model
 * dirty again. Ingredient evaluation leaves its result in _isNotEnough and RequiredItems, which
 * the state calculation reads, so it has to come first. Both commands share _commandRunning, so
 * one cannot start while the other is running.
 */
#include "game/view_models/modules/crafting/crafting_item_info_view_model.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <utility>

#include "base/format.h"
#include "core/view_models/collection_setters.h"
#include "game/models/common/extensions/double_extensions.h"
#include "game/models/common/localized_text.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/ids/scenes/scene_type_id.h"
#include "game/models/gameplay/modules/crafting/commands/start_player_crafting_cmd.h"
#include "game/models/gameplay/modules/crafting/commands/upgrade_recipe_cmd.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/slot_range.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/modules/scenes/battle_settings.h"
#include "game/models/gameplay/modules/scenes/battle_type_parameters.h"
#include "game/models/gameplay/modules/scenes/building_type_info.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_infos.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/crafting/crafting_cell_text.h"
#include "game/view_models/modules/inventory/carried_storages.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& InfoLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("CraftingItemInfoViewModel");
  return log;
}

// The recipe's level: the rows below it on its chain. A chain that comes back to a row ends the
// walk there, with one warning per static data set.
int32_t InfoRecipeChainLevel(const std::shared_ptr<const StaticData>& statics,
                             const ItemRecipe& recipe) {
  // Seeded with the recipe's own id, so a chain that leads back to the start is caught as well.
  std::unordered_set<int32_t> seen{static_cast<int32_t>(recipe.Id)};
  int32_t level = 0;
  // For a chain A, B, C, where C's previous is B and B's previous is A, C gets level 2 and A gets
  // level 0.
  for (auto step = recipe.Previous(*statics); step; step = step->Previous(*statics)) {
    if (!seen.insert(static_cast<int32_t>(step->Id)).second) {
      static std::mutex mutex;
      // A weak pointer remembers which data set was reported without keeping it alive. Once
      // another data set is in use the comparison fails and a broken chain is reported again.
      static std::weak_ptr<const StaticData> warned;  // guarded by mutex
      std::lock_guard lock(mutex);
      if (warned.lock() != statics) {
        warned = statics;
        InfoLog().WarnFormat("The recipe chain of '{0}' comes back to '{1}'; the walk stops there.",
                             static_cast<int32_t>(recipe.Id), static_cast<int32_t>(step->Id));
      }
      break;
    }
    ++level;
  }
  return level;
}

const ISpSceneWrapperReadonly* InfoCurrentScene(const IGameplayModelReadonly& model) {
  const auto* scenes = model.HasUser() ? model.User().Scenes() : nullptr;
  return scenes ? scenes->Current() : nullptr;
}

bool IsHomebase(const ISpSceneWrapperReadonly* scene) {
  return scene && scene->TypeId() == SceneTypeId::Homebase;
}

// The items of the item type in the scene's furniture storage; 0 without a type or storage.
int64_t StoredIn(const ISpSceneWrapperReadonly& scene, std::optional<int32_t> itemTypeId) {
  if (!itemTypeId) return 0;
  const auto* inventory = scene.Inventory();
  const auto furniture = inventory ? inventory->Storage(StorageTypeId::Furniture) : nullptr;
  return furniture ? furniture->Items().CountOf(static_cast<InventoryItemTypeId>(*itemTypeId)) : 0;
}

// Appends one line for each positive value and skips the rest. The period is tested after
// rounding, so with roundPeriod a value of 0.004 becomes 0 and gets no line. Ties go to the even
// digit: 1.125 shows as 1.12.
void AddBattleLines(std::vector<std::string>& lines, core::ILocalization& localization,
                    const BattleTypeParameters& battle, bool roundPeriod) {
  const auto add = [&](std::string_view key, double value) {
    if (value > 0) lines.push_back(localization.LocalizeFormat(key, value));
  };
  add(CraftingItemInfoViewModel::AttackLableKey, battle.Attack);
  add(CraftingItemInfoViewModel::ArmorLabelKey, battle.Armor);
  add(CraftingItemInfoViewModel::AttackSpeedLableKey,
      roundPeriod ? Rounded(battle.AttackPeriodSec, 2, MidpointRounding::ToEven)
                  : battle.AttackPeriodSec);
  add(CraftingItemInfoViewModel::MovementSpeedLableKey, battle.MovementSpeed);
}

}  // namespace

std::string_view ToString(CraftState value) noexcept {
  switch (value) {
    case CraftState::ReadyForCraft:
      return "ReadyForCraft";
    case CraftState::CraftRequiredIngredients:
      return "CraftRequiredIngredients";
    case CraftState::CraftLimitIsReached:
      return "CraftLimitIsReached";
    case CraftState::CraftRequiredSector:
      return "CraftRequiredSector";
    case CraftState::ReadyForUpgrade:
      return "ReadyForUpgrade";
    case CraftState::UpgradeRequiredBlueprints:
      return "UpgradeRequiredBlueprints";
    case CraftState::UpgradeRequiredPrevRecipe:
      return "UpgradeRequiredPrevRecipe";
    case CraftState::RequiredLevel:
      return "RequiredLevel";
  }
  // Reached only by a value that matches none of the cases, such as an integer cast to the enum.
  // Leaving out a default case lets compilers warn when a new enumerator is not handled.
  return "Unknown";
}

void CraftingItemInfoViewModel::Set(ItemRecipeId recipeId) {
  // Selecting the same recipe again causes no refresh.
  if (recipeId == _recipeId) return;
  _recipeId = recipeId;
  // The flag describes the previous recipe's ingredients; GetRequiredItems computes it anew during
  // the next Refresh.
  _isNotEnough = false;
  MarkAsDirty();
}

std::shared_ptr<const ItemRecipe> CraftingItemInfoViewModel::GetCurrentItemRecipe() const {
  const auto statics = _static->Data();
  return statics && statics->Crafting ? statics->Crafting->Recipe(_recipeId) : nullptr;
}

// Requires a guard that holds a model. The carried storages matter for the ingredient counts, and
// the homebase furniture storage for the item limit, since IsItemLimitReach counts the stored
// pieces.
void CraftingItemInfoViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                          core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  // Cleared first, so that no old id remains when the user or the inventory is missing.
  _backpackId.reset();
  if (const auto* inventory = model.HasUser() ? model.User().Inventory() : nullptr) {
    _backpackId = EnableOnCarriedStorages(subscriber, *inventory);
  }
  const auto* scene = InfoCurrentScene(model);
  if (!IsHomebase(scene)) return;
  const auto* inventory = scene->Inventory();
  if (const auto furniture = inventory ? inventory->Storage(StorageTypeId::Furniture) : nullptr) {
    subscriber.Enable(furniture->OnChanged);
  }
}

void CraftingItemInfoViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  // An id of 0 means that no recipe is selected; the properties then keep their values.
  if (static_cast<int32_t>(_recipeId) == 0) return;
  const IGameplayModelReadonly& model = *guard.Model();
  const auto statics = _static->Data();
  const auto recipe = GetCurrentItemRecipe();
  if (!recipe || !statics) {
    InfoLog().WarnFormat("Cant Find Recipes for itemTypeId {0}", static_cast<int32_t>(_recipeId));
    return;
  }
  const bool inChain = recipe->HasNext() || recipe->HasPrevious();
  // Must run before GetState: it sets _isNotEnough, and the collection filled from its result is
  // what GetState checks for being empty.
  const auto required = GetRequiredItems(guard, *recipe);
  // Padding entries arrive as empty optionals and are handed to their cells like the others, so
  // the grid's last row is complete.
  core::CollectionSetterExtensions::GetSetter(RequiredItems, required)
      .Set<RequiredResourceViewModel>([] { return std::make_shared<RequiredResourceViewModel>(); },
                                      [](const std::shared_ptr<RequiredResourceViewModel>& cell,
                                         const std::optional<RequiredResourcesParams>& params) {
                                        cell->Set(params);
                                        return cell;
                                      });

  const auto previous = recipe->Previous(*statics);
  const auto* crafting = model.HasUser() ? model.User().Crafting() : nullptr;
  const bool open = crafting && crafting->IsOpen(*recipe);
  // The visibility and activity flags below all derive from this one value, so the craft and
  // upgrade buttons are never visible together.
  const CraftState state = GetState(guard, *recipe);
  const std::optional<int32_t> limit = GetCraftLimit(*recipe);

  const auto product = AsType(static_cast<InventoryItemTypeId>(recipe->ProductId), *_static);
  ItemTypeId->Set(recipe->ProductId);
  Name.Set(product ? CraftingCellText(*_localization, product->Name.get()) : "");
  const auto& description = recipe->Description;
  ShortDescription.Set(description ? CraftingCellText(*_localization, &description->Short) : "");
  FullDescription.Set(description ? CraftingCellText(*_localization, &description->Full) : "");
  // A recipe in an upgrade chain shows the comparison table and no parameter text; a standalone
  // recipe shows the text and an empty table.
  ItemParameters.Set(inChain ? std::string() : GetItemParams(*recipe));
  // The first recipe of a chain, or a standalone one, counts as open here even if the crafting
  // wrapper does not report it as such.
  IsRecipeOpen.Set(!previous || open);
  RecipeBlueprints->Set(guard, static_cast<int32_t>(_recipeId));
  // This is the level of the row below: for the third recipe of a chain it is 1. It is empty when
  // there is no previous recipe.
  PreviousLevel.Set(previous ? std::optional<int32_t>(InfoRecipeChainLevel(statics, *previous))
                             : std::nullopt);
  const auto previousProduct =
      previous ? AsType(static_cast<InventoryItemTypeId>(previous->ProductId), *_static) : nullptr;
  PreviousItemName.Set(
      previousProduct ? CraftingCellText(*_localization, previousProduct->Name.get()) : "");
  RequiredLevel.Set(std::to_string(recipe->RequiredUserLevel.value_or(0)));
  MaxCraftTime.Set(recipe->ConstructionSeconds);
  // A missing limit and a limit of 0 or less both leave the two texts empty.
  if (limit && *limit > 0) {
    LimitReachText.Set(_localization->LocalizeFormat(CraftedItemLimitReach, *limit));
    ItemCraftLimit.Set(_localization->LocalizeFormat(CraftedItemLimit, *limit));
  } else {
    LimitReachText.Set("");
    ItemCraftLimit.Set("");
  }
  IsCraftOnMap.Set(state == CraftState::CraftRequiredSector);
  HasRequiredLevel.Set(state != CraftState::RequiredLevel);
  IsCraftedItemLimitReach.Set(state == CraftState::CraftLimitIsReached);
  CraftButtonIsVisible.Set(state == CraftState::ReadyForCraft ||
                           state == CraftState::CraftRequiredIngredients);
  CraftButtonIsActive.Set(state == CraftState::ReadyForCraft);
  // The upgrade button stays visible but inactive while blueprints are missing, just as the craft
  // button does while ingredients are missing.
  UpgradeButtonIsVisible.Set(state == CraftState::ReadyForUpgrade ||
                             state == CraftState::UpgradeRequiredBlueprints);
  UpgradeButtonIsActive.Set(state == CraftState::ReadyForUpgrade);
  IsPreviousLevelRequired.Set(state == CraftState::UpgradeRequiredPrevRecipe);
  if (inChain) {
    core::CollectionSetterExtensions::Set(ParametersTable, GetItemParametersTable(*recipe));
  } else {
    ParametersTable.Clear();
  }
  // Normalization updates are enabled only while an active order for this recipe exists; otherwise
  // they are switched off and the progress is reset.
  if (GetCraftingOrder(model)) {
    CraftInProgress.Set(true);
    Subscriber.EnableOnNormalized(guard);
  } else {
    Subscriber.DisableOnNormalized();
    CurrentCraftTime.Set(0);
    CraftInProgress.Set(false);
  }
}

// Between full refreshes only the processed time changes. When the order has ended or is no longer
// active, marking the model dirty leads to a Refresh, which switches these updates off and
// recomputes the state.
void CraftingItemInfoViewModel::RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) {
  if (const auto order = GetCraftingOrder(*guard.Model())) {
    CurrentCraftTime.Set(order->ProcessedSeconds);
    return;
  }
  CraftInProgress.Set(false);
  MarkAsDirty();
}

// Several orders may be running the same recipe; the one furthest along is shown. With 12 and 30
// processed seconds the second wins, and on a tie the earlier one in the list stays. Null orders
// and orders that are not active are skipped.
std::shared_ptr<CraftingOrder> CraftingItemInfoViewModel::GetCraftingOrder(
    const IGameplayModelReadonly& model) const {
  const auto* crafting = model.HasUser() ? model.User().Crafting() : nullptr;
  if (!crafting) return nullptr;
  std::shared_ptr<CraftingOrder> best;
  for (const auto& order : crafting->Orders()) {
    if (!order || order->RecipeId != _recipeId || order->State != OrderState::Active) continue;
    if (!best || order->ProcessedSeconds > best->ProcessedSeconds) best = order;
  }
  return best;
}

// Counts only what lies in the pockets and the backpack. The sum is kept in 64 bits and capped at
// INT32_MAX, so two large stacks cannot wrap to a negative count and look like a shortage.
int32_t CraftingItemInfoViewModel::GetUserItemsCount(core::GuardRef<IGameplayModelReadonly> guard,
                                                     InventoryItemTypeId type) const {
  const IGameplayModelReadonly& model = *guard.Model();
  const auto* inventory = model.HasUser() ? model.User().Inventory() : nullptr;
  if (!inventory) return 0;
  int64_t count = 0;
  if (const auto pockets = inventory->Pockets()) count += pockets->Items().CountOf(type);
  if (const auto backpack = inventory->Backpack()) count += backpack->Items().CountOf(type);
  return static_cast<int32_t>(std::min<int64_t>(count, INT32_MAX));
}

// Besides building the cells it resets and sets _isNotEnough, so calling it changes what GetState
// returns next.
std::vector<std::optional<RequiredResourcesParams>> CraftingItemInfoViewModel::GetRequiredItems(
    core::GuardRef<IGameplayModelReadonly> guard, const ItemRecipe& recipe) {
  _isNotEnough = false;
  std::vector<std::optional<RequiredResourcesParams>> items;
  if (recipe.Price.Ingredients) {
    for (const auto& ingredient : *recipe.Price.Ingredients) {
      const auto typeId = static_cast<InventoryItemTypeId>(ingredient.ItemTypeId);
      const auto type = AsType(typeId, *_static);
      RequiredResourcesParams params;
      params.ItemTypeId = typeId;
      params.CurrentCount = GetUserItemsCount(guard, typeId);
      params.RequiredCount = ingredient.Count;
      params.Name = type ? CraftingCellText(*_localization, type->Name.get()) : "";
      params.Description = type ? CraftingCellText(*_localization, type->Description.get()) : "";
      // One ingredient that falls short is enough; a later one that is covered does not clear the
      // flag.
      if (params.CurrentCount < ingredient.Count) _isNotEnough = true;
      items.push_back(std::move(params));
    }
  }
  // Rounds the cell count up to whole rows. If a row had 4 columns, 5 ingredients would give
  // ceil(1.25) * 4 = 8 cells, the last 3 of them empty. The cast to double keeps the division from
  // dropping the remainder. With no ingredients the result stays empty.
  const auto padded =
      static_cast<size_t>(std::ceil(static_cast<double>(items.size()) / RequiredItemsColumnsCount) *
                          RequiredItemsColumnsCount);
  items.resize(padded);
  return items;
}

// The checks run in order of priority and the first obstacle decides: the user level, then for an
// open recipe the place, the limit and the ingredients, and for a closed one the previous recipe
// and the blueprints. Refresh must have filled RequiredItems and _isNotEnough beforehand.
CraftState CraftingItemInfoViewModel::GetState(core::GuardRef<IGameplayModelReadonly> guard,
                                               const ItemRecipe& recipe) {
  const IGameplayModelReadonly& model = *guard.Model();
  const auto* hero = model.HasUser() ? model.User().Hero() : nullptr;
  // A recipe without a required level and a missing hero both end here. Passing this check implies
  // that the model has a user, which the code below relies on.
  if (!recipe.RequiredUserLevel || !hero || hero->Level() < *recipe.RequiredUserLevel) {
    return CraftState::RequiredLevel;
  }
  const auto* crafting = model.User().Crafting();
  if (crafting && crafting->IsOpen(recipe)) {
    const auto product = AsType(static_cast<InventoryItemTypeId>(recipe.ProductId), *_static);
    const auto building = product ? product->SceneRepresentation(*_static) : nullptr;
    // Only products that are placed in a scene have a building; others go straight to the
    // ingredient check.
    if (building) {
      const auto* scenes = model.User().Scenes();
      const auto* scene = scenes ? scenes->Current() : nullptr;
      if (!scene || !scene->IsSector()) return CraftState::CraftRequiredSector;
      if (IsItemLimitReach(guard, *building, recipe.Count)) return CraftState::CraftLimitIsReached;
    }
    // An empty ingredient list counts as missing ingredients, so a recipe without a price does not
    // become ready for crafting.
    return _isNotEnough || RequiredItems.Count() == 0 ? CraftState::CraftRequiredIngredients
                                                      : CraftState::ReadyForCraft;
  }
  const auto statics = _static->Data();
  const auto previous = statics ? recipe.Previous(*statics) : nullptr;
  if (!previous || !crafting || !crafting->IsOpen(*previous)) {
    return CraftState::UpgradeRequiredPrevRecipe;
  }
  // The upgrade is asked of the previous recipe, the same one whose id OnUpgradeClick passes to
  // its command.
  return crafting->CanUpgrade(*previous) ? CraftState::ReadyForUpgrade
                                         : CraftState::UpgradeRequiredBlueprints;
}

std::optional<int32_t> CraftingItemInfoViewModel::GetCraftLimit(const ItemRecipe& recipe) const {
  const auto product = AsType(static_cast<InventoryItemTypeId>(recipe.ProductId), *_static);
  const auto building = product ? product->SceneRepresentation(*_static) : nullptr;
  if (!building || !building->PlaceRequirementsInfo) return std::nullopt;
  return building->PlaceRequirementsInfo->MaxCount;
}

// Tells whether crafting count more pieces would exceed the type's maximum. With a maximum of 5, 3
// placed, 1 stored, 1 stored of a higher level and 1 to craft, the total is 6 and the limit is
// reached; a total of exactly 5 is still allowed. Outside the homebase, or with a null maximum, no
// limit applies.
bool CraftingItemInfoViewModel::IsItemLimitReach(core::GuardRef<IGameplayModelReadonly> guard,
                                                 const SceneObjectType& type, int32_t count) const {
  const std::optional<int32_t> maximum = type.PlaceRequirementsInfo
                                             ? type.PlaceRequirementsInfo->MaxCount
                                             : std::optional<int32_t>(INT32_MAX);
  const auto* scene = InfoCurrentScene(*guard.Model());
  if (!IsHomebase(scene)) return false;
  // Summed in 64 bits, so adding several counts cannot overflow before the comparison.
  int64_t total = count;
  total += StoredIn(*scene, type.InventoryRepresentationId);
  // Upgraded pieces in storage use up the same limit as the base type.
  for (const auto& higher : type.NextLevels(*_static)) {
    total += StoredIn(*scene, higher->InventoryRepresentationId);
  }
  total += scene->GetPlacedObjectsCount(type.Id);
  return maximum && total > *maximum;
}

// Collects the lines in a fixed order: battle values, weapon visibility, food effects, backpack
// size, chest size and trap values. A product that matches none of them gives an empty text, as
// does a missing product.
std::string CraftingItemInfoViewModel::GetItemParams(const ItemRecipe& recipe) const {
  const auto product = AsType(static_cast<InventoryItemTypeId>(recipe.ProductId), *_static);
  if (!product) return {};
  std::vector<std::string> lines;
  auto& localization = *_localization;
  const auto& equipment = product->EquipmentInfo;
  if (equipment && equipment->BattleParameters) {
    AddBattleLines(lines, localization, *equipment->BattleParameters, true);
  }
  if (equipment && equipment->WeaponInfo && equipment->WeaponInfo->AttackVisibility > 0) {
    lines.push_back(localization.LocalizeFormat(AttackVisibilityLableKey,
                                                equipment->WeaponInfo->AttackVisibility));
  }
  if (const auto& food = product->FoodInfo) {
    const auto add = [&](std::string_view key, double value) {
      if (value > 0) lines.push_back(localization.LocalizeFormat(key, value));
    };
    add(CurseRestoreKey, food->CurseRecovery);
    add(HealthRestoreKey, food->HealthRecovery);
    add(HungerRestoreKey, food->HungerRecovery);
    add(ThirstRestoreKey, food->ThirstRecovery);
  }
  const auto statics = _static->Data();
  const auto storageType = [&statics](int32_t id) {
    return statics && statics->Inventory
               ? statics->Inventory->Storage(static_cast<StorageTypeId>(id))
               : nullptr;
  };
  if (equipment && equipment->IsBackpack()) {
    const auto storage = storageType(static_cast<int32_t>(equipment->BackpackInfo->StorageTypeId));
    // The line is added even if the storage type is not found; the size then reads 0.
    lines.push_back(localization.LocalizeFormat(StorableInfoKey, storage ? storage->Size() : 0));
  }
  const auto building = product->SceneRepresentation(*_static);
  if (building && building->IsChest() && building->StorageInfo) {
    int64_t size = 0;
    if (const auto storage = storageType(building->StorageInfo->StorageTypeId)) {
      for (const SlotRange& range : storage->Slots) {
        // The end of a range is exclusive: Start 0 and End 10 add 10 slots. Slots of other types
        // are left out of the chest's size. Widening before the subtraction keeps it in 64 bits.
        if (range.Type == SlotTypeId::Regular) size += int64_t{range.End} - range.Start;
      }
    }
    lines.push_back(localization.LocalizeFormat(StorableInfoKey, size));
  }
  if (building && building->IsTrap() && building->BuildingInfo->BattleParameters) {
    AddBattleLines(lines, localization, *building->BuildingInfo->BattleParameters, false);
  }
  std::string text;
  // The separator goes before every line but the first, so the text has no trailing line break.
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += "\n";
    text += lines[i];
  }
  return text;
}

// Gives the product to compare against: none for an open recipe, which is shown by itself, and the
// previous recipe's product for one that is still closed. Without a crafting wrapper the recipe
// counts as closed.
std::shared_ptr<const InventoryItemType> CraftingItemInfoViewModel::PreviousRecipeProduct(
    const IGameplayModelReadonly& model, const ItemRecipe& recipe) const {
  const auto* crafting = model.HasUser() ? model.User().Crafting() : nullptr;
  if (crafting && crafting->IsOpen(recipe)) return nullptr;
  const auto statics = _static->Data();
  const auto previous = statics ? recipe.Previous(*statics) : nullptr;
  return previous ? AsType(static_cast<InventoryItemTypeId>(previous->ProductId), *_static)
                  : nullptr;
}

std::vector<ItemParameterData> CraftingItemInfoViewModel::GetItemParametersTable(
    const ItemRecipe& recipe) {
  // The caller passes no guard, so one is taken here. It has to stay in scope until the end,
  // because the model pointer is obtained from it.
  const auto guard = _model->ReadOrUseCurrent();
  const IGameplayModelReadonly* model = guard.Model();
  if (!model) return {};
  const auto battle = _settings->Get<BattleSettings>();
  // Without battle settings the attacks are treated as not separate.
  const bool separate = battle && battle->SeparateAttacksEnabled;
  const auto selected = AsType(static_cast<InventoryItemTypeId>(recipe.ProductId), *_static);
  // The second argument may be null, for an open recipe or one without a previous recipe.
  CraftingItemsComparison comparison(selected, PreviousRecipeProduct(*model, recipe));
  comparison.WithLevel()
      .WithAttack()
      .WithWallsAttack(separate)
      .WithSneakAttack(separate)
      .WithDefence()
      .WithDurability()
      .WithAttackSpeed()
      .WithWeaponVisibility();
  return comparison.Items();
}

void CraftingItemInfoViewModel::OnCraftClick() {
  if (_commandRunning) return;
  // Set before the command runs, so a second click is ignored until the finished handler clears
  // it.
  _commandRunning = true;
  auto cmd = std::make_shared<StartPlayerCraftingCmd>(_recipeId);
  // The handlers hold weak references, so a command that outlives this view model does not keep it
  // alive, and its callbacks then do nothing. They are attached before Execute so that none is
  // missed if the command finishes at once.
  cmd->IfStarting([weak = WeakFrom(this)] {
    if (const auto self = weak.lock()) self->CraftInProgress.Set(true);
  });
  // Takes back the progress flag that the starting handler set, since a failed start leaves no
  // order to show.
  cmd->IfError([weak = WeakFrom(this)] {
    if (const auto self = weak.lock()) self->CraftInProgress.Set(false);
  });
  cmd->IfFinished([weak = WeakFrom(this)] {
    if (const auto self = weak.lock()) self->_commandRunning = false;
  });
  cmd->Execute();
}

void CraftingItemInfoViewModel::OnUpgradeClick() {
  const auto recipe = GetCurrentItemRecipe();
  // An upgrade starts from the previous recipe, so the first recipe of a chain has nothing to
  // send.
  if (!recipe || !recipe->PreviousId || _commandRunning) return;
  _commandRunning = true;
  auto cmd = std::make_shared<UpgradeRecipeCmd>(*recipe->PreviousId);
  cmd->IfFinished([weak = WeakFrom(this)] {
    if (const auto self = weak.lock()) {
      self->_commandRunning = false;
      // Requests a refresh once the command has finished, because the upgrade may have opened this
      // recipe and changed its state and buttons.
      self->MarkAsDirty();
    }
  });
  cmd->Execute();
}

}  // namespace game
