/*
 * Decides which build challenges the player can advance and shows them as a tab mark, a list and
 * cells. A goal type with a predecessor is an upgrade, judged by what a placed object's storage
 * holds; other goals are judged by a waiting crafted item or a recipe's price. The list hands
 * challenge ids to its cells, and each cell looks its challenge up again through the guard. Within
 * a cell, TaskList picks the object to upgrade and stores its id, which CanAdvance and
 * CanStartUpgrade then read, so it must run first. Build works from a fresh read of the model, not
 * from the last refresh.
 */
#include "game/view_models/modules/challenge_chest/challenge_build_view_model.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "base/format.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/navigation/view_manager_extensions.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/ids/inventory/storage_type_id.h"
#include "game/models/gameplay/modules/challenges/challenge.h"
#include "game/models/gameplay/modules/challenges/challenge_goals.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/crafting/ingredients_type_info.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/inventory/composite_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_slot.h"
#include "game/models/gameplay/modules/inventory/inventory_slots_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/commands/set_build_mode_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/set_build_target_cmd.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_id_extensions.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/inventory/main_activity_form_navigation.h"
#include "game/view_models/modules/build/build_reads.h"
#include "game/view_models/modules/challenge_chest/challenge_extension.h"
#include "game/view_models/modules/challenge_chest/challenge_list_view_model.h"
#include "game/view_models/modules/challenge_chest/challenge_tab_providers.h"
#include "game/view_models/modules/challenge_chest/player_challenges.h"
#include "game/view_models/modules/crafting/upgrade_row.h"
#include "logging/log_manager.h"

namespace game {
namespace {

// The furniture build list's mode.
constexpr int32_t kFurnitureBuildMode = 2;

// The logger is looked up on the first call and kept by reference, so no lookup happens during
// static initialization.
logging::ILog& ProviderLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("BuildTabDataProvider");
  return log;
}

// Callers rely on this before they dereference challenge.Build->Goal, which GoalType does without
// a check of its own.
bool IsBuildGoal(const Challenge& challenge) { return challenge.Build && challenge.Build->Goal; }

// Goals of several objects fail here, so they get no tasks and can't be advanced, though a cell
// still takes its title and result from the challenge and its first object.
bool HasOneObject(const Challenge& challenge) {
  return IsBuildGoal(challenge) && challenge.Build->Goal->Objects.size() == 1 &&
         challenge.Build->Goal->Objects.front();
}

// A challenge that can't tell its state counts as not completed, so its cell goes on showing live
// counts.
bool Completed(const Challenge& challenge) { return challenge.TryIsCompleted().value_or(false); }

// False also when the player has no scenes, so callers treat that case like being away from home.
bool InHomeSector(const IGameplayModelReadonly& model) {
  const auto* scenes = PlayerScenes(model);
  return scenes && scenes->IsSectorCurrent();
}

// Unlike BuildTabScene, this gives the player's own sector whichever scene is current, so a result
// here doesn't mean the player is there.
const ISpSceneWrapperReadonly* HomeSector(const IGameplayModelReadonly& model) {
  const auto* scenes = PlayerScenes(model);
  return scenes ? scenes->Sector() : nullptr;
}

// The scene the player is in now, which need not be the home sector. Object ids taken from one
// scene must not be looked up in the other without an InHomeSector or IsSector check.
const ISpSceneWrapperReadonly* BuildTabScene(const IGameplayModelReadonly& model) {
  const auto* scenes = PlayerScenes(model);
  return scenes ? scenes->Current() : nullptr;
}

// The goal type of a challenge of one or more objects: its first object's type; null when the
// static data lacks it.
std::shared_ptr<const SceneObjectType> GoalType(const Challenge& challenge,
                                                const IStaticDataService& statics) {
  // The challenge must have passed IsBuildGoal, or this dereferences null.
  const auto& objects = challenge.Build->Goal->Objects;
  if (objects.empty() || !objects.front()) return nullptr;
  return AsType(objects.front()->TypeId, statics);
}

// A type that follows another one is reached by upgrading a placed object; a type without a
// predecessor is crafted as an item and then placed.
bool IsUpgradeGoal(const SceneObjectType& type) { return type.PreviousTypeId.has_value(); }

std::optional<InventoryItemTypeId> Representation(const SceneObjectType& type) {
  if (!type.InventoryRepresentationId) return std::nullopt;
  return static_cast<InventoryItemTypeId>(*type.InventoryRepresentationId);
}

// The first item of the type waiting in the home sector's furniture storage, while the player is
// there; null otherwise.
std::shared_ptr<InventoryItem> CraftedObject(const IGameplayModelReadonly& model,
                                             InventoryItemTypeId representation) {
  // Away from home a crafted item is not reported, so BuildRule falls back to the recipe's price
  // and Build to the crafting tab.
  if (!InHomeSector(model)) return nullptr;
  const auto* sector = HomeSector(model);
  const auto* inventory = sector ? sector->Inventory() : nullptr;
  const auto furniture = inventory ? inventory->Storage(StorageTypeId::Furniture) : nullptr;
  return furniture ? furniture->Items().One(representation) : nullptr;
}

// The first recipe whose product is the item type; null without one.
std::shared_ptr<const ItemRecipe> RecipeProducing(const IStaticDataService& statics,
                                                  InventoryItemTypeId product) {
  const auto data = statics.Data();
  if (!data || !data->Crafting || !data->Crafting->Recipes) return nullptr;
  for (const auto& recipe : *data->Crafting->Recipes) {
    // Recipes hold the product as a plain number, hence the cast. Null entries are skipped, and
    // with several recipes for one product the list's order decides.
    if (recipe && recipe->ProductId == static_cast<int32_t>(product)) return recipe;
  }
  return nullptr;
}

bool HasPrice(const ItemRecipe& recipe) {
  // A missing ingredient list and an empty one both mean that there is nothing to pay.
  return recipe.Price.Ingredients && !recipe.Price.Ingredients->empty();
}

// Crafted and waiting, nothing to pay, or a price the pockets with the backpack can give. A goal
// type without a representation answers false with a warning.
bool BuildRule(const IGameplayModelReadonly& model, const IStaticDataService& statics,
               const SceneObjectType& goalType) {
  const auto representation = Representation(goalType);
  if (!representation) {
    // Without an item form neither a crafted copy nor a recipe can be looked up, so there is
    // nothing to judge by.
    ProviderLog().Warn(base::Format("Scene object type {0} has no inventory representation",
                                    static_cast<int32_t>(goalType.Id)));
    return false;
  }
  // Checked before the price, because an item already crafted needs no more ingredients: empty
  // pockets must not turn the answer to false.
  if (CraftedObject(model, *representation)) return true;
  const auto recipe = RecipeProducing(statics, *representation);
  // An object without a recipe passes as well, as there is no price that could hold it back.
  if (!recipe || !HasPrice(*recipe)) return true;
  return CanPayFromCarried(model, recipe->Price);
}

// The storage holds, over all its slots, at least each ingredient's count.
bool HoldsEvery(const InventoryStorageWrapperReadonly& storage,
                const std::vector<IngredientTypeInfo>& ingredients) {
  // With needs of 20 and 5, a storage of 20 and 4 fails on the second. An empty list passes, since
  // all_of is true for no elements, so callers take their list from NonEmptyUpgradeIngredients.
  return std::all_of(ingredients.begin(), ingredients.end(), [&](const IngredientTypeInfo& need) {
    return storage.Items().CountOf(static_cast<InventoryItemTypeId>(need.ItemTypeId)) >= need.Count;
  });
}

// Turns an empty price into null, so a type that can't be upgraded is not mistaken for one whose
// upgrade is fully supplied.
const std::vector<IngredientTypeInfo>* NonEmptyUpgradeIngredients(const SceneObjectType& type) {
  const auto* ingredients = UpgradeIngredients(type);
  return ingredients && !ingredients->empty() ? ingredients : nullptr;
}

// The object's storage in the scene's inventory; null without either.
std::shared_ptr<const InventoryStorageWrapperReadonly> ObjectStorage(
    const ISpSceneWrapperReadonly& scene, const SceneObject& object) {
  const auto* inventory = scene.Inventory();
  return inventory ? inventory->Storage(&object) : nullptr;
}

// What the object's upgrade slots hold, any item type, in percent of the type's upgrade price,
// truncated; 0 for a price of nothing.
int64_t UpgradeFill(const InventoryStorageWrapperReadonly& storage, const SceneObjectType& type) {
  // The price is the sum of the counts over all ingredients. With 20 of one and 10 of another it
  // is 30, and 10 units held give 33.
  const auto* ingredients = UpgradeIngredients(type);
  int64_t price = 0;
  if (ingredients) {
    for (const auto& ingredient : *ingredients) price += ingredient.Count;
  }
  if (price <= 0) return 0;
  int64_t held = 0;
  // Only upgrade slots are counted, while HoldsEvery looks at the whole storage. A slot whose item
  // isn't found adds nothing.
  for (const auto& slot : storage.Slots().Of(SlotTypeId::Upgrade)) {
    if (!slot) continue;
    if (const auto item = storage.Items().One(slot->ItemId)) held += item->Count();
  }
  // The division is done in double, as integer division would give 0 for anything below the full
  // price. Truncation makes near values equal: of a price of 300, both 100 and 101 units give 33.
  return static_cast<int64_t>(static_cast<double>(held) / static_cast<double>(price) * 100.0);
}

// The home sector's object of the type whose upgrade slots are fullest, the first in the sector's
// order on a tie; none without one.
std::optional<int32_t> FullestObject(const ISpSceneWrapperReadonly& sector,
                                     const SceneObjectType& type) {
  const auto* objects = sector.Objects();
  if (!objects) return std::nullopt;
  std::optional<int32_t> best;
  // The starting value is never compared, because the first matching object is taken through the
  // empty best.
  int64_t bestFill = std::numeric_limits<int64_t>::min();
  for (const auto& [id, object] : *objects) {
    if (!object || object->TypeId != type.Id) continue;
    const auto storage = ObjectStorage(sector, *object);
    // An object without a storage counts as 0 percent but stays a candidate, so a sector with just
    // one such object still yields it.
    const int64_t fill = storage ? UpgradeFill(*storage, type) : 0;
    // The strict comparison keeps the earlier object on a tie: fills of 0, 40 and 40 choose the
    // second object.
    if (!best || fill > bestFill) {
      best = id;
      bestFill = fill;
    }
  }
  return best;
}

// The scene's object of the id; null when it has none.
std::shared_ptr<SceneObject> ObjectWithId(const ISpSceneWrapperReadonly& scene, int32_t id) {
  const auto* objects = scene.Objects();
  std::shared_ptr<SceneObject> object;
  if (objects) objects->TryGetValue(id, object);
  return object;
}

// Cells show 32-bit counts while sums are 64-bit; 3,000,000,000 becomes 2,147,483,647 instead of
// wrapping to a negative number. There is no lower bound.
int32_t ClampedCount(int64_t count) {
  return static_cast<int32_t>(std::min<int64_t>(count, std::numeric_limits<int32_t>::max()));
}

// The units of the item type in the pockets with the backpack.
int64_t CarriedCount(const IGameplayModelReadonly& model, InventoryItemTypeId type) {
  const auto* inventory = model.HasUser() ? model.User().Inventory() : nullptr;
  const auto carried = inventory ? inventory->PocketsWithBackpack() : nullptr;
  if (!carried) return 0;
  // One type can lie in several stacks across the carried storages, so they are added up: stacks
  // of 20 and 15 give 35.
  int64_t sum = 0;
  for (const auto& [storage, item] : carried->Items().Of(type)) {
    if (item) sum += item->Count();
  }
  return sum;
}

}  // namespace

// ---- BuildTabDataProvider ----

BuildTabDataProvider::BuildTabDataProvider(TabButtonViewModel::ClickHandler tabClick,
                                           core::ILocalization& localization)
    : _tabData(NewChallengeTabData(std::move(tabClick), localization, Header)),
      _description(localization.Localize(Description)) {}

// The cases are tried in order: away from home, reward waiting, something to advance. Each path
// that writes the flags writes both, so this method never sets the mark and the badge together.
bool BuildTabDataProvider::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  if (!InHomeSector(model)) {
    _tabData.ForceShowMark = false;
    _tabData.HasReward = false;
    return true;
  }
  if (AnyRewardWaiting(model, [](const Challenge& c) { return IsBuildGoal(c); })) {
    // The one case that returns false. The mark was already cleared when the badge was set, so
    // nothing is left to write.
    if (_tabData.HasReward) return false;
    _tabData.ForceShowMark = false;
    _tabData.HasReward = true;
    return true;
  }
  const auto* challenges = PlayerChallenges(model);
  bool advance = false;
  if (challenges) {
    for (const auto& challenge : challenges->All()) {
      if (challenge && CanAdvance(model, *challenge)) {
        // One challenge is enough for the mark, so the rest are not examined.
        advance = true;
        break;
      }
    }
  }
  // Written even when nothing can be advanced, which clears a mark or badge left by an earlier
  // refresh.
  _tabData.ForceShowMark = advance;
  _tabData.HasReward = false;
  return true;
}

bool BuildTabDataProvider::CanAdvance(const IGameplayModelReadonly& model,
                                      const Challenge& challenge) const {
  // HasOneObject comes first because it also proves that the goal exists, which GoalType needs.
  if (!HasOneObject(challenge) || Completed(challenge)) return false;
  const auto goalType = GoalType(challenge, *_static);
  if (!goalType) {
    ProviderLog().Warn(
        base::Format("Build challenge {0} names a scene object type the static "
                     "data lacks",
                     challenge.Id));
    return false;
  }
  // Goals without a predecessor never look at placed objects; crafted stock and the recipe's price
  // decide.
  if (!IsUpgradeGoal(*goalType)) return BuildRule(model, *_static, *goalType);
  const auto* ingredients = NonEmptyUpgradeIngredients(*goalType);
  const auto* sector = HomeSector(model);
  const auto* scene = BuildTabScene(model);
  const auto* objects = sector ? sector->Objects() : nullptr;
  // An empty price has already become null here; passed on to HoldsEvery, it would count as
  // supplied.
  if (!ingredients || !objects || !scene) return false;
  for (const auto& [id, object] : *objects) {
    if (!object || object->TypeId != goalType->Id) continue;
    const auto storage = ObjectStorage(*scene, *object);
    if (storage && HoldsEvery(*storage, *ingredients)) return true;
  }
  return false;
}

// ---- ChallengeBuildItemViewModel ----

bool ChallengeBuildItemViewModel::RefreshChallenge(core::GuardRef<IGameplayModelReadonly> guard,
                                                   const Challenge& challenge) {
  // Any exception below ends in a log entry and false, which makes the base class disable this
  // cell while the other cells go on. Properties set before the exception keep their new values.
  try {
    if (!IsBuildGoal(challenge) || challenge.Build->Goal->Objects.empty()) {
      Log().Error("Can't refresh build challenge: challenge.Build.Goal.Objects.IsNullOrEmpty()");
      return false;
    }
    const IGameplayModelReadonly& model = *guard.Model();
    const auto goalType = GoalType(challenge, *Static);
    // Caught at the end of this method, so missing static data is logged as an error rather than
    // passed on to the caller.
    if (!goalType) throw std::invalid_argument("the goal's scene object type is missing");
    const auto representation = Representation(*goalType);
    const bool completed = Completed(challenge);
    const bool upgrade = IsUpgradeGoal(*goalType);
    IsUpgradeTask.Set(upgrade);
    Title.Set(ChallengeExtension::LocalizedName(challenge, *Static, *Localization));
    // A reused cell never judges this challenge by the object another one chose.
    _upgradeObjectId.reset();
    // TaskList also chooses _upgradeObjectId, so it must run after the reset and before CanBuild
    // and ShowUpgradeMessage are worked out. Run later, upgrade goals would read an empty id and
    // never count as ready.
    core::CollectionSetterExtensions::Set(Tasks, TaskList(model, challenge));
    CanBuild.Set(CanAdvance(model, challenge));
    // A building without an item form (walls, floors) shows an empty result cell.
    ChallengeTaskItemData result;
    if (representation) {
      result.ItemTypeId = *representation;
      result.TooltipData = ChallengeItemTooltip(*representation, *Static, *Localization);
    }
    // Set outside the representation check, so an empty result cell still shows whether the
    // challenge is completed.
    result.Completed = completed;
    ResultItem->Set(result);
    ShowResultItem.Set(true);
    // Progress counts the challenge as a whole, not its ingredients, so the text is either 0/1 or
    // 1/1.
    const int32_t done = completed ? 1 : 0;
    ProgressText.Set(base::Format(base::RuntimeFormat(ProgressFormat), done, 1));
    ProgressCurrent.Set(done);
    ProgressMax.Set(1);
    // For a completed challenge TaskList returns before it picks an object, so the id is empty
    // then as well.
    ShowUpgradeMessage.Set(!completed && upgrade && _upgradeObjectId && CanStartUpgrade(model));
    return true;
  } catch (const std::exception& e) {
    Log().Error(std::string("Can't refresh build challenge: ") + e.what(),
                std::current_exception());
    return false;
  }
}

std::vector<ChallengeTaskItemData> ChallengeBuildItemViewModel::TaskList(
    const IGameplayModelReadonly& model, const Challenge& challenge) {
  std::vector<ChallengeTaskItemData> tasks;
  // Returning here also leaves _upgradeObjectId empty, so a goal of several objects can't be taken
  // as an upgrade ready to start.
  if (!HasOneObject(challenge)) return tasks;
  const auto goalType = GoalType(challenge, *Static);
  if (!goalType) return tasks;
  const bool completed = Completed(challenge);
  // With full set, the row shows its need as met whatever is held: a need of 20 reads 20 of 20.
  // Otherwise the real count is kept even above the need, so 35 held reads 35 of 20 and is
  // completed.
  const auto task = [this](const IngredientTypeInfo& ingredient, int64_t current, bool full) {
    ChallengeTaskItemData data;
    data.ItemTypeId = static_cast<InventoryItemTypeId>(ingredient.ItemTypeId);
    data.TooltipData = ChallengeItemTooltip(data.ItemTypeId, *Static, *Localization);
    data.NeedCount = ingredient.Count;
    data.CurrentCount = full ? ingredient.Count : ClampedCount(current);
    // Compares the unclamped count, so the limit on the shown number has no effect on completion.
    data.Completed = full || current >= ingredient.Count;
    return data;
  };

  if (IsUpgradeGoal(*goalType)) {
    // The ingredients belong to the type being upgraded from, so the goal's predecessor supplies
    // both the price and the objects to search for.
    const auto previous = AsType(*goalType->PreviousTypeId, *Static);
    const auto* ingredients = previous ? UpgradeIngredients(*previous) : nullptr;
    if (!ingredients) return tasks;
    tasks.reserve(ingredients->size());
    // A completed challenge shows full rows without looking for an object, since the stored
    // ingredients no longer tell anything about it.
    if (completed) {
      for (const auto& ingredient : *ingredients) tasks.push_back(task(ingredient, 0, true));
      return tasks;
    }
    const auto* sector = HomeSector(model);
    // Picking the fullest object makes the rows follow the one closest to its upgrade. The choice
    // is made anew on each refresh and can move to another object as storages fill.
    _upgradeObjectId = sector ? FullestObject(*sector, *previous) : std::nullopt;
    const auto* scene = BuildTabScene(model);
    // No rows are shown outside a sector or without an object of the previous type. Past this line
    // sector is not null, because an id can only have come from it.
    if (!scene || !scene->IsSector() || !_upgradeObjectId) return {};
    const auto object = ObjectWithId(*sector, *_upgradeObjectId);
    const auto storage = object ? ObjectStorage(*sector, *object) : nullptr;
    for (const auto& ingredient : *ingredients) {
      // An object without a storage shows 0 for each ingredient, so its rows still list what is
      // needed.
      const int64_t stored =
          storage
              ? UpgradeSupplied(*storage, static_cast<InventoryItemTypeId>(ingredient.ItemTypeId))
              : 0;
      tasks.push_back(task(ingredient, stored, false));
    }
    return tasks;
  }

  const auto representation = Representation(*goalType);
  const auto recipe = representation ? RecipeProducing(*Static, *representation) : nullptr;
  // A free object, or one without a recipe, has no rows although BuildRule lets it be built.
  if (!recipe || !HasPrice(*recipe)) return tasks;
  // Crafting uses up the ingredients, so counting what is carried would show the rows as unmet
  // again. They stay full while the crafted item waits at home, or while a completed challenge
  // still has its reward to take.
  const bool done =
      CraftedObject(model, *representation) != nullptr || (completed && !challenge.IsRewardTaken);
  tasks.reserve(recipe->Price.Ingredients->size());
  for (const auto& ingredient : *recipe->Price.Ingredients) {
    tasks.push_back(task(
        ingredient,
        done ? 0 : CarriedCount(model, static_cast<InventoryItemTypeId>(ingredient.ItemTypeId)),
        done));
  }
  return tasks;
}

bool ChallengeBuildItemViewModel::CanAdvance(const IGameplayModelReadonly& model,
                                             const Challenge& challenge) const {
  // For an upgrade the answer rests on the object TaskList chose in the same refresh; for other
  // goals it comes from the model alone.
  if (Completed(challenge) || !HasOneObject(challenge)) return false;
  const auto goalType = GoalType(challenge, *Static);
  if (!goalType) return false;
  return IsUpgradeGoal(*goalType) ? CanStartUpgrade(model) : BuildRule(model, *Static, *goalType);
}

bool ChallengeBuildItemViewModel::CanStartUpgrade(const IGameplayModelReadonly& model) const {
  const auto* scene = BuildTabScene(model);
  // The id was chosen in the home sector but is looked up in the current scene, so both must be
  // the same; elsewhere the id could belong to an unrelated object.
  if (!scene || !_upgradeObjectId || !InHomeSector(model)) return false;
  const auto object = ObjectWithId(*scene, *_upgradeObjectId);
  if (!object) return false;
  // The price is taken from the object's present type, so an object upgraded since the last
  // refresh is judged by its new type.
  const auto type = AsType(object->TypeId, *Static);
  const auto* ingredients = type ? NonEmptyUpgradeIngredients(*type) : nullptr;
  if (!ingredients) return false;
  const auto storage = ObjectStorage(*scene, *object);
  // The whole storage must cover each ingredient; a high fill percentage alone is not enough, as a
  // surplus of one ingredient can't replace another.
  return storage && HoldsEvery(*storage, *ingredients);
}

void ChallengeBuildItemViewModel::Build() {
  bool found = false;
  std::optional<int32_t> index;
  std::optional<int32_t> crafted;
  {
    // The guard lives only inside this block. Just plain ids leave it, so the navigation and
    // commands below run without this read held and without pointers into the model.
    auto guard = _guardService->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const auto* challenges = PlayerChallenges(model);
    const auto challenge = challenges ? challenges->One(Id()) : nullptr;
    const auto goalType =
        challenge && IsBuildGoal(*challenge) ? GoalType(*challenge, *Static) : nullptr;
    if (goalType) {
      found = true;
      // Stays empty for a type without an item form; the crafting tab is then opened without an
      // index.
      index = goalType->InventoryRepresentationId;
      const auto representation = Representation(*goalType);
      const auto item = representation ? CraftedObject(model, *representation) : nullptr;
      if (item) crafted = item->Id;
    }
  }
  // Also reached when the challenge is still listed but its goal type can't be resolved.
  if (!found) {
    Log().Warn(base::Format("Build challenge {0} is gone; its button does nothing.", Id()));
    return;
  }
  if (!crafted) {
    std::make_shared<MainActivityFormNavigation>(MainActivityFormTabs::CraftTab, index)->Open();
    return;
  }
  // Everything open is closed before the target command runs, so a target that is refused leaves
  // the player with the windows closed.
  core::CloseAll(*_forms);
  core::CloseAll(*_popups);
  if (_tooltips->Current()) _tooltips->Close();
  auto target = std::make_shared<SetBuildTargetCmd>(crafted, false, true);
  target->SetErrorPolicy(core::ErrorHandlePolicy::Silent);
  // The build mode is requested only after the target was accepted; a failed target command leaves
  // the mode as it was.
  target->IfOk([](auto&) { std::make_shared<SetBuildModeCmd>(kFurnitureBuildMode)->Execute(); });
  target->Execute();
}

// ---- ChallengeBuildViewModel ----

void ChallengeBuildViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                        core::GuardRef<IGameplayModelReadonly> guard) {
  SubscribeToChallengeList(subscriber, *guard.Model());
}

void ChallengeBuildViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const bool home = InHomeSector(model);
  std::vector<int32_t> ids;
  if (home) {
    // Challenges whose reward was taken are dropped, while completed ones stay so that the reward
    // can still be claimed from the cell.
    ids = ListedChallengeIds(
        model, [](const Challenge& c) { return IsBuildGoal(c) && !c.IsRewardTaken; }, *_static,
        false);
  }
  // Away from home the id list is empty, so this clears the cells instead of leaving old ones in
  // place.
  core::CollectionSetterExtensions::Set(Items, guard, ids);
  IsOwnSector.Set(home);
  // An empty list away from home is not reported as empty; IsOwnSector tells that case apart.
  ShowEmptyLabel.Set(ids.empty() && home);
  // The countdown is set only while nothing is listed, at home or away. With challenges listed it
  // keeps its last value.
  if (ids.empty()) NextUpdateIn.Set(SecondsToNextUtcMidnight(_time->UtcNow()));
}

}  // namespace game
