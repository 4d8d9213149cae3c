/*
 * Keeps a bench form in step with the model: recipe and ingredient cells, output slot, lock texts,
 * buttons and boost prices. Refresh takes a BenchRead, chooses the recipe, refills the recipe
 * cells if needed and runs UpdateBenchState, whose steps share SelectedRecipe, SelectedCount and
 * IsLocked and so depend on their order. A cell's choice arrives through _recipeSelectorHandler in
 * ChangeRecipeSelection, which either redraws or sends a SelectRecipeCmd. While an order is
 * active, a tick updates prices and craft time. Craft and boost commands share _commandRunning, so
 * one of them runs at a time.
 */
#include "game/view_models/modules/crafting/bench_view_model.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/view_models/collection_setters.h"
#include "game/models/common/extensions/double_extensions.h"
#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper.h"
#include "game/models/gameplay/modules/ads/ads_settings.h"
#include "game/models/gameplay/modules/ads/ads_type.h"
#include "game/models/gameplay/modules/ads/advertisement.h"
#include "game/models/gameplay/modules/ads/commands/process_rewarded_video_cmd.h"
#include "game/models/gameplay/modules/crafting/commands/boost_bench_crafting_cmd.h"
#include "game/models/gameplay/modules/crafting/commands/start_bench_crafting_cmd.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/modules/equipment/equipment_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_slot.h"
#include "game/models/gameplay/modules/inventory/inventory_slots_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/slot_range.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/models/gameplay/modules/scenes/battle_type_parameters.h"
#include "game/models/gameplay/modules/scenes/commands/select_recipe_cmd.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_id_extensions.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_infos.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/bank/navigation/minibank_popup_navigation.h"
#include "game/view_models/modules/crafting/crafting_cell_text.h"

namespace game {
namespace {

// An occupied slot of a bench storage: its index and item.
struct Occupied {
  int32_t index = 0;
  std::shared_ptr<InventoryItem> item;
};

// The occupied slots of the storage type's ranges of the given slot types, range by range in the
// storage type's order, each from Start up to End.
std::vector<Occupied> OccupiedSlots(const InventoryStorageWrapperReadonly& storage,
                                    std::initializer_list<SlotTypeId> types) {
  std::vector<Occupied> occupied;
  for (const SlotRange& range : storage.Type().Slots) {
    // The order of the types argument does not matter: results follow the storage type's ranges,
    // which decides what front() means to the callers.
    if (std::find(types.begin(), types.end(), range.Type) == types.end()) continue;
    // End is left out: a range with Start 2 and End 5 covers slots 2, 3 and 4.
    for (int32_t index = range.Start; index < range.End; ++index) {
      const auto slot = storage.Slots().One(index);
      if (!slot) continue;
      // A slot whose item cannot be found counts as empty.
      if (auto item = storage.Items().One(slot->ItemId)) occupied.push_back({index, item});
    }
  }
  return occupied;
}

// Compares types only, not counts. A recipe without an ingredient list has no match.
bool HasIngredient(const ItemRecipe& recipe, InventoryItemTypeId type) {
  if (!recipe.Price.Ingredients) return false;
  return std::any_of(recipe.Price.Ingredients->begin(), recipe.Price.Ingredients->end(),
                     [type](const auto& ingredient) {
                       return ingredient.ItemTypeId == static_cast<int32_t>(type);
                     });
}

// The number of lower levels of the type plus 1.
int32_t LevelNumber(const SceneObjectType& type, const IStaticDataService& statics) {
  int32_t level = 1;
  for (const auto& lower : type.PreviousLevels(statics)) {
    (void)lower;
    ++level;
  }
  return level;
}

}  // namespace

// What one pass reads of the bench. The plain pointers belong to the model, so a BenchRead must
// not outlive the guard it was read under; info points into object, which is held here. Fields
// past the first missing link stay null.
struct BenchViewModel::BenchRead {
  const ISpSceneWrapperReadonly* scene = nullptr;
  std::shared_ptr<SceneObject> object;
  const BenchObjectInfo* info = nullptr;
  std::shared_ptr<const SceneObjectType> type;
  std::shared_ptr<const InventoryStorageWrapperReadonly> storage;
  std::shared_ptr<CraftingOrder> order;
  const CraftingWrapperReadonly* crafting = nullptr;
  int32_t containerId = 0;
};

// What a recipe cell of the bench reads beside its record: the static data and texts, the bench's
// type (its level line, its crafting time), its output slot and its order. The slots the put and
// take moves fill are not among them.
struct BenchViewModel::RecipeCellsRead {
  // Weak, so remembering what the cells were filled from does not keep replaced static data alive.
  std::weak_ptr<const StaticData> statics;
  uint64_t localization = 0;
  SceneObjectTypeId benchType{};
  bool hasStorage = false;
  bool anySlot = false;
  std::optional<InventoryItemTypeId> output;
  bool outputCrafted = false;
  std::optional<ItemRecipeId> orderRecipe;
  std::optional<OrderState> orderState;

  bool SameAs(const RecipeCellsRead& other) const {
    // Neither pointer ordering before the other means both share one owner. An expired or empty
    // pointer never counts as the same, so cells are refilled while static data is missing.
    const bool sameStatics = !statics.owner_before(other.statics) &&
                             !other.statics.owner_before(statics) && !statics.expired();
    return sameStatics && localization == other.localization && benchType == other.benchType &&
           hasStorage == other.hasStorage && anySlot == other.anySlot && output == other.output &&
           outputCrafted == other.outputCrafted && orderRecipe == other.orderRecipe &&
           orderState == other.orderState;
  }
};

BenchViewModel::BenchRead BenchViewModel::ReadBench(const IGameplayModelReadonly& model) const {
  BenchRead read;
  // Id 0 stands for no bench. From here on each step needs the one before it, and the first gap
  // returns what has been read so far.
  if (_workbenchId == 0 || !model.HasUser()) return read;
  const auto& user = model.User();
  const auto* scenes = user.Scenes();
  read.scene = scenes ? scenes->Current() : nullptr;
  if (!read.scene) return read;
  read.object = read.scene->Object(_workbenchId);
  if (!read.object) return read;
  read.info = read.object->BuildingInfo && read.object->BuildingInfo->BenchInfo
                  ? read.object->BuildingInfo->BenchInfo.get()
                  : nullptr;
  read.type = AsType(read.object->TypeId, *_static);
  if (const auto* inventory = read.scene->Inventory()) {
    read.containerId = inventory->Id();
    // Looked up through the object, so the result is this bench's own storage and may be null even
    // when the scene has an inventory.
    read.storage = inventory->Storage(read.object.get());
  }
  read.crafting = user.Crafting();
  read.order = read.crafting ? read.crafting->Order(*read.object) : nullptr;
  return read;
}

std::shared_ptr<const ItemRecipe> BenchViewModel::Recipe(std::optional<ItemRecipeId> id) const {
  const auto statics = _static->Data();
  // Also null while the static data or its crafting part is absent, so callers test the result
  // before use.
  return statics && statics->Crafting ? statics->Crafting->Recipe(id) : nullptr;
}

std::string BenchViewModel::ItemTypeName(int32_t itemTypeId) const {
  const auto type = AsType(static_cast<InventoryItemTypeId>(itemTypeId), *_static);
  return type ? CraftingCellText(*_localization, type->Name.get()) : std::string();
}

void BenchViewModel::Set(int32_t wbId, SceneObjectPlace objectPlace) {
  // Computed before the fields are overwritten; after the assignments below the comparison would
  // hold every time.
  const bool same = _isInited && wbId == _workbenchId && objectPlace == _playerPlace;
  // Forgetting the last read makes UpdateRecipes refill the cells for the new bench.
  if (wbId != _workbenchId) _recipeCellsRead.reset();
  _workbenchId = wbId;
  _playerPlace = std::move(objectPlace);
  MarkAsDirty();
  // The same bench again (its form refreshing): the refresh resubscribes only when what the
  // subscription holds is no longer what the model has.
  if (_isInited && !same) MarkAsDirtyAndResubscribe();
  _isInited = true;
}

BenchViewModel::Subscribed BenchViewModel::SubscribedNow(
    const IGameplayModelReadonly& model) const {
  // Used both when subscribing and when checking in Refresh, so the two results can be compared
  // field by field. Without a user it stays empty.
  Subscribed now;
  if (!model.HasUser()) return now;
  const auto& user = model.User();
  // The address serves as the user's identity: another user object makes the comparison in Refresh
  // fail and leads to a new subscription.
  now.user = &user;
  now.crafting = user.Crafting();
  now.scenes = user.Scenes();
  now.bench = ReadBench(model).storage;
  if (const auto* inventory = user.Inventory()) {
    now.inventory = inventory;
    now.pockets = inventory->Pockets();
    now.backpack = inventory->Backpack();
  }
  return now;
}

void BenchViewModel::SetCallbacks(const std::shared_ptr<IInventoryBehaviour>& inventoryBehaviour,
                                  std::function<void()> putAllState) {
  _inventoryBehaviour = inventoryBehaviour;
  _updateCanPutAll = std::move(putAllState);
}

void BenchViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                               core::GuardRef<IGameplayModelReadonly> guard) {
  GameplayRefreshableViewModel::Subscribe(subscriber, guard);
  // Cleared before the early return, so that once a user appears Refresh sees a difference and
  // subscribes again.
  _subscribed = {};
  const IGameplayModelReadonly* model = guard.Model();
  if (!model || !model->HasUser()) return;
  const auto& user = model->User();
  if (const auto* crafting = user.Crafting()) subscriber.Enable(crafting->OnChanged);
  if (const auto* scenes = user.Scenes()) {
    const int32_t benchId = _workbenchId;
    subscriber.Enable(scenes->OnObjectChanged, [benchId](const std::shared_ptr<SceneObject>& o) {
      return o && o->Id == benchId;
    });
  }
  // Has to name the same storages that are enabled below; otherwise Refresh would compare the
  // model against something not listened to.
  _subscribed = SubscribedNow(*model);
  if (_subscribed.bench) subscriber.Enable(_subscribed.bench->OnChanged);
  if (const auto* inventory = user.Inventory()) {
    subscriber.Enable(inventory->OnChanged());
    if (_subscribed.pockets) subscriber.Enable(_subscribed.pockets->OnChanged);
    if (_subscribed.backpack) subscriber.Enable(_subscribed.backpack->OnChanged);
  }
}

void BenchViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  // A mark left by an earlier pass must not silence a later selection.
  _shownForReselect.reset();
  if (_workbenchId == 0) return;
  const IGameplayModelReadonly* model = guard.Model();
  if (!model) return;
  // Another storage of the bench, another backpack worn, another player's data: follow them.
  if (!(SubscribedNow(*model) == _subscribed)) MarkAsDirtyAndResubscribe();
  const BenchRead bench = ReadBench(*model);
  // Chosen before the cells are filled, because every record carries the selection and all of
  // UpdateBenchState works from it.
  SelectedRecipe = GetRecipeToSelect(*model, bench);
  if (!bench.object) return;
  // Kept for OnCraftClick, which takes the sound id from it without reading the model.
  _benchSot = bench.type;
  if (!bench.type) return;
  const std::string name =
      bench.type->DescriptionInfo
          ? CraftingCellText(*_localization, bench.type->DescriptionInfo->Name.get())
          : std::string();
  WorkbenchName.Set(_localization->LocalizeFormat(WorkbenchNameWithLevel, name,
                                                  LevelNumber(*bench.type, *_static)));
  // The result tells whether the cells were refilled; only then is a repeated selection expected
  // from them.
  const bool refilled = UpdateRecipes(bench);
  UpdateBenchState(guard);
  // The selected recipe's cell, refilled above, selects itself again later in this pass; the
  // state it would update is the one just shown.
  for (int32_t i = 0; refilled && SelectedRecipe && i < RecipeItems.Count(); ++i) {
    const auto cell = RecipeItems.At(i);
    if (cell && cell->Enabled() && cell->Params && cell->Params->RecipeId == *SelectedRecipe) {
      // ChangeRecipeSelection takes this mark once and then skips its own UpdateBenchState, which
      // would repeat the work done above.
      _shownForReselect = SelectedRecipe;
    }
  }
  // The tick needs no switching off here: RefreshOnNormalized turns itself off when it finds no
  // order.
  if (!bench.order) return;
  Ads->TryRequestRewardVideo();
  if (bench.order->State == OrderState::Active) {
    // Run once directly so that price and remaining time are right before the first tick comes.
    RefreshOnNormalized(guard);
    Subscriber.EnableOnNormalized(guard);
  } else {
    Subscriber.DisableOnNormalized();
  }
}

// The player's choice in this form wins, then the recipe the bench itself holds, then the first
// recipe of the line's lowest bench. Empty only when the bench's type is unknown.
std::optional<ItemRecipeId> BenchViewModel::GetRecipeToSelect(const IGameplayModelReadonly& model,
                                                              const BenchRead& bench) const {
  (void)model;
  if (auto selected = _recipeSelectorHandler.SelectedRecipeId()) return selected;
  if (bench.info && bench.info->RecipeId) return bench.info->RecipeId;
  if (!bench.type) return std::nullopt;
  // The line's lowest bench, or the bench itself.
  const SceneObjectType* defaultBench = bench.type.get();
  std::vector<std::shared_ptr<const SceneObjectType>> lower;
  for (const auto& level : bench.type->PreviousLevels(*_static)) lower.push_back(level);
  // Goes from the lowest level upwards. If level 1 is no bench, level 2 is one and this is level
  // 3, the loop passes over 1 and stops at 2.
  for (auto it = lower.rbegin(); it != lower.rend(); ++it) {
    if ((*it)->IsBench()) {
      defaultBench = it->get();
      break;
    }
  }
  const auto statics = _static->Data();
  if (statics && statics->Crafting && statics->Crafting->Recipes) {
    for (const auto& recipe : *statics->Crafting->Recipes) {
      if (recipe && recipe->Bench &&
          static_cast<SceneObjectTypeId>(*recipe->Bench) == defaultBench->Id) {
        return recipe->Id;
      }
    }
  }
  // Reached when the static data is absent or lists no recipe for that bench; the exception then
  // ends the Refresh that asked.
  throw base::InvalidOperationException(
      base::Format("No recipe for the bench type {0} in the static crafting data.",
                   static_cast<int32_t>(defaultBench->Id)));
}

// Returns true when the cells were filled again and false when they already match, which spares
// them a refresh.
bool BenchViewModel::UpdateRecipes(const BenchRead& bench) {
  const SceneObjectType& type = *bench.type;
  // The rows stay alive through the static data the service holds.
  std::vector<std::shared_ptr<const SceneObjectType>> lower;
  for (const auto& level : type.PreviousLevels(*_static)) lower.push_back(level);
  std::vector<std::shared_ptr<const SceneObjectType>> higher;
  for (const auto& level : type.NextLevels(*_static)) higher.push_back(level);
  std::vector<const SceneObjectType*> line;
  // Puts the levels in rising order with the bench's own in its place: for level 2 of 4 the line
  // is 1, 2, 3, 4, and the recipe cells follow it.
  for (auto it = lower.rbegin(); it != lower.rend(); ++it) line.push_back(it->get());
  line.push_back(&type);
  for (const auto& level : higher) line.push_back(level.get());

  std::vector<RecipeParams> records;
  const auto statics = _static->Data();
  const auto* recipes = statics && statics->Crafting && statics->Crafting->Recipes
                            ? &*statics->Crafting->Recipes
                            : nullptr;
  for (const auto& level : line) {
    // Levels that are not benches add nothing. Without recipes no record is made, so the list ends
    // up empty.
    if (!level->IsBench() || !recipes) continue;
    for (const auto& recipe : *recipes) {
      if (!recipe || !recipe->Bench || !recipe->IsVisible ||
          static_cast<SceneObjectTypeId>(*recipe->Bench) != level->Id) {
        continue;
      }
      RecipeParams params;
      params.RecipeId = recipe->Id;
      params.WorkbenchId = _workbenchId;
      params.SelectedRecipeId = SelectedRecipe;
      // A plain pointer to a member of this view model, so the cells may use it only as long as
      // this object lives.
      params.RecipeSelectorHandler = &_recipeSelectorHandler;
      records.push_back(params);
    }
  }

  // The cells refresh themselves on the hero's and the crafting's changes; of the bench they read
  // only what RecipeCellsRead holds, so a put or take of ingredients leaves them as they are.
  RecipeCellsRead read;
  read.statics = statics;
  read.localization = _localization->Revision();
  read.benchType = bench.object->TypeId;
  read.hasStorage = bench.storage != nullptr;
  // Mirrors what BenchRecipeViewModel reads in UpdateWorkbenchState, down to the first Crafting
  // range and its Start slot. If a cell begins to read more of the bench, it has to be added here
  // too, or cells will keep old values.
  if (bench.storage && !bench.storage->Slots().All().empty()) {
    read.anySlot = true;
    for (const SlotRange& range : bench.storage->Type().Slots) {
      if (range.Type != SlotTypeId::Crafting) continue;
      const auto slot = bench.storage->Slots().One(range.Start);
      const auto item = slot ? bench.storage->Items().One(slot->ItemId) : nullptr;
      if (item) {
        read.output = item->TypeId;
        read.outputCrafted = item->IsBeingCrafted();
      }
      break;
    }
  }
  if (bench.order) {
    read.orderRecipe = bench.order->RecipeId;
    read.orderState = bench.order->State;
  }
  // Compares the record fields set above. A further field needs a comparison here, or a change in
  // it alone would not reach the cells.
  const auto sameRecord = [](const BenchRecipeViewModel& cell, const RecipeParams& params) {
    return cell.Params && cell.Params->RecipeId == params.RecipeId &&
           cell.Params->WorkbenchId == params.WorkbenchId &&
           cell.Params->SelectedRecipeId == params.SelectedRecipeId &&
           cell.Params->RecipeSelectorHandler == params.RecipeSelectorHandler;
  };
  // The counts are compared first, so the loop below can index both lists; it stops at the first
  // difference.
  bool same = _recipeCellsRead && _recipeCellsRead->SameAs(read) &&
              RecipeItems.Count() == static_cast<int32_t>(records.size());
  for (size_t i = 0; same && i < records.size(); ++i) {
    const auto cell = RecipeItems.At(static_cast<int32_t>(i));
    same = cell && sameRecord(*cell, records[i]);
  }
  if (same) return false;
  // Replaced only together with a refill, so it describes the state the cells were last filled
  // from.
  _recipeCellsRead = std::make_shared<const RecipeCellsRead>(std::move(read));

  core::CollectionSetterExtensions::GetSetter(RecipeItems, records)
      .Set<BenchRecipeViewModel>(
          [] { return std::make_shared<BenchRecipeViewModel>(); },
          [](const std::shared_ptr<BenchRecipeViewModel>& cell, const RecipeParams& params) {
            cell->Set(params);
            return cell;
          });
  return true;
}

void BenchViewModel::UpdateBenchState(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly* model = guard.Model();
  if (!model) return;
  // Read again because ChangeRecipeSelection also comes here, with nothing but a guard.
  const BenchRead bench = ReadBench(*model);
  if (!bench.object) return;
  // The order matters: UpdateIngredients sets IsLocked, and UpdateButtons reads both that and the
  // count set here.
  UpdateCount(bench);
  UpdateIngredients(guard);
  UpdateSlots(guard, bench);
  UpdateButtons(*model, bench);
  const auto recipe = Recipe(SelectedRecipe);
  if (recipe) {
    SelectedItemTypeId.Set(recipe->ProductId);
    SelectedItemName.Set(ToString(static_cast<InventoryItemTypeId>(recipe->ProductId)));
  }
  // Called last, so the callback finds counts, lock and buttons already up to date.
  if (_updateCanPutAll) _updateCanPutAll();
}

// The lighter path: cells, output slot and lock stay as they are, so UpdateButtons works with the
// IsLocked of the last full update.
void BenchViewModel::RefreshCountsAndButtons(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly* model = guard.Model();
  if (!model) return;
  const BenchRead bench = ReadBench(*model);
  if (!bench.object) return;
  UpdateCount(bench);
  UpdateButtons(*model, bench);
  if (_updateCanPutAll) _updateCanPutAll();
}

void BenchViewModel::UpdateCount(const BenchRead& bench) {
  if (bench.order) {
    // An order with 4 pending gives 4, an order without a pending count gives -1, and no order
    // gives 0. UpdateButtons multiplies by this value.
    SelectedCount.Set(bench.order->PendingCount.value_or(-1));
  } else {
    SelectedCount.Set(0);
  }
}

// Besides answering, writes the lock properties: first for a recipe of a higher or foreign bench,
// then for another running order, then for items in the way. LockedText keeps its last value when
// the answer is false, so it has meaning only while IsLocked is true.
bool BenchViewModel::IsRecipeLocked(const IGameplayModelReadonly& model) {
  const BenchRead bench = ReadBench(model);
  const auto recipe = Recipe(SelectedRecipe);
  if (!bench.object || !recipe) {
    IsLockedByLevel.Set(false);
    LockedLevelText.Set("");
    return false;
  }
  const std::string productName = ItemTypeName(recipe->ProductId);

  if (recipe->Bench && bench.type) {
    const auto recipeBench = static_cast<SceneObjectTypeId>(*recipe->Bench);
    // The bench's own type and its lower levels may craft the recipe, the same rule the recipe
    // cells apply.
    bool own = recipeBench == bench.type->Id;
    for (const auto& lower : bench.type->PreviousLevels(*_static)) {
      own = own || lower->Id == recipeBench;
    }
    if (!own) {
      IsLockedByLevel.Set(true);
      const auto recipeBenchType = AsType(recipeBench, *_static);
      LockedLevelText.Set(_localization->LocalizeFormat(
          WorkbenchRecipeLockedByLevel, productName,
          recipeBenchType ? LevelNumber(*recipeBenchType, *_static) : 1));
      return true;
    }
  }
  IsLockedByLevel.Set(false);
  LockedLevelText.Set("");

  // Another recipe's order locks only while it is Active; in another state the items left in the
  // storage decide below.
  if (bench.order && bench.order->RecipeId != *SelectedRecipe &&
      bench.order->State == OrderState::Active) {
    const auto running = Recipe(bench.order->RecipeId);
    LockedText.Set(
        _localization->LocalizeFormat(WorkbenchLockedInProgress, productName,
                                      running ? ItemTypeName(running->ProductId) : std::string()));
    return true;
  }
  if (!bench.storage || bench.storage->IsEmpty()) return false;

  const auto product = static_cast<InventoryItemTypeId>(recipe->ProductId);
  const auto lockedBy = [&](const InventoryItem& item) {
    LockedText.Set(_localization->LocalizeFormat(WorkbenchLockedNotEmpty, productName,
                                                 ItemTypeName(static_cast<int32_t>(item.TypeId))));
    return true;
  };
  for (const Occupied& slot :
       OccupiedSlots(*bench.storage, {SlotTypeId::Crafting, SlotTypeId::Regular})) {
    // An item that is neither product nor ingredient blocks the recipe. For planks made from wood,
    // a stone in a slot locks it and wood does not.
    if (slot.item->TypeId != product && !HasIngredient(*recipe, slot.item->TypeId)) {
      return lockedBy(*slot.item);
    }
  }
  const auto regular = OccupiedSlots(*bench.storage, {SlotTypeId::Regular});
  // Items that would fit still lock when the bench is set to another recipe: wood put in for a
  // chair blocks planks until it is taken out.
  if (!regular.empty() && bench.info && bench.info->RecipeId &&
      *bench.info->RecipeId != *SelectedRecipe) {
    return lockedBy(*regular.front().item);
  }
  const auto crafting = OccupiedSlots(*bench.storage, {SlotTypeId::Crafting});
  // The output may hold something that passed the first check as an ingredient. Finished planks
  // there block a chair made from planks, because the slot is needed for the chair.
  if (crafting.empty() || crafting.front().item->TypeId == product) return false;
  return lockedBy(*crafting.front().item);
}

void BenchViewModel::UpdateIngredients(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly* model = guard.Model();
  if (!model) return;
  // Set before GetRequiredItems, which skips the padding for a locked recipe, and before the
  // choice of the collection to fill.
  IsLocked.Set(IsRecipeLocked(*model));
  const auto records = GetRequiredItems(*model);
  core::CollectionSetterExtensions::Set(IsLocked.Value() ? LockedRequiredItems : RequiredItems,
                                        guard, records);
}

std::vector<std::shared_ptr<IngredientParams>> BenchViewModel::GetRequiredItems(
    const IGameplayModelReadonly& model) {
  std::vector<std::shared_ptr<IngredientParams>> records;
  const BenchRead bench = ReadBench(model);
  const auto recipe = Recipe(SelectedRecipe);
  if (!recipe) return records;
  const auto regular = bench.storage ? OccupiedSlots(*bench.storage, {SlotTypeId::Regular})
                                     : std::vector<Occupied>{};
  const auto behaviour = _inventoryBehaviour.lock();
  if (recipe->Price.Ingredients) {
    for (const auto& ingredient : *recipe->Price.Ingredients) {
      const auto type = static_cast<InventoryItemTypeId>(ingredient.ItemTypeId);
      auto record = std::make_shared<IngredientParams>();
      // The first slot already holding this ingredient; 0 when none does.
      int32_t index = 0;
      for (const Occupied& slot : regular) {
        if (slot.item->TypeId == type) {
          index = slot.index;
          break;
        }
      }
      record->SetIndex(index)
          .SetStorageId(bench.storage ? bench.storage->Id() : 0)
          .SetContainerId(bench.containerId)
          .SetMovingBehaviour(behaviour);
      record->ItemTypeId = type;
      record->RecipeId = recipe->Id;
      record->SelectedItem = _selectedInventoryItem;
      records.push_back(std::move(record));
    }
  }
  // Padding is for the unlocked grid alone; a locked recipe shows just its ingredients.
  if (IsLocked.Value() || !bench.storage) return records;
  int32_t rowSize = 0;
  for (const SlotRange& range : bench.storage->Type().Slots) {
    if (range.Type == SlotTypeId::Regular) rowSize += range.Size();
  }
  // Guards the division below when the storage type has no Regular slots.
  if (rowSize <= 0) return records;
  const auto count = static_cast<int32_t>(records.size());
  // Rounds up to whole rows: 4 ingredients in rows of 3 give 2 rows and 6 records. With no
  // ingredients there are 0 rows.
  const auto rows =
      static_cast<int32_t>(std::ceil(static_cast<float>(count) / static_cast<float>(rowSize)));
  // The added records are null pointers, so whatever reads this list has to accept null for an
  // empty cell.
  records.resize(static_cast<size_t>(rowSize) * static_cast<size_t>(rows));
  return records;
}

void BenchViewModel::UpdateSlots(core::GuardRef<IGameplayModelReadonly> guard,
                                 const BenchRead& bench) {
  const SlotRange* output = nullptr;
  if (bench.storage) {
    for (const SlotRange& range : bench.storage->Type().Slots) {
      if (range.Type == SlotTypeId::Crafting) {
        output = &range;
        break;
      }
    }
  }
  // A missing storage ends here as well, which is why the storage can be used below without a
  // test.
  if (!output) throw base::InvalidOperationException("Can't find Crafting for workbench");
  auto record = std::make_shared<InventoryParams>();
  record->SetIndex(output->Start)
      .SetStorageId(bench.storage->Id())
      .SetContainerId(bench.containerId)
      .SetMovingBehaviour(_inventoryBehaviour.lock());
  record->SceneObjectId = _workbenchId;
  record->SelectedRecipeId = SelectedRecipe;
  ResultItem->Set(guard, record);

  const auto recipe = Recipe(SelectedRecipe);
  const std::vector<ItemParams> params = recipe && guard.Model()
                                             ? GetResultItemParams(*guard.Model(), *recipe)
                                             : std::vector<ItemParams>{};
  // Set even when the recipe or product is missing, so that the values of an earlier selection
  // disappear.
  core::CollectionSetterExtensions::Set(ResultItemParams, params);
  const auto product = recipe ? recipe->Product(*_static) : nullptr;
  ResultItemDescription.Set(product ? CraftingCellText(*_localization, product->Description.get())
                                    : std::string());
}

std::vector<ItemParams> BenchViewModel::GetResultItemParams(const IGameplayModelReadonly& model,
                                                            const ItemRecipe& recipe) const {
  std::vector<ItemParams> params;
  const auto product = recipe.Product(*_static);
  if (!product) return params;
  const auto add = [&params](ParameterType type, double value) {
    params.push_back(ItemParams{value, type, true, false});
  };
  if (product->EquipmentInfo && product->EquipmentInfo->BattleParameters) {
    const BattleTypeParameters& battle = *product->EquipmentInfo->BattleParameters;
    // Battle values appear only when above zero, so a product without armor gets no armor line.
    if (battle.Attack > 0) add(ParameterType::Attack, battle.Attack);
    if (battle.Armor > 0) add(ParameterType::Defence, battle.Armor);
    if (battle.AttackPeriodSec > 0) add(ParameterType::AttackSpeed, battle.AttackPeriodSec);
    if (battle.MovementSpeedBoost > 0) {
      const auto* equipment = model.HasUser() ? model.User().Equipment() : nullptr;
      // The boost is a share of the player's own speed. Without equipment data the speed is 0 and
      // the line still appears, with 0.
      const double speed =
          equipment ? equipment->GetPlayer(&BattleTypeParameters::MovementSpeed) : 0.0;
      // A boost of 0.25 at speed 3.5 gives 8.75, shown as 8: the fraction is cut, not rounded.
      add(ParameterType::MovementSpeed, std::trunc(battle.MovementSpeedBoost * speed * 10));
    }
  }
  if (product->FoodInfo) {
    const auto& food = *product->FoodInfo;
    // Tested against zero rather than for being positive, so a food that takes something away is
    // listed too.
    if (IsNonZero(food.HealthRecovery)) add(ParameterType::Health, food.HealthRecovery);
    if (IsNonZero(food.HungerRecovery)) add(ParameterType::Hunger, food.HungerRecovery);
    if (IsNonZero(food.ThirstRecovery)) add(ParameterType::Thirst, food.ThirstRecovery);
    if (IsNonZero(food.CurseRecovery)) add(ParameterType::Curse, food.CurseRecovery);
  }
  return params;
}

void BenchViewModel::UpdateButtons(const IGameplayModelReadonly& model, const BenchRead& bench) {
  // While locked, the button properties keep their last values.
  if (IsLocked.Value()) return;
  const auto recipe = Recipe(SelectedRecipe);
  const auto regular = bench.storage ? OccupiedSlots(*bench.storage, {SlotTypeId::Regular})
                                     : std::vector<Occupied>{};
  bool lacking = false;
  if (recipe && recipe->Price.Ingredients) {
    for (const auto& ingredient : *recipe->Price.Ingredients) {
      // Adds up the stacks in the Regular slots; items in the output do not count as ingredients.
      int64_t sum = 0;
      for (const Occupied& slot : regular) {
        if (slot.item->TypeId == static_cast<InventoryItemTypeId>(ingredient.ItemTypeId)) {
          sum += slot.item->Count();
        }
      }
      // With 3 needed per craft and 2 pending, 6 are required, so stacks of 4 and 1 are lacking. A
      // count of 0 or -1 makes the right side zero or negative, so nothing is lacking then.
      if (sum < static_cast<int64_t>(ingredient.Count) * SelectedCount.Value()) lacking = true;
    }
  }
  if (bench.order) {
    UpdateBoostPrice(model, bench);
    CraftInProgress.Set(bench.order->State == OrderState::Active);
  } else {
    CraftInProgress.Set(false);
  }
  CraftButtonText.Set(_localization->Localize(WorkbenchCraftButtonKey));
  IsCanCraft.Set(!lacking && bench.crafting && bench.crafting->CanStart(*bench.object));
  const auto output = bench.storage ? OccupiedSlots(*bench.storage, {SlotTypeId::Crafting})
                                    : std::vector<Occupied>{};
  // Also shown during crafting with an empty output, which is why CraftInProgress has to be set
  // first.
  ShowTakeButton.Set((!output.empty() && output.front().item->Count() > 0) ||
                     CraftInProgress.Value());
}

void BenchViewModel::UpdateBoostPrice(const IGameplayModelReadonly& model, const BenchRead& bench) {
  (void)model;
  if (!bench.order || !bench.crafting) return;
  // Boost reads its price back from these two properties, so they decide the balance check as well
  // as the text.
  BoostPrice.Set(TruncatedForDisplay(bench.crafting->BoostPrice(*bench.object, false).Crystals));
  BoostAllPrice.Set(TruncatedForDisplay(bench.crafting->BoostPrice(*bench.object, true).Crystals));
}

void BenchViewModel::RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly* model = guard.Model();
  const BenchRead bench = model ? ReadBench(*model) : BenchRead{};
  // A missing model yields an empty BenchRead and therefore no order, so this return also covers
  // the use of model below.
  if (!bench.order) {
    Subscriber.DisableOnNormalized();
    return;
  }
  UpdateBoostPrice(*model, bench);
  ResultItem->UpdateCraftTime(guard);
}

void BenchViewModel::OnCraftClick() {
  if (_commandRunning) return;
  _commandRunning = true;
  auto cmd = std::make_shared<StartBenchCraftingCmd>(_workbenchId);
  // The command gets its own copy, so a later Set with another place does not alter it.
  cmd->SetPlayerPlace(std::make_shared<SceneObjectPlace>(_playerPlace));
  // Without a known type or representation the sound event is posted with -1.
  const int32_t soundId = _benchSot && _benchSot->InventoryRepresentationId
                              ? *_benchSot->InventoryRepresentationId
                              : -1;
  cmd->IfStarting([weak = WeakFrom(this), soundId] {
    if (const auto self = weak.lock()) self->_soundService->PostEventInventoryItems(soundId);
  });
  cmd->IfFinished(CommandFinished());
  cmd->Execute();
}

// Has to be attached to each command that sets _commandRunning; without it the craft and boost
// clicks would stay ignored.
std::function<void()> BenchViewModel::CommandFinished() {
  return [weak = WeakFrom(this)] {
    if (const auto self = weak.lock()) self->_commandRunning = false;
  };
}

void BenchViewModel::OnBoostClick() { Boost(false); }

void BenchViewModel::OnBoostAllClick() { Boost(true); }

void BenchViewModel::Boost(bool all) {
  const auto guard = _guardService->ReadOrUseCurrent();
  const IGameplayModelReadonly* model = guard.Model();
  if (!model || !model->HasUser()) return;
  // Charges the balance check with the price on show, not a newly computed one.
  const Resources price = Resources::OfCrystals(all ? BoostAllPrice.Value() : BoostPrice.Value());
  const auto* account = model->User().Account();
  if (account && account->HasEnough(price)) {
    // Checked only on this branch, so the alert for missing crystals can open while a command is
    // running.
    if (_commandRunning) return;
    _commandRunning = true;
    auto cmd = std::make_shared<BoostBenchCraftingCmd>(_workbenchId, all);
    cmd->IfFinished(CommandFinished());
    cmd->Execute();
  } else {
    NotEnoughCrystalsAlert(*model, price);
  }
}

void BenchViewModel::NotEnoughCrystalsAlert(const IGameplayModelReadonly& model,
                                            const Resources& price) {
  const BenchRead bench = ReadBench(model);
  // Names the recipe the bench holds, which can differ from SelectedRecipe; without one the reason
  // carries a default product.
  const auto recipe = bench.info ? Recipe(bench.info->RecipeId) : nullptr;
  const auto product =
      recipe ? static_cast<InventoryItemTypeId>(recipe->ProductId) : InventoryItemTypeId{};
  const SceneObjectTypeId benchType = bench.object ? bench.object->TypeId : SceneObjectTypeId{};
  std::make_shared<MinibankPopupNavigation>(price,
                                            PurchaseReason::NotEnoughWorkbench(benchType, product))
      ->Open();
}

void BenchViewModel::OnRewarded() {
  bool hasOrder = false;
  {
    // The inner block ends the guard before the command is executed.
    const auto guard = _guardService->ReadOrUseCurrent();
    const IGameplayModelReadonly* model = guard.Model();
    hasOrder = model && ReadBench(*model).order != nullptr;
  }
  if (!hasOrder) return;
  std::make_shared<ProcessRewardedVideoUntrustedCmd>(AdsRequest::ForCraftingBoost(_workbenchId))
      ->Execute();
}

void BenchViewModel::RequestVideoAds() { Ads->TryRequestRewardVideo(); }

void BenchViewModel::ChangeRecipeSelection(ItemRecipeId itemRecipeId) {
  // Taken before SelectedRecipe is overwritten below, since afterwards its second half would be
  // true for any id.
  const bool reselect = _shownForReselect == itemRecipeId && SelectedRecipe == itemRecipeId;
  _shownForReselect.reset();
  {
    const auto guard = _guardService->ReadOrUseCurrent();
    const IGameplayModelReadonly* model = guard.Model();
    // Has to come before IsRecipeLocked, which judges SelectedRecipe and not the argument.
    SelectedRecipe = itemRecipeId;
    if (!model) return;
    const BenchRead bench = ReadBench(*model);
    // The bench already holds this recipe or cannot take it, so nothing is sent and the form is
    // just redrawn, unless Refresh has shown this very state.
    if ((bench.info && bench.info->RecipeId == itemRecipeId) || IsRecipeLocked(*model)) {
      if (!reselect) UpdateBenchState(guard);
      return;
    }
    if (!bench.object) return;
  }
  // Outside the block, so the guard is released before the command runs.
  std::make_shared<SelectRecipeCmd>(_workbenchId, itemRecipeId)->Execute();
}

void BenchViewModel::HighlightCorrectIngredient(
    const std::shared_ptr<IInventoryItem>& selectedItem) {
  const auto guard = _guardService->ReadOrUseCurrent();
  // Stored first, because UpdateIngredients builds new records that carry the selected item.
  _selectedInventoryItem = selectedItem;
  UpdateIngredients(guard);
}

void BenchViewModel::OnEnabled() {
  GameplayRefreshableViewModel::OnEnabled();
  const auto settings = _serverSettings->Get<AdsSettings>();
  // Enabled unless the settings list CraftingBoost as disabled; missing settings or a missing list
  // leave it on.
  BoostForAdsEnabled.Set(
      !(settings && settings->DisabledTypes &&
        std::find(settings->DisabledTypes->begin(), settings->DisabledTypes->end(),
                  AdsType::CraftingBoost) != settings->DisabledTypes->end()));
  _recipeChangedId =
      _recipeSelectorHandler.RecipeChanged.Subscribe([weak = WeakFrom(this)](ItemRecipeId id) {
        if (const auto self = weak.lock()) self->ChangeRecipeSelection(id);
      });
  Ads->OnRewarded([weak = WeakFrom(this)] {
    // OnDisabled does not take the two ad callbacks back, so they test Enabled themselves; the
    // weak pointer covers a view model that is gone.
    if (const auto self = weak.lock(); self && self->Enabled()) self->OnRewarded();
  });
  Ads->OnClose([weak = WeakFrom(this)] {
    if (const auto self = weak.lock(); self && self->Enabled()) self->RequestVideoAds();
  });
}

void BenchViewModel::OnDisabled() {
  GameplayRefreshableViewModel::OnDisabled();
  // Makes the next Set count as a first one, which asks for a refresh without resubscribing.
  _isInited = false;
  _recipeSelectorHandler.ClearSelectedItem();
  _recipeCellsRead.reset();
  // 0 means no subscription, so a second OnDisabled in a row does not unsubscribe twice.
  if (_recipeChangedId != 0) {
    _recipeSelectorHandler.RecipeChanged.Unsubscribe(_recipeChangedId);
    _recipeChangedId = 0;
  }
}

}  // namespace game
