// Crafting's general rule; its usual start, step and delivery: crafting_wrapper_usual_roads.cc.

#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/daily_quests/daily_quests_wrapper.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/movement_simulation.h"
#include "game/models/gameplay/modules/inventory/put_distribution.h"
#include "game/models/gameplay/modules/inventory/reserve_distribution.h"
#include "game/models/gameplay/modules/inventory/sp_inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/withdraw_distribution.h"
#include "game/models/gameplay/modules/scenes/building_type_info.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_objects_revision.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/normalization/normalization_pass.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/undo.h"
#include "game/models/gameplay/undo_sink.h"
#include "game/models/protocol/error_codes.h"

namespace game {
namespace {

constexpr int32_t kCannotBeCrafted =
    static_cast<int32_t>(ErrorCodes::Inventory_ItemCannotBeCrafted);

// Gives the planning calls raw pointers in the order of the list. They are valid for as long as
// the simulations list keeps its shares.
std::vector<MovementSimulationReadonly*> SimulationPointers(
    const CraftingWrapperReadonly::Simulations& simulations) {
  std::vector<MovementSimulationReadonly*> pointers;
  pointers.reserve(simulations.size());
  for (const auto& simulation : simulations) pointers.push_back(simulation.get());
  return pointers;
}

// The ingredient's whole count can be withdrawn, planned over the simulations in order.
bool WithdrawsWhole(const IngredientTypeInfo& ingredient,
                    const std::vector<MovementSimulationReadonly*>& simulations) {
  // A partial plan counts as failure. Plans add up in the simulations, so ingredients of one type
  // compete: with 5 held and needs of 3 and 4, the first takes 3, the second finds 2 and the
  // result is false.
  return WithdrawDistribution::Plan(simulations,
                                    static_cast<InventoryItemTypeId>(ingredient.ItemTypeId),
                                    ingredient.Count, SlotTypeId::Regular) == ingredient.Count;
}

// For edits, which need a record to write into and so throw without one. The list reads further
// down return an empty list instead.
UserCraftingData& RequiredCraftingPart(const std::shared_ptr<UserGameData>& data) {
  if (!data || !data->CraftingData) {
    throw base::InvalidOperationException("The player's data has no crafting part.");
  }
  return *data->CraftingData;
}

// The crafting wrapper of the model an undo state runs on, to queue its event.
void EnqueueCraftingChanged(IGameplayModel& model) {
  // The undo closures capture data records and not the wrapper, so the wrapper is fetched from the
  // model at the time of the undo. Without crafting there, no event is queued.
  if (CraftingWrapper* crafting = model.User().Crafting()) crafting->OnChanged.Enqueue();
}

const BenchObjectInfo* BenchPartOf(const SceneObject& bench) {
  return bench.BuildingInfo ? bench.BuildingInfo->BenchInfo.get() : nullptr;
}

// The bench as the scene holds it, without taking a share of it; RequiredObject's failure
// without one.
const SceneObject& HeldBench(const SpSceneWrapper& scene, int32_t id) {
  // The returned reference lives as long as the scene's map holds the object, so read what is
  // needed before anything edits the scene.
  if (const Scene::Objects* objects = scene.Objects()) {
    if (const auto found = objects->find(id); found != objects->end() && found->second) {
      return *found->second;
    }
  }
  (void)scene.RequiredObject(id);  // not held: fails with its own exception
  // Reached when RequiredObject returns after all, so that no path leaves the function without a
  // reference or an exception.
  throw core::LogicException(static_cast<int32_t>(ErrorCodes::Scene_CannotFindSceneObject),
                             "Object with '{0}' was not found.", id);
}

}  // namespace

// ---- Reads ----

std::shared_ptr<UserCraftingData> CraftingWrapperReadonly::Part() const {
  const auto& record = GameData();
  return record ? record->CraftingData : nullptr;
}

const StaticCraftingData* CraftingWrapperReadonly::StaticCrafting() const {
  const std::shared_ptr<const StaticData> data = Static ? Static->Data() : nullptr;
  return data && data->Crafting ? &*data->Crafting : nullptr;
}

const std::vector<std::shared_ptr<CraftingOrder>>& CraftingWrapperReadonly::Orders() const {
  // One shared empty list lets the method return a reference even for a player without a crafting
  // record. Otherwise the reference is to the live list, so later edits show through it and may
  // invalidate its iterators.
  static const std::vector<std::shared_ptr<CraftingOrder>> kNoOrders;
  const auto& record = GameData();
  return record && record->CraftingData ? record->CraftingData->Orders : kNoOrders;
}

const std::vector<int32_t>& CraftingWrapperReadonly::Recipes() const {
  static const std::vector<int32_t> kNoRecipes;
  const auto& record = GameData();
  return record && record->CraftingData ? record->CraftingData->Recipes : kNoRecipes;
}

const std::vector<int32_t>& CraftingWrapperReadonly::Blueprints() const {
  static const std::vector<int32_t> kNoBlueprints;
  const auto& record = GameData();
  return record && record->CraftingData ? record->CraftingData->Blueprints : kNoBlueprints;
}

std::shared_ptr<CraftingOrder> CraftingWrapperReadonly::Order(int32_t id) const {
  // Null entries are skipped, and the first order with the id wins.
  for (const auto& order : Orders()) {
    if (order && order->Id == id) return order;
  }
  return nullptr;
}

std::shared_ptr<CraftingOrder> CraftingWrapperReadonly::Order(std::optional<int32_t> id) const {
  return id ? Order(*id) : nullptr;
}

std::shared_ptr<CraftingOrder> CraftingWrapperReadonly::Order(const SceneObject& bench) const {
  // An object that is no bench, a bench without an order and an order id that is not in the list
  // all give null.
  const BenchObjectInfo* info = BenchPartOf(bench);
  return info ? Order(info->OrderId) : nullptr;
}

bool CraftingWrapperReadonly::CanStart(const SceneObject& bench) const {
  const BenchObjectInfo* info = BenchPartOf(bench);
  // The cheap tests come first. PendingIterationsCount goes through the ingredients and simulates
  // the product's placement, so it is asked last, for an idle bench with a recipe.
  return info && info->HasRecipe() && !info->HasOrder() && PendingIterationsCount(bench) > 0;
}

CraftingWrapperReadonly::SecondsContext CraftingWrapperReadonly::CraftingSecondsContext() const {
  // Gathers the lookups that the time of every order needs, so a run over many orders can share
  // them. The bench scene is left open here and is found when the first bench recipe asks for it.
  SecondsContext context;
  context._service = Static.Get();
  context._data = context._service ? context._service->Data() : nullptr;
  context._scenes = User().Scenes();
  return context;
}

double CraftingWrapperReadonly::CraftingSeconds(const CraftingOrder& order) const {
  return CraftingSeconds(order, CraftingSecondsContext());
}

double CraftingWrapperReadonly::CraftingSeconds(const CraftingOrder& order,
                                                const SecondsContext& context) const {
  const ItemRecipe* recipe = context.Recipe(order);
  // An order whose recipe is gone raises an exception, since a time of zero would read as an
  // iteration that is already done.
  if (!recipe) {
    throw base::ArgumentException(
        base::Format("Couldn't find recipe {0} of crafting order {1}.", order.RecipeId, order.Id));
  }
  return CraftingSeconds(*recipe, order.BenchId, context);
}

double CraftingWrapperReadonly::CraftingSeconds(const ItemRecipe& recipe,
                                                std::optional<int32_t> benchId) const {
  return CraftingSeconds(recipe, benchId, CraftingSecondsContext());
}

double CraftingWrapperReadonly::CraftingSeconds(const ItemRecipe& recipe,
                                                std::optional<int32_t> benchId,
                                                const SecondsContext& context) const {
  return CraftingSeconds(recipe, benchId, context, nullptr);
}

double CraftingWrapperReadonly::CraftingSeconds(const ItemRecipe& recipe,
                                                std::optional<int32_t> benchId,
                                                const SecondsContext& context,
                                                KeptBenchType* kept) const {
  // The plain time stands for a recipe made without a bench, and also when no bench id is given.
  double seconds = recipe.ConstructionSeconds;
  if (recipe.Bench && benchId) {
    SpScenesWrapper* scenes = context._scenes;
    if (!scenes) throw base::InvalidOperationException("Bench crafting needs the scenes.");
    // The scene is found once per context. The flag is set even when the result is null, so a
    // missing scene is remembered as well and fails at the null check on each call.
    if (!context._sceneFound) {
      // The current scene is asked for only when there is a wizard scene it could be.
      SpSceneWrapper* wizard = scenes->Wizard();
      // The wizard scene is used while it is the current one. In every other case the bench is
      // looked for in the sector, even if the player is somewhere else.
      context._benchScene =
          wizard && scenes->IsCurrent(wizard) ? scenes->Current() : scenes->Sector();
      context._sceneFound = true;
      context._sceneRevision = wizard ? 0 : SceneObjectsRevision();
      context._sceneOf = scenes;
      context._stampsPass = 0;
    }
    SpSceneWrapper* scene = context._benchScene;
    if (!scene) throw core::LogicException("Current scene was not found.");
    int32_t typeId = 0;
    // A pass of 0 switches the kept entry off: it is then neither read nor written, and the bench
    // is looked up in the scene each time.
    const uint64_t pass = kept ? CurrentNormalizationPass() : 0;
    const uint64_t revision = pass != 0 ? SceneObjectsRevision() : 0;
    // The kept type is reused when the pass, the objects revision, the scene and the bench are all
    // unchanged. Leaving one of them out of the test could give a bench the type of another, or a
    // type it had before a change.
    if (pass != 0 && kept->Pass == pass && kept->Revision == revision && kept->Scene == scene &&
        kept->BenchId == *benchId) {
      typeId = kept->TypeId;
    } else {
      typeId = static_cast<int32_t>(HeldBench(*scene, *benchId).TypeId);
      if (pass != 0) {
        kept->Pass = pass;
        kept->Revision = revision;
        kept->Scene = scene;
        kept->BenchId = *benchId;
        kept->TypeId = typeId;
      }
    }
    double acceleration = 0;
    // The context remembers one bench type, the last one found. A run of orders on benches of the
    // same type needs one lookup, while alternating types are looked up each time.
    if (context._benchTypeFound && context._benchTypeId == typeId) {
      acceleration = context._benchAcceleration;
    } else {
      const StaticData* data = context._data.get();
      // A type without a row is looked up (and reported) again at every order.
      if (const auto type = data && data->UserScene
                                ? data->UserScene->Object(static_cast<SceneObjectTypeId>(typeId))
                                : nullptr) {
        // A type without a bench part gets an acceleration of 0, which leaves the time unchanged,
        // and this result is remembered like any other.
        acceleration = type->BuildingInfo && type->BuildingInfo->BenchInfo
                           ? type->BuildingInfo->BenchInfo->CraftingTimeAcceleration
                           : 0;
        context._benchTypeFound = true;
        context._benchTypeId = typeId;
        context._benchAcceleration = acceleration;
      }
    }
    // A recipe of 600 s takes 600 / 1.5 = 400 s at an acceleration of 0.5 and 600 / 2 = 300 s at
    // 1.
    seconds = recipe.ConstructionSeconds * 1 / (acceleration + 1);
  }
  // An acceleration of -1 makes the divisor 0 and the time infinite or not a number, and one below
  // -1 makes a positive time negative. Both stop here, before they reach a price or a progress
  // calculation.
  if (!std::isfinite(seconds) || seconds < 0) {
    throw base::InvalidOperationException(
        base::Format("Invalid crafting time of recipe '{0}': {1} s.", recipe.Id, seconds));
  }
  return seconds;
}

std::shared_ptr<InventoryStorageWrapper> CraftingWrapperReadonly::BenchStorage(
    const SceneObject& bench) const {
  // Looks in the current scene's inventory. A missing scene, inventory or storage gives null,
  // which PendingIterationsCount turns into zero iterations.
  SpScenesWrapper* scenes = User().Scenes();
  SpSceneWrapper* scene = scenes ? scenes->Current() : nullptr;
  InventoryWrapper* inventory = scene ? scene->Inventory() : nullptr;
  return inventory ? inventory->Storage(&bench) : nullptr;
}

int32_t CraftingWrapperReadonly::PendingIterationsCount(const SceneObject& bench) const {
  const BenchObjectInfo* info = BenchPartOf(bench);
  const std::shared_ptr<const StaticData> data = Static ? Static->Data() : nullptr;
  const auto recipe = info && data ? info->Recipe(*data) : nullptr;
  // This test must stay ahead of the arithmetic below, which divides by the recipe's count and by
  // each ingredient's count.
  if (!recipe || !recipe->HasValidCounts()) return 0;
  const std::shared_ptr<InventoryStorageWrapper> storage = BenchStorage(bench);
  if (!storage) return 0;
  // Starts from the largest number of iterations whose products still fit in 32 bits, so the
  // multiplication below cannot overflow. For a count of 3 that is 715827882 iterations, or
  // 2147483646 products. It is also the starting value for a recipe without ingredients.
  int64_t iterations = std::numeric_limits<int32_t>::max() / recipe->Count;
  if (const auto& ingredients = recipe->Price.Ingredients) {
    for (const IngredientTypeInfo& ingredient : *ingredients) {
      const int32_t held = storage->Items().CountOf(
          static_cast<InventoryItemTypeId>(ingredient.ItemTypeId), SlotTypeId::Regular);
      // The scarcest ingredient decides. With 10 held at 3 each and 4 held at 2 each, the limits
      // are 3 and 2, so 2 iterations remain.
      iterations = std::min<int64_t>(iterations, held / ingredient.Count);
    }
  }
  if (iterations <= 0) return 0;
  // The simulation starts from the storage as it stands, with the ingredients still in it.
  MovementSimulationReadonly simulation(storage);
  const int32_t fits = PutDistribution(static_cast<InventoryItemTypeId>(recipe->ProductId),
                                       static_cast<int32_t>(iterations * recipe->Count))
                           .Slots(SlotTypeId::Crafting)
                           .Simulate(simulation, *Static)
                           .Distributed;
  // Only whole batches count. If 4 iterations of 5 products ask for room for 20 and 12 fit, then
  // 12 / 5 gives 2 iterations.
  return static_cast<int32_t>(std::min<int64_t>(iterations, fits / recipe->Count));
}

Resources CraftingWrapperReadonly::BoostPrice(double seconds) const {
  const StaticCraftingData* crafting = StaticCrafting();
  if (!crafting) throw core::LogicException("Static data section '{0}' is not available.", "cr");
  // The minimum is applied before rounding up. At 0.01 crystals per second with a minimum of 1,
  // 250 s cost 2.5 and so 3 crystals, while 30 s come to 0.3 and cost the minimum of 1.
  return Resources::OfCrystals(
      std::ceil(std::max(crafting->BoostCrystalsPerSecond * seconds, crafting->MinBoostCrystals)));
}

Resources CraftingWrapperReadonly::BoostPrice(const CraftingOrder& order, int32_t count) const {
  const double seconds = CraftingSeconds(order);
  // Adds the rest of the running iteration to count full ones. At 100 s per iteration with 40 s
  // processed and a count of 2, the price is for 60 + 200 = 260 s.
  return BoostPrice(seconds - order.ProcessedSeconds + count * seconds);
}

Resources CraftingWrapperReadonly::BoostPrice(const SceneObject& bench, bool all) const {
  const BenchObjectInfo* info = BenchPartOf(bench);
  const std::shared_ptr<CraftingOrder> order = Order(bench);
  if (!info || !order) throw core::LogicException("Bench crafting is not in progress.");
  // With all set, the price covers the running iteration and as many more as the bench's storage
  // now allows. Otherwise it covers the running one alone.
  return BoostPrice(*order, all ? PendingIterationsCount(bench) : 0);
}

void CraftingWrapperReadonly::EnsureCanStartIteration(const CraftingOrder& order) const {
  if (order.State != OrderState::Waiting) {
    throw core::LogicException(kCannotBeCrafted, "Invalid order state: must be 'Waiting'.");
  }
  // The null list asks for the verdict alone: the plan is made on simulations and then dropped.
  if (auto failure = TryProcessItems(order, nullptr)) throw *failure;
}

std::optional<core::LogicException> CraftingWrapperReadonly::TryProcessItems(
    const CraftingOrder& order, Simulations* simulations) const {
  const std::shared_ptr<const StaticData> data = Static ? Static->Data() : nullptr;
  const auto recipe = data ? order.Recipe(*data) : nullptr;
  std::vector<MovementSimulation> planned;
  auto failure = ProcessItemsWith(order, recipe.get(), planned);
  // The caller's list grows on success only, so after a failure it holds what it held before.
  if (!failure) AppendShared(planned, simulations);
  return failure;
}

std::optional<core::LogicException> CraftingWrapperReadonly::TryProcessItems(
    const CraftingOrder& order, Simulations* simulations, const SecondsContext& context) const {
  std::vector<MovementSimulation> planned;
  auto failure = ProcessItemsWith(order, context.Recipe(order), planned);
  if (!failure) AppendShared(planned, simulations);
  return failure;
}

// Moves each simulation into a shared one behind those already in the list. The entries left in
// planned are moved from, so they must not be applied afterwards. A null list means that the
// caller does not want them.
void CraftingWrapperReadonly::AppendShared(std::vector<MovementSimulation>& planned,
                                           Simulations* simulations) {
  if (!simulations) return;
  simulations->reserve(simulations->size() + planned.size());
  for (MovementSimulation& simulation : planned) {
    simulations->push_back(std::make_shared<MovementSimulation>(std::move(simulation)));
  }
}

// Plans one whole iteration without changing a storage: the ingredients are withdrawn on
// simulations of the source storages, then the product is reserved on those of the targets. An
// empty result means success and leaves in planned the simulations that Apply can carry out. A
// returned failure leaves planned empty, so a half-made plan cannot be applied by mistake.
std::optional<core::LogicException> CraftingWrapperReadonly::ProcessItemsWith(
    const CraftingOrder& order, const ItemRecipe* recipe, std::vector<MovementSimulation>& planned,
    const Delivered* delivered) const {
  planned.clear();
  if (!recipe) {
    return core::LogicException(static_cast<int32_t>(ErrorCodes::Generic_ObjectNotFound),
                                "Item cannot be crafted: recipe '{0}' was not found.",
                                order.RecipeId);
  }
  if (!recipe->HasValidCounts()) {
    return core::LogicException(
        kCannotBeCrafted, "Item cannot be crafted: recipe '{0}' has an invalid count.", recipe->Id);
  }
  SpInventoriesWrapper* inventories = User().Inventories();
  if (!inventories) throw base::InvalidOperationException("Crafting needs the inventories.");

  // Room for every simulation made below, so the pointers taken to them stay valid.
  planned.reserve(order.SourceStorageIds.size() + order.TargetStorageIds.size());
  // One simulation of each source storage found, as Intersect(sources, {}) makes them.
  const Delivered* known =
      delivered && delivered->container && order.TargetContainerId == order.SourceContainerId
          ? delivered
          : nullptr;
  // The container remembered by the delivery is the target's, so it can stand in for the source
  // when both ids are equal. Otherwise the source container is looked up by its id.
  const SpInventoryWrapper* source =
      known ? known->container : inventories->One(order.SourceContainerId);
  if (source) {
    for (const int32_t id : order.SourceStorageIds) {
      std::shared_ptr<InventoryStorageWrapper> storage;
      if (InventoryStorageWrapper* held = known ? known->Storage(id) : nullptr) {
        // Takes a share in the wrapper that is already owned. Building a new shared pointer from
        // the raw one would give it a second owner and destroy it twice.
        storage = std::static_pointer_cast<InventoryStorageWrapper>(held->shared_from_this());
      } else {
        storage = source->Storage(id);
      }
      // A source storage that does not exist is passed over, so its absence shows up as missing
      // ingredients and not as an error of its own.
      if (storage) planned.emplace_back(std::move(storage));
    }
  }
  // Marks where the sources end. Simulations made for targets are appended behind this point and
  // stay out of the search for a shared source.
  const size_t sourceCount = planned.size();
  // TryWithdraw(order) and TryReserve(order) over the recipe found above.
  std::vector<MovementSimulationReadonly*> pointers;
  pointers.reserve(std::max(sourceCount, order.TargetStorageIds.size()));
  for (MovementSimulation& simulation : planned) pointers.push_back(&simulation);
  // A recipe without an ingredient list costs nothing. The check stops at the first ingredient
  // that falls short, and the withdrawals planned before it go away with planned.
  const bool withdrawn =
      !recipe->Price.Ingredients ||
      std::all_of(recipe->Price.Ingredients->begin(), recipe->Price.Ingredients->end(),
                  [&](const IngredientTypeInfo& ingredient) {
                    return WithdrawsWhole(ingredient, pointers);
                  });
  if (!withdrawn) {
    planned.clear();
    return core::LogicException(static_cast<int32_t>(ErrorCodes::Inventory_NotEnoughIngredients),
                                "Cannot craft: not enough ingredients.");
  }

  // A target in the source container shares the first source simulation of its id, as
  // Intersect(targets, sources) finds it: nothing has changed the container since. Any other
  // target gets a simulation of its own, after the sources'.
  const bool sameContainer = order.TargetContainerId == order.SourceContainerId;
  // The pointer list is used again, now for the targets, in the order of the order's target ids.
  pointers.clear();
  if (const SpInventoryWrapper* target =
          sameContainer ? source : inventories->One(order.TargetContainerId)) {
    const auto sourcesEnd = planned.begin() + static_cast<std::ptrdiff_t>(sourceCount);
    for (const int32_t id : order.TargetStorageIds) {
      const auto found = sameContainer ? std::find_if(planned.begin(), sourcesEnd,
                                                      [id](const MovementSimulation& simulation) {
                                                        return simulation.Storage().Id() == id;
                                                      })
                                       : sourcesEnd;
      // Sharing the simulation lets the reservation see the slots as the withdrawal leaves them,
      // and the storage is then applied once with both changes.
      if (found != sourcesEnd) {
        pointers.push_back(&*found);
      } else if (auto storage = target->Storage(id)) {
        pointers.push_back(&planned.emplace_back(std::move(storage)));
      }
    }
  }
  // Room for part of a batch is not enough: with a count of 5 and space for 4, the whole iteration
  // is refused and the planned withdrawals are dropped.
  if (ReserveDistribution(order, *recipe).Simulate(pointers, *Static) != recipe->Count) {
    planned.clear();
    return core::LogicException(static_cast<int32_t>(ErrorCodes::Inventory_NotEnoughSpace),
                                "Cannot craft: not enough space for product.");
  }
  return std::nullopt;
}

// Plans the ingredients on the caller's simulations. After a false result these may still carry
// the withdrawals of the ingredients before the failing one, so they should not be applied.
bool CraftingWrapperReadonly::TryWithdraw(const CraftingOrder& order,
                                          Simulations& simulations) const {
  const std::shared_ptr<const StaticData> data = Static ? Static->Data() : nullptr;
  const auto recipe = data ? order.Recipe(*data) : nullptr;
  if (!recipe) return false;
  if (!recipe->Price.Ingredients) return true;
  return std::all_of(
      recipe->Price.Ingredients->begin(), recipe->Price.Ingredients->end(),
      [&](const IngredientTypeInfo& ingredient) { return TryWithdraw(ingredient, simulations); });
}

bool CraftingWrapperReadonly::TryWithdraw(const IngredientTypeInfo& ingredient,
                                          Simulations& simulations) const {
  return WithdrawsWhole(ingredient, SimulationPointers(simulations));
}

bool CraftingWrapperReadonly::TryReserve(const CraftingOrder& order,
                                         Simulations& simulations) const {
  const std::shared_ptr<const StaticData> data = Static ? Static->Data() : nullptr;
  const auto recipe = data ? order.Recipe(*data) : nullptr;
  // Static is tested again because it is dereferenced in the call below.
  if (!recipe || !Static) return false;
  return ReserveDistribution(order).Simulate(SimulationPointers(simulations), *Static) ==
         recipe->Count;
}

// Gives one simulation per storage, in the order of the storages, and shares the one in with when
// the storage id is the same. For storages 2 and 3 and simulations of 1 and 2, the result is the
// existing simulation of 2 and a new one of 3. The storages must not be null, since their ids are
// read.
CraftingWrapperReadonly::Simulations CraftingWrapperReadonly::Intersect(
    const std::vector<std::shared_ptr<InventoryStorageWrapper>>& storages,
    const Simulations& with) {
  Simulations simulations;
  simulations.reserve(storages.size());
  for (const auto& storage : storages) {
    const auto same = std::find_if(with.begin(), with.end(), [&](const auto& simulation) {
      return simulation->Storage().Id() == storage->Id();
    });
    simulations.push_back(same != with.end() ? *same
                                             : std::make_shared<MovementSimulation>(storage));
  }
  return simulations;
}

bool CraftingWrapperReadonly::IsOpen(ItemRecipeId recipeId) const {
  const std::shared_ptr<const StaticData> data = Static ? Static->Data() : nullptr;
  const auto recipe = data && data->Crafting ? data->Crafting->Recipe(recipeId) : nullptr;
  return recipe && IsOpen(*recipe);
}

// A recipe without a required level is never open, and neither is one above the hero's level. The
// first recipe of a chain, which has no PreviousId, needs nothing more. A later one must also be
// in the list that Open fills, so reaching its level alone does not open it.
bool CraftingWrapperReadonly::IsOpen(const ItemRecipe& recipe) const {
  if (!recipe.RequiredUserLevel) return false;
  const SpUserHeroWrapper* hero = User().Hero();
  if (!hero || hero->Level() < *recipe.RequiredUserLevel) return false;
  if (!recipe.PreviousId) return true;
  const std::vector<int32_t>& opened = Recipes();
  return std::find(opened.begin(), opened.end(), static_cast<int32_t>(recipe.Id)) != opened.end();
}

bool CraftingWrapperReadonly::CanUpgrade(ItemRecipeId recipeId) const {
  const std::shared_ptr<const StaticData> data = Static ? Static->Data() : nullptr;
  const auto recipe = data && data->Crafting ? data->Crafting->Recipe(recipeId) : nullptr;
  return recipe && CanUpgrade(*recipe);
}

// Returns the first reason against the upgrade, or nothing when it may go ahead. The next recipe's
// own level is not tested here.
std::optional<core::LogicException> CraftingWrapperReadonly::ValidateUpgrade(
    const ItemRecipe& recipe) const {
  if (!IsOpen(recipe)) return core::LogicException("Cannot upgrade: '{0}' is not open.", recipe.Id);
  if (!recipe.NextId) {
    return core::LogicException("Cannot upgrade: '{0}' doesn't have next recipe.", recipe.Id);
  }
  const std::vector<int32_t>& opened = Recipes();
  // Searches the list itself and does not ask IsOpen, which would also answer false for a listed
  // recipe above the hero's level. The upgrade would then go through and put the same id into the
  // list twice.
  if (std::find(opened.begin(), opened.end(), static_cast<int32_t>(*recipe.NextId)) !=
      opened.end()) {
    return core::LogicException("Cannot upgrade: '{0}' is already open.", *recipe.NextId);
  }
  // A recipe without UpgradeInfo needs no blueprints. Otherwise a single one that is not learnt is
  // enough to refuse.
  if (recipe.UpgradeInfo) {
    for (const int32_t blueprint : recipe.UpgradeInfo->Blueprints) {
      if (!IsLearnt(static_cast<BlueprintId>(blueprint))) {
        return core::LogicException("Cannot upgrade: not enough blueprints for '{0}'.", recipe.Id);
      }
    }
  }
  return std::nullopt;
}

bool CraftingWrapperReadonly::IsLearnt(BlueprintId blueprint) const {
  const std::vector<int32_t>& learnt = Blueprints();
  return std::find(learnt.begin(), learnt.end(), static_cast<int32_t>(blueprint)) != learnt.end();
}

bool CraftingWrapperReadonly::IsLearnt(const Blueprint& blueprint) const {
  return IsLearnt(blueprint.Id);
}

std::optional<int32_t> CraftingWrapperReadonly::LearntBlueprintsCount(
    const ItemRecipe& recipe) const {
  // An empty result means that the recipe has no upgrade data, which differs from 0, where data
  // exists but none of the listed blueprints is learnt.
  if (!recipe.UpgradeInfo) return std::nullopt;
  const auto& needed = recipe.UpgradeInfo->Blueprints;
  return static_cast<int32_t>(std::count_if(needed.begin(), needed.end(), [this](int32_t id) {
    return IsLearnt(static_cast<BlueprintId>(id));
  }));
}

// ---- Edits ----

CraftingWrapper::UndoPtr CraftingWrapper::Add(const std::shared_ptr<CraftingOrder>& order) {
  if (!order) throw base::ArgumentNullException("order");
  UserCraftingData& part = RequiredCraftingPart(GameData());
  // Kept so that the undo hands the order back with the id the caller gave it.
  const int32_t formerId = order->Id;
  // Ids come from a counter in the player's data: at 7 the order becomes 7 and the next one will
  // get 8. The id passed in is overwritten.
  order->Id = part.NextOrderId;
  part.NextOrderId += 1;
  part.Orders.push_back(order);
  OnChanged.Enqueue();
  // The closure keeps the data record and finds the order by pointer, so its position may have
  // changed in the meantime. The counter simply goes down by one, so several adds must be undone
  // newest first. Otherwise an id still in use by a later order would be given out again.
  return UndoState::Gameplay([data = GameData(), order, formerId](IGameplayModel& model) {
    if (data->CraftingData) {
      auto& orders = data->CraftingData->Orders;
      const auto found = std::find(orders.begin(), orders.end(), order);
      if (found != orders.end()) orders.erase(found);
      data->CraftingData->NextOrderId -= 1;
    }
    order->Id = formerId;
    EnqueueCraftingChanged(model);
  });
}

CraftingWrapper::UndoPtr CraftingWrapper::Remove(const std::shared_ptr<CraftingOrder>& order) {
  const std::shared_ptr<UserCraftingData> part = Part();
  if (!order || !part) return UndoState::EmptyGameplay();
  auto& orders = part->Orders;
  // Matches by id, so a copy of the order serves as well. What is removed and later restored is
  // the order held in the list.
  const auto found = std::find_if(orders.begin(), orders.end(),
                                  [&](const auto& held) { return held && held->Id == order->Id; });
  if (found == orders.end()) return UndoState::EmptyGameplay();
  // This share keeps the order alive after the erase below, for the undo to put back.
  const std::shared_ptr<CraftingOrder> removed = *found;
  const auto index = static_cast<size_t>(found - orders.begin());
  // Drops what the order had reserved in its target storages, since a reservation left behind
  // would name an order that is no longer in the list.
  UndoPtr reservations = RemoveReservations(*removed);
  orders.erase(orders.begin() + static_cast<std::ptrdiff_t>(index));
  return UndoState::With(
      reservations, UndoState::Gameplay([data = GameData(), removed, index]() {
        if (!data->CraftingData) return;
        auto& list = data->CraftingData->Orders;
        // The position is limited to the present size. An order once at index 4 goes to the end if
        // just 2 orders are left, where an unchecked index would point past the list.
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(index, list.size())),
                    removed);
      }));
}

CraftingWrapper::UndoPtr CraftingWrapper::RemoveFrom(const std::shared_ptr<SceneObject>& bench) {
  if (!bench || !BenchPartOf(*bench)) throw base::ArgumentException("The object is no bench.");
  const std::shared_ptr<BenchObjectInfo> info = bench->BuildingInfo->BenchInfo;
  // The lookup goes through the bench's OrderId, so it must come before the next line clears that
  // field.
  const std::shared_ptr<CraftingOrder> order = Order(*bench);
  const std::optional<int32_t> formerId = std::exchange(info->OrderId, std::nullopt);
  UndoPtr undo = UndoState::Gameplay([info, formerId]() { info->OrderId = formerId; });
  // When the bench named an order that is not in the list, Remove gets null and returns an empty
  // state. The bench is then still cleared, and the undo restores its id.
  return UndoState::With(undo, Remove(order));
}

CraftingWrapper::UndoPtr CraftingWrapper::TryStartIteration(
    const std::shared_ptr<CraftingOrder>& order) {
  UndoSink<IGameplayModel> sink;
  TryStartIteration(order, sink);
  UndoPtr undo = sink.Take();
  // The sink may have saved nothing, when the order was not waiting or could not start. The caller
  // still gets a state it can replay.
  return undo ? undo : UndoState::EmptyGameplay();
}

void CraftingWrapper::TryStartIteration(const std::shared_ptr<CraftingOrder>& order,
                                        UndoSink<IGameplayModel>& undo) {
  // An active order has already had the ingredients of its iteration taken, so starting it again
  // would take them twice.
  if (order->State != OrderState::Waiting) return;
  const std::shared_ptr<const StaticData> data = Static ? Static->Data() : nullptr;
  const auto recipe = data ? order->Recipe(*data) : nullptr;
  StartIterationWith(order, recipe.get(), undo);
}

void CraftingWrapper::TryStartIteration(const std::shared_ptr<CraftingOrder>& order,
                                        UndoSink<IGameplayModel>& undo,
                                        const SecondsContext& context) {
  // The remembered container is meant for one Turnover following another. Clearing it here makes
  // the next Turnover look its container up again.
  context._container = nullptr;
  if (order->State != OrderState::Waiting) return;
  StartIterationWith(order, context.Recipe(*order), undo);
}

// Takes the ingredients, reserves the product and makes the order active. If the iteration cannot
// be planned, the method returns quietly: the order stays waiting, the sink gets nothing, and a
// later call may succeed.
void CraftingWrapper::StartIterationWith(const std::shared_ptr<CraftingOrder>& order,
                                         const ItemRecipe* recipe, UndoSink<IGameplayModel>& undo,
                                         Delivered* delivered) {
  if (!undo.Records()) {
    bool started = false;
    try {
      // Tried when no undo has to be recorded. A false result means that it did not start the
      // iteration, and the general way below takes over.
      started = StartOnOneStorage(order, recipe, delivered);
    } catch (...) {
      // The delivery has already changed its storage, so the event it held back must be queued
      // even though the start failed.
      if (delivered) QueueUnqueued(*delivered);
      throw;
    }
    if (started) return;
  }
  if (delivered) QueueUnqueued(*delivered);
  std::vector<MovementSimulation> simulations;
  // A returned value is a reason for failure, so the method leaves before any field of the order
  // has changed.
  if (ProcessItemsWith(*order, recipe, simulations, delivered)) return;
  const std::optional<int32_t> formerPendingCount = order->PendingCount;
  const OrderState formerState = order->State;
  // The count goes down at the start and not at the finish, so an order for one iteration shows 0
  // while that iteration runs. An order without a count stays without one.
  if (order->PendingCount) *order->PendingCount -= 1;
  order->State = OrderState::Active;
  // Every simulation's states for a recording sink; else those a failing later simulation takes
  // back (each Apply is all or nothing itself), kept only for that.
  UndoSink<ISharedModel> applied =
      undo.Records() ? UndoSink<ISharedModel>() : UndoSink<ISharedModel>::Rollback();
  UndoSink<ISharedModel> none = UndoSink<ISharedModel>::Empty();
  try {
    for (size_t i = 0; i < simulations.size(); ++i) {
      // The last simulation needs no rollback entry, since nothing after it can fail. With two
      // simulations and no recording, the first goes to applied and the second to none.
      simulations[i].Apply(i + 1 == simulations.size() && !undo.Records() ? none : applied);
    }
  } catch (...) {
    // The Apply that threw has changed nothing itself, so undoing the earlier ones and resetting
    // both fields brings back the state from before the call.
    applied.Undo(Model());
    order->PendingCount = formerPendingCount;
    order->State = formerState;
    throw;
  }
  if (!undo.Records()) return;
  undo.Save([order, formerPendingCount, formerState](IGameplayModel&) {
    order->PendingCount = formerPendingCount;
    order->State = formerState;
  });
  undo.Save(UndoState::AsGameplay(applied.Take()));
}

CraftingWrapper::UndoPtr CraftingWrapper::FinishIteration(
    const std::shared_ptr<CraftingOrder>& order) {
  UndoSink<IGameplayModel> sink;
  FinishIteration(order, sink);
  // No fallback for null is needed here, unlike in TryStartIteration: a recording sink gets the
  // order's former fields before anything else happens.
  return sink.Take();
}

void CraftingWrapper::FinishIteration(const std::shared_ptr<CraftingOrder>& order,
                                      UndoSink<IGameplayModel>& undo) {
  const std::shared_ptr<const StaticData> data = Static ? Static->Data() : nullptr;
  const auto recipe = data ? order->Recipe(*data) : nullptr;
  FinishIterationWith(order, recipe.get(), undo);
}

void CraftingWrapper::FinishIteration(const std::shared_ptr<CraftingOrder>& order,
                                      UndoSink<IGameplayModel>& undo,
                                      const SecondsContext& context) {
  context._container = nullptr;
  FinishIterationWith(order, context.Recipe(*order), undo);
}

void CraftingWrapper::FinishIterationWith(const std::shared_ptr<CraftingOrder>& order,
                                          const ItemRecipe* recipe, UndoSink<IGameplayModel>& undo,
                                          Delivered* delivered) {
  // The fields are copied before they change below.
  if (undo.Records()) {
    undo.Save([order, processedSeconds = order->ProcessedSeconds,
               craftedCount = order->CraftedCount, state = order->State](IGameplayModel&) {
      order->ProcessedSeconds = processedSeconds;
      order->CraftedCount = craftedCount;
      order->State = state;
    });
  }
  order->ProcessedSeconds = 0;
  order->CraftedCount += 1;
  // Waiting is the one state from which an iteration can start, so the order is now ready for the
  // next. PendingCount is left alone because the start has already lowered it.
  order->State = OrderState::Waiting;
  ApplyReservations(*order, undo, delivered);

  // A missing recipe does not hold up the delivery above, which goes by the order's id. It just
  // skips the tracking, which needs the product and the count. Bench recipes are not tracked here
  // either.
  if (recipe && !recipe->Bench) {
    const int32_t product = recipe->ProductId;
    const int32_t count = recipe->Count;
    SpUserWrapper& user = User();
    if (DailyQuestsWrapper* quests = user.DailyQuests())
      undo.Save(quests->TrackCraft(product, count));
    if (SpChallengesWrapper* challenges = user.Challenges()) {
      undo.Save(challenges->Track(
          [product, count](Tracking& tracking) { return tracking.Crafted(product, count); }));
    }
    // Membership is tested before the missions are asked for, so a player without an alliance is
    // left out of this tracking.
    if (SpUserAllianceWrapper* alliance = user.Alliance(); alliance && alliance->InAlliance()) {
      undo.Save(alliance->Missions().Track(
          [product, count](SpUserAllianceMissionsWrapper::PointsTrack& track) {
            return track.Craft(product, count);
          }));
    }
  }
  if (undo.Records()) {
    undo.Save(Undo::Enqueue(OnChanged));
  } else {
    OnChanged.Enqueue();
  }
}

// Finishes the running iteration and goes straight on to the next one if the order allows it. For
// a bench recipe, the container and storages that the delivery found are handed on to the start,
// which saves looking them up a second time.
void CraftingWrapper::Turnover(const std::shared_ptr<CraftingOrder>& order,
                               UndoSink<IGameplayModel>& undo, const SecondsContext& context) {
  const ItemRecipe* recipe = context.Recipe(*order);
  // A hero recipe's tracking after the delivery may change the inventories.
  const bool bench = recipe && recipe->Bench;
  Delivered delivered;
  delivered.context = &context;
  // A container remembered from an earlier order can be used when this order delivers to the same
  // container id.
  if (bench && context._container && context._containerId == order->TargetContainerId) {
    delivered.container = context._container;
  }
  // The start that follows may raise the delivery's storage event after crafting's.
  delivered.deferred = bench && !undo.Records() && order->SourceStorageIds.size() == 1 &&
                       order->TargetStorageIds.size() == 1 &&
                       order->TargetStorageIds.front() == order->SourceStorageIds.front() &&
                       order->TargetContainerId == order->SourceContainerId;
  // Cleared before the finish and set again after it, so that an exception in between leaves no
  // remembered container behind.
  context._container = nullptr;
  FinishIterationWith(order, recipe, undo, bench ? &delivered : nullptr);
  if (bench) {
    context._container = delivered.container;
    context._containerId = order->TargetContainerId;
  }
  // An order for one iteration has had its count at 0 since the start and ends here. An order
  // without a count goes on to try another start.
  if ((order->PendingCount && *order->PendingCount <= 0) || order->State != OrderState::Waiting) {
    // No start follows that could raise the event held back by the delivery, so it is queued now.
    QueueUnqueued(delivered);
    return;
  }
  StartIterationWith(order, recipe, undo, bench ? &delivered : nullptr);
}

CraftingWrapper::UndoPtr CraftingWrapper::Boost(const std::shared_ptr<CraftingOrder>& order) {
  // A statement of its own, because the finish must have put the order back to waiting before
  // TryStartIteration tests its state.
  UndoPtr finished = FinishIteration(order);
  return UndoState::With(finished, TryStartIteration(order));
}

std::shared_ptr<InventoryStorageWrapper> CraftingWrapper::TargetStorage(const CraftingOrder& order,
                                                                        int32_t storageId) const {
  SpInventoriesWrapper* inventories = User().Inventories();
  const SpInventoryWrapper* target =
      inventories ? inventories->One(order.TargetContainerId) : nullptr;
  return target ? target->Storage(storageId) : nullptr;
}

CraftingWrapper::UndoPtr CraftingWrapper::ApplyReservations(const CraftingOrder& order) {
  UndoSink<IGameplayModel> sink;
  // Puts an empty state in first, so Take has something to return even when no reservation was
  // delivered.
  sink.Save(UndoState::EmptyGameplay());
  ApplyReservations(order, sink);
  return sink.Take();
}

void CraftingWrapper::ApplyReservations(const CraftingOrder& order,
                                        UndoSink<IGameplayModel>& undo) {
  ApplyReservations(order, undo, nullptr);
}

void CraftingWrapper::ApplyReservations(const CraftingOrder& order, UndoSink<IGameplayModel>& undo,
                                        Delivered* delivered) {
  // The deliveries change items only: the container found for the first storage serves all.
  const SpInventoryWrapper* target = delivered ? delivered->container : nullptr;
  if (!target) {
    SpInventoriesWrapper* inventories = User().Inventories();
    // An order without target storages needs no container, so none is looked up. The loop below
    // then has nothing to do.
    target = inventories && !order.TargetStorageIds.empty()
                 ? inventories->One(order.TargetContainerId)
                 : nullptr;
    if (delivered) delivered->container = target;
  }
  for (const int32_t id : order.TargetStorageIds) {
    // As the container wrapper keeps it: a delivery changes items only.
    InventoryStorageWrapper* const storage = target ? target->HeldStorage(id) : nullptr;
    if (!storage) continue;
    // Notes the storage for a start that may follow. The array has a fixed size, and storages
    // beyond it are still delivered to, just not noted. ProcessItemsWith then finds them by id.
    if (delivered && delivered->storageCount < delivered->storages.size()) {
      delivered->storages[delivered->storageCount++] = storage;
    }
    // The items of the target slots in slot order, as Items().At gives them, walked in the record
    // without copying the lists: a delivery changes items, never the slots or the item map. Into
    // a sink that records nothing, over the index's tables when no index is listed twice (the
    // index then gives each slot its own item: DeliverListed); else, and for the undo's share of
    // the item, over the slots, each item by the slot's item id.
    const InventoryStorageType& type = storage->Type();
    const InventoryStorage& record = storage->Data();
    bool any = false;
    const bool walked = !undo.Records() && DeliverListed(order, type, record, delivered, any);
    for (size_t position = 0; !walked && position < record.Slots.size(); ++position) {
      const InventorySlot* const slot = record.Slots[position].get();
      if (!slot) continue;
      // A slot outside every range fails.
      if (type.SlotTypeAt(slot->Index) != order.TargetSlotTypeId) continue;
      const auto found = record.Items.find(slot->ItemId);
      if (found == record.Items.end() || !found->second) continue;
      if (DeliverReservations(*found->second, &found->second, order, undo,
                              delivered ? &delivered->spare : nullptr)) {
        any = true;
      }
    }
    if (!any) continue;
    if (undo.Records()) {
      undo.Save(Undo::Enqueue(storage->OnChanged));
    } else if (delivered && delivered->deferred && !delivered->unqueued) {
      // One storage at most has its event held back. It is noted here for the start that follows
      // or for QueueUnqueued to raise, and further storages queue theirs at once.
      delivered->unqueued = storage;
    } else {
      storage->OnChanged.Enqueue();
    }
  }
}

CraftingWrapper::UndoPtr CraftingWrapper::ApplyReservation(
    const std::shared_ptr<InventoryItem>& item, const CraftingOrder& order) {
  UndoSink<IGameplayModel> sink;
  ApplyReservation(item, order, sink);
  UndoPtr undo = sink.Take();
  return undo ? undo : UndoState::EmptyGameplay();
}

void CraftingWrapper::ApplyReservation(const std::shared_ptr<InventoryItem>& item,
                                       const CraftingOrder& order, UndoSink<IGameplayModel>& undo) {
  // Without a spare slot, since a single item has no later delivery to pass one on to.
  if (item) (void)DeliverReservations(*item, &item, order, undo, nullptr);
}

// Turns the order's reservations on an item into delivered stock. The result tells whether the
// item had any reservations at all, not whether one was this order's, so ApplyReservations also
// raises the storage event for an item reserved by others alone. The holder is read when an undo
// is recorded, so it must then be set.
bool CraftingWrapper::DeliverReservations(InventoryItem& item,
                                          const std::shared_ptr<InventoryItem>* holder,
                                          const CraftingOrder& order,
                                          UndoSink<IGameplayModel>& undo,
                                          std::shared_ptr<OrderReservation>* spare) {
  CraftingObjectInfo* const info = item.CraftingInfo.get();
  if (!info || !info->Reservations || info->Reservations->empty()) return false;
  auto& reservations = *info->Reservations;
  const int32_t orderId = order.Id;
  const auto isOrders = [orderId](const std::shared_ptr<OrderReservation>& reservation) {
    return reservation && reservation->OrderId == orderId;
  };
  if (!undo.Records()) {
    DeliverUnrecorded(item, reservations, orderId, spare);
    return true;
  }
  const auto first = std::find_if(reservations.begin(), reservations.end(), isOrders);
  if (first == reservations.end()) return true;
  // Summed in 64 bits, since several 32-bit counts could overflow together. With 4 and 6 reserved
  // by this order and 5 by another, 10 are delivered and the 5 stay reserved.
  int64_t delivered = (*first)->ReservedCount;
  for (auto it = first + 1; it != reservations.end(); ++it) {
    if (isOrders(*it)) delivered += (*it)->ReservedCount;
  }
  // The others keep their order; the former list is kept for the undo.
  std::vector<std::shared_ptr<OrderReservation>> former = reservations;
  // Starts at the first match, because the entries before it are known to belong to others.
  reservations.erase(std::remove_if(first, reservations.end(), isOrders), reservations.end());
  StorableObjectInfo* const stack = item.StorableInfo.get();
  // The count and the mark are read before GrowDelivered runs, so that the undo can restore both.
  // An item without a stack part has no count to restore.
  const int32_t formerCount = stack ? stack->Count : 0;
  const bool formerMark = item.IsFreshlyCrafted;
  GrowDelivered(item, delivered);
  // Holds shares of the item and its parts, so the undo writes to the same objects even if the
  // item has left its storage by then.
  undo.Save([item = *holder, info = item.CraftingInfo, stack = item.StorableInfo,
             former = std::move(former), formerCount, formerMark]() {
    info->Reservations = former;
    if (stack) stack->Count = formerCount;
    item->IsFreshlyCrafted = formerMark;
  });
  return true;
}

CraftingWrapper::UndoPtr CraftingWrapper::RemoveReservations(const CraftingOrder& order) {
  UndoPtr undo = UndoState::EmptyGameplay();
  for (const int32_t id : order.TargetStorageIds) {
    const std::shared_ptr<InventoryStorageWrapper> storage = TargetStorage(order, id);
    if (!storage) continue;
    // Items to remove are collected here and taken out after the loop, so that none leaves the
    // storage while its items are being walked.
    std::vector<std::shared_ptr<InventoryItem>> emptied;
    for (const auto& item : storage->Items().All()) {
      if (!item) continue;
      // This test comes before the dereference of the reservations on the next line, which an item
      // that is not being crafted may lack.
      if (item->IsBeingCrafted()) {
        auto& reservations = *item->CraftingInfo->Reservations;
        const bool reserved =
            std::any_of(reservations.begin(), reservations.end(),
                        [&](const auto& held) { return held && held->OrderId == order.Id; });
        if (reserved) {
          // The whole former list is copied before the erase, so the undo restores the entries in
          // their old order, those of other orders included.
          std::vector<std::shared_ptr<OrderReservation>> former = reservations;
          std::erase_if(reservations,
                        [&](const auto& held) { return held && held->OrderId == order.Id; });
          UndoState::SaveTo(
              UndoState::Gameplay([info = item->CraftingInfo, former = std::move(former)]() {
                info->Reservations = former;
              }),
              undo);
        }
      }
      // An item with no stock and no reservation left has nothing to stand for. One with a count
      // of 0 that orders 7 and 8 both reserved stays when 7 is removed, because 8 still delivers
      // into it. An item with stock stays in any case.
      if (item->Count() == 0 && !item->IsBeingCrafted()) emptied.push_back(item);
    }
    for (const auto& item : emptied) {
      UndoState::SaveTo(UndoState::AsGameplay(storage->Remove(*item)), undo);
    }
  }
  return undo;
}

CraftingWrapper::UndoPtr CraftingWrapper::Open(ItemRecipeId recipeId) {
  UserCraftingData& part = RequiredCraftingPart(GameData());
  // The index the new entry will have, taken before the push so that the undo can find this very
  // entry.
  const size_t index = part.Recipes.size();
  part.Recipes.push_back(static_cast<int32_t>(recipeId));
  OnChanged.Enqueue();
  return UndoState::Gameplay([data = GameData(), index, recipeId](IGameplayModel& model) {
    if (data->CraftingData) {
      auto& recipes = data->CraftingData->Recipes;
      const auto value = static_cast<int32_t>(recipeId);
      // The list may have changed since. If 9 was opened at index 1 and the entry before it has
      // gone, index 1 is out of range and the search finds 9 at index 0. If 9 is no longer listed,
      // nothing is erased.
      if (index < recipes.size() && recipes[index] == value) {
        recipes.erase(recipes.begin() + static_cast<std::ptrdiff_t>(index));
      } else if (const auto found = std::find(recipes.begin(), recipes.end(), value);
                 found != recipes.end()) {
        recipes.erase(found);
      }
    }
    EnqueueCraftingChanged(model);
  });
}

CraftingWrapper::UndoPtr CraftingWrapper::Open(const ItemRecipe& recipe) { return Open(recipe.Id); }

CraftingWrapper::UndoPtr CraftingWrapper::Learn(BlueprintId blueprint) {
  UserCraftingData& part = RequiredCraftingPart(GameData());
  // A blueprint already learnt returns an empty state, so undoing the second call cannot take away
  // what the first one taught. No event is queued either, as nothing has changed.
  if (IsLearnt(blueprint)) return UndoState::EmptyGameplay();
  part.Blueprints.push_back(static_cast<int32_t>(blueprint));
  OnChanged.Enqueue();
  return UndoState::Gameplay([data = GameData(), blueprint](IGameplayModel& model) {
    if (data->CraftingData) {
      auto& ids = data->CraftingData->Blueprints;
      // Searching by value is enough here, because Learn does not add an id that is already in the
      // list.
      const auto found = std::find(ids.begin(), ids.end(), static_cast<int32_t>(blueprint));
      if (found != ids.end()) ids.erase(found);
    }
    EnqueueCraftingChanged(model);
  });
}

CraftingWrapper::UndoPtr CraftingWrapper::Learn(const Blueprint& blueprint) {
  return Learn(blueprint.Id);
}

}  // namespace game
