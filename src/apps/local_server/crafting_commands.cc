/*
 * Turns crafting requests into changes of the player's opened recipes, orders and benches, and
 * answers a refusal by throwing a RuleFault. Both starts fill in a CraftingOrder, which says where
 * ingredients come from and where the product goes, and hand it to AddAndStart, which numbers it,
 * tries it and appends it to state.Crafting.Orders. A bench and its order refer to each other by
 * id (BenchPart::OrderId and CraftingOrder::BenchId), so an order that goes must also be cleared
 * from its bench. The boosts find the order through the bench and share FinishIterations; item
 * movement, durations and prices come from the crafting rules.
 */
#include "apps/local_server/crafting_commands.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/local_server/crafting_rules.h"
#include "apps/local_server/inventory_rules.h"
#include "apps/local_server/preliminary_rules.h"
#include "apps/local_server/static_set.h"
#include "json/json_main.h"

namespace local_server {

namespace {

constexpr int32_t kCraftingUnknownCode = 0;
constexpr int32_t kCraftingObjectNotFound = 1;
constexpr int32_t kCraftingTypeMismatch = 2;
constexpr int32_t kCraftingInvalidState = 3;
constexpr int32_t kCraftingCannotCraft = 103;
constexpr int32_t kCraftingNeedsBench = 108;
constexpr int32_t kCraftingOnlyInSector = 161;
constexpr int32_t kCraftingObjectMissing = 171;

struct StartPlayerCraftingInput {
  int32_t RecipeId = 0;
  JSON_RECORD(StartPlayerCraftingInput, JF(RecipeId, "r"));
};

struct StartBenchCraftingInput {
  int32_t BenchId = 0;
  std::optional<Place> PlayerPlace;
  JSON_RECORD(StartBenchCraftingInput, JF(BenchId, "b"), JF(PlayerPlace, "p"));
};

struct BoostBenchCraftingInput {
  int32_t BenchId = 0;
  bool All = false;
  JSON_RECORD(BoostBenchCraftingInput, JF(BenchId, "b"), JF(All, "a"));
};

struct BoostBenchCraftingOutput {
  PriceRow Price;
  JSON_RECORD(BoostBenchCraftingOutput, JF(Price, "r"));
};

struct UpgradeRecipeInput {
  int32_t RecipeId = 0;
  JSON_RECORD(UpgradeRecipeInput, JF(RecipeId, "r"));
};

bool ListsRecipeOrBlueprint(const std::vector<int32_t>& ids, int32_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Opens the next recipe of the chain by adding its id to state.Crafting.Recipes, the list
// IsRecipeOpen reads for a recipe that has a predecessor. The recipe upgraded from stays in the
// list.
CommandAnswer UpgradeRecipe(PlayerState& state, const RawJson& raw) {
  const UpgradeRecipeInput input = ReadRuleInput<UpgradeRecipeInput>(raw);
  const RecipeRow* recipe = Rows().Recipe(input.RecipeId);
  const std::string name = std::to_string(input.RecipeId);
  if (!recipe) {
    throw RuleFault(kCraftingObjectNotFound,
                    "Cannot upgrade: recipe '" + name + "' was not found.");
  }
  if (!IsRecipeOpen(state, *recipe)) {
    throw RuleFault(kCraftingUnknownCode, "Cannot upgrade: '" + name + "' is not open.");
  }
  // A recipe at the end of its chain and one whose NextId names no known row both give null here
  // and get the same refusal.
  const RecipeRow* next = recipe->NextId ? Rows().Recipe(*recipe->NextId) : nullptr;
  if (!next) {
    throw RuleFault(kCraftingUnknownCode,
                    "Cannot upgrade: '" + name + "' doesn't have next recipe.");
  }
  if (IsRecipeOpen(state, *next)) {
    throw RuleFault(kCraftingUnknownCode,
                    "Cannot upgrade: '" + std::to_string(next->Id) + "' is already open.");
  }
  // Blueprints are a condition, not a cost: each listed id must be among the learnt ones, and none
  // is removed by the upgrade.
  if (recipe->UpgradeInfo && recipe->UpgradeInfo->Blueprints) {
    for (int32_t blueprint : *recipe->UpgradeInfo->Blueprints) {
      if (!ListsRecipeOrBlueprint(state.Crafting.Blueprints, blueprint)) {
        throw RuleFault(kCraftingUnknownCode,
                        "Cannot upgrade: not enough blueprints for '" + name + "'.");
      }
    }
  }
  state.Crafting.Recipes.push_back(next->Id);
  return {};
}

// Whether the object types `a` and `b` are one level chain's, either way.
bool SameCraftedChain(int32_t a, int32_t b) {
  // Walks the NextTypeId links forward from one type. The links go one way, so the caller has to
  // ask in both directions: with 5 -> 6 -> 7, leadsTo(5, 7) is true and leadsTo(7, 5) is false.
  const auto leadsTo = [](int32_t from, int32_t to) {
    const ObjectTypeRow* level = Rows().Object(from);
    // The step count is bounded by the number of object types, so a loop in the links ends the
    // walk instead of hanging the server.
    for (size_t steps = 0; level && level->NextTypeId && steps < Rows().Scene.Objects.size();
         ++steps) {
      if (*level->NextTypeId == to) return true;
      if (*level->NextTypeId == level->Id) return false;
      level = Rows().Object(*level->NextTypeId);
    }
    return false;
  };
  return a == b || leadsTo(a, b) || leadsTo(b, a);
}

// Adds the order under the next id and starts its first iteration; the refusal of a start that
// cannot take its items.
CraftingOrder& AddAndStart(PlayerState& state, CraftingOrder order) {
  // The id has to be set before the items are tried, since the reservations made for the product
  // carry it and FinishIteration finds them by it.
  order.Id = state.Crafting.NextOrderId++;
  // A trial run that puts the storages back, made first because TryStartIteration reports only
  // true or false and the player needs the reason. The real start then repeats the same work on
  // unchanged storages.
  if (std::optional<RuleFault> fault = IterationFault(state, order)) throw *fault;
  TryStartIteration(state, order);
  // The returned reference points into the vector and holds until Orders next grows or shrinks, so
  // a caller should take what it needs at once.
  return state.Crafting.Orders.emplace_back(std::move(order));
}

// A furniture order's limit: the representation's most in the scene against the pieces of its
// chain stored in the scene's storages and placed in it.
void CheckFurnitureLimit(const Scene& scene, const ObjectTypeRow& representation) {
  // A type without place requirements or without a MaxCount has no limit.
  if (!representation.PlaceRequirements || !representation.PlaceRequirements->MaxCount) return;
  const int64_t limit = *representation.PlaceRequirements->MaxCount;
  // Each stored item counts as one piece, whatever its stack count, and any level of the chain
  // counts, so an upgraded piece still uses up the limit of the base one.
  int64_t held = 0;
  for (const auto& [storageId, storage] : scene.Inventory.Storages) {
    for (const auto& [itemId, item] : storage.Items) {
      const ItemTypeRow* type = Rows().Inventory.Item(item.TypeId);
      if (type && type->SceneRepresentationId &&
          SameCraftedChain(*type->SceneRepresentationId, representation.Id)) {
        ++held;
      }
    }
  }
  int64_t placed = 0;
  for (const auto& [id, object] : scene.Objects) {
    if (SameCraftedChain(object.TypeId, representation.Id)) ++placed;
  }
  // The 1 is the piece about to be crafted. With a limit of 3, one stored and one placed give 1 +
  // 1 + 1 = 3, which passes; a second placed piece gives 4 and is refused.
  if (held + placed + 1 > limit) {
    throw RuleFault(kCraftingInvalidState, "Cannot craft more than " + std::to_string(limit) + " " +
                                               ObjectTypeName(representation.Id) + ".");
  }
}

// An order is kept with the player's data, so it holds storage ids rather than pointers; the
// crafting rules look them up again at each use.
std::vector<int32_t> StorageIdsOf(const std::vector<ItemStorage*>& storages) {
  std::vector<int32_t> ids;
  ids.reserve(storages.size());
  for (const ItemStorage* storage : storages) ids.push_back(storage->Id);
  return ids;
}

// Starts a hero order of a single iteration. The recipe checks run from the most basic to the most
// specific, so the first one that fails decides the code the client gets.
CommandAnswer StartPlayerCrafting(PlayerState& state, int64_t accountId, const RawJson& raw) {
  const StartPlayerCraftingInput input = ReadRuleInput<StartPlayerCraftingInput>(raw);
  const std::string name = std::to_string(input.RecipeId);
  const RecipeRow* recipe = Rows().Recipe(input.RecipeId);
  if (!recipe) {
    throw RuleFault(kCraftingObjectNotFound,
                    "Item cannot be crafted: recipe '" + name + "' was not found.");
  }
  if (recipe->Bench) {
    throw RuleFault(kCraftingNeedsBench, "Item cannot be crafted: bench is required.");
  }
  if (!IsRecipeOpen(state, *recipe)) {
    throw RuleFault(kCraftingCannotCraft,
                    "Item cannot be crafted: recipe '" + name + "' is not open.");
  }
  if (!recipe->IsVisible) {
    throw RuleFault(kCraftingCannotCraft,
                    "Item cannot be crafted: recipe '" + name + "' is not visible.");
  }
  CraftingOrder order;
  order.RecipeId = recipe->Id;
  // TryStartIteration lowers this to 0 when the iteration starts, so the order counts as finished
  // as soon as that iteration ends.
  order.PendingCount = 1;
  order.SourceContainerId = state.Inventory.Inventory.Id;
  order.SourceStorageIds = StorageIdsOf(PocketsWithBackpack(state));
  const ItemTypeRow* product = Rows().Inventory.Item(recipe->ProductId);
  // Stays null when the product has no form in the scene or its object type is unknown; such a
  // product is treated as an ordinary item below.
  const ObjectTypeRow* representation = product && product->SceneRepresentationId
                                            ? Rows().Object(*product->SceneRepresentationId)
                                            : nullptr;
  if (representation && representation->Furniture) {
    Scene* scene = state.CurrentScene(accountId);
    // CurrentScene returns a pointer into the player's scenes, so comparing addresses tells
    // whether the player is at the home sector now.
    if (!scene || scene != &state.Scenes.Sector) {
      throw RuleFault(kCraftingOnlyInSector, "Item can be placed only in sector.");
    }
    CheckFurnitureLimit(*scene, *representation);
    order.TargetContainerId = scene->Inventory.Id;
    // Ingredients still come from the hero, but the product goes to the furniture storages.
    // Without one the target list stays empty, and the start is refused for lack of space.
    for (const auto& [id, storage] : scene->Inventory.Storages) {
      if (storage.TypeId == storage_types::kFurniture) order.TargetStorageIds.push_back(id);
    }
    order.TargetSlotTypeId = slot_types::kFurniture;
  } else {
    // An ordinary product goes back to the storages its ingredients came from, so room is judged
    // after the ingredients have been withdrawn.
    order.TargetContainerId = order.SourceContainerId;
    order.TargetStorageIds = order.SourceStorageIds;
    order.TargetSlotTypeId = slot_types::kRegular;
  }
  AddAndStart(state, std::move(order));
  return {};
}

// The bench `id` of the current scene: 171 when it is missing, 2 when it is no bench.
SceneObject& RequiredBench(Scene& scene, int32_t id) {
  SceneObject* bench = scene.Find(id);
  if (!bench) {
    throw RuleFault(kCraftingObjectMissing,
                    "Object with '" + std::to_string(id) + "' was not found.");
  }
  const ObjectTypeRow* row = Rows().Object(bench->TypeId);
  // Both the static row and the object's own data must have a bench part. Callers rely on this and
  // dereference bench.Building->Bench without checking again.
  if (!row || !row->Building || !row->Building->Bench || !bench->Building ||
      !bench->Building->Bench) {
    throw RuleFault(kCraftingTypeMismatch,
                    "Invalid object type: '" + ObjectTypeName(bench->TypeId) + "'.");
  }
  return *bench;
}

// Starts the recipe already selected on the bench; the input names no recipe. PendingCount stays
// unset, so the order goes on for as long as the bench's storage has ingredients and room.
CommandAnswer StartBenchCrafting(PlayerState& state, int64_t accountId, const RawJson& raw) {
  const StartBenchCraftingInput input = ReadRuleInput<StartBenchCraftingInput>(raw);
  Scene* scene = state.CurrentScene(accountId);
  if (!scene || scene != &state.Scenes.Sector) {
    throw RuleFault(kCraftingInvalidState, "Current scene is neither a sector nor wizard.");
  }
  SceneObject& bench = RequiredBench(*scene, input.BenchId);
  if (input.PlayerPlace) {
    if (SceneObject* player = scene->PlayerOf(accountId)) player->At = *input.PlayerPlace;
  }
  BenchPart& part = *bench.Building->Bench;
  if (part.OrderId || !part.RecipeId) {
    throw RuleFault(kCraftingCannotCraft,
                    "Cannot craft: the bench is either busy or doesn't have a recipe.");
  }
  CraftingOrder order;
  order.RecipeId = *part.RecipeId;
  order.BenchId = bench.Id;
  order.SourceContainerId = scene->Inventory.Id;
  // A bench works from its own storage alone, which is both source and target. Ingredients lie in
  // its regular slots and the product goes to its crafting slots, so the two do not compete for a
  // slot.
  if (bench.Storage) order.SourceStorageIds.push_back(bench.Storage->StorageId);
  order.TargetContainerId = order.SourceContainerId;
  order.TargetStorageIds = order.SourceStorageIds;
  order.TargetSlotTypeId = slot_types::kCrafting;
  // Assigned after the start has succeeded: if AddAndStart throws, the bench keeps no order id and
  // remains free.
  part.OrderId = AddAndStart(state, std::move(order)).Id;
  return {};
}

// The order of the bench `benchId` in the current scene: 0 "Current scene was not found.", 171
// or 2 for the object, 0 "Bench crafting is not in progress." without an order.
struct BenchOrder {
  Scene& scene;
  SceneObject& bench;
  // An iterator into state.Crafting.Orders, so adding or erasing an order invalidates it.
  // FinishIterations therefore erases as its last act.
  std::vector<CraftingOrder>::iterator order;
};

BenchOrder RequiredBenchOrder(PlayerState& state, int64_t accountId, int32_t benchId) {
  Scene* scene = state.CurrentScene(accountId);
  if (!scene) throw RuleFault(kCraftingUnknownCode, "Current scene was not found.");
  SceneObject& bench = RequiredBench(*scene, benchId);
  const BenchPart& part = *bench.Building->Bench;
  std::vector<CraftingOrder>& orders = state.Crafting.Orders;
  // A bench without an order id matches nothing, and so does an id whose order is no longer in the
  // list; both end in the same refusal.
  auto order = std::find_if(orders.begin(), orders.end(), [&](const CraftingOrder& o) {
    return part.OrderId && o.Id == *part.OrderId;
  });
  if (order == orders.end()) {
    throw RuleFault(kCraftingUnknownCode, "Bench crafting is not in progress.");
  }
  return {*scene, bench, order};
}

// `iterations` times, the running iteration finishes and the next starts when it can; a
// finished order then leaves the bench.
void FinishIterations(PlayerState& state, const BenchOrder& found, int32_t iterations) {
  // FinishIteration does not check that an iteration is running, so `iterations` must not exceed
  // the running one plus those the storage can still start.
  for (int32_t i = 0; i < iterations; ++i) {
    FinishIteration(state, *found.order);
    TryStartIteration(state, *found.order);
  }
  // A bench order has no PendingCount, so it is finished as soon as it is left waiting, that is,
  // when the last TryStartIteration could not take its items.
  if (found.order->IsFinished()) {
    found.bench.Building->Bench->OrderId.reset();
    state.Crafting.Orders.erase(found.order);
  }
}

CommandAnswer BoostBenchCrafting(PlayerState& state, int64_t accountId, const RawJson& raw) {
  const BoostBenchCraftingInput input = ReadRuleInput<BoostBenchCraftingInput>(raw);
  const BenchOrder found = RequiredBenchOrder(state, accountId, input.BenchId);
  const CraftingOrder& order = *found.order;
  if (order.State != order_states::kActive) {
    throw RuleFault(kCraftingInvalidState, "Order must be active.");
  }
  // Counts the iterations after the running one. Its ingredients are already withdrawn and its
  // product's room is reserved, so PendingIterations does not count it twice.
  const int32_t count = input.All ? PendingIterations(found.scene, found.bench) : 0;
  const double iteration = CraftingSeconds(state, order);
  // One price for the whole time skipped, so the rounding and the minimum apply once. With 60 s an
  // iteration, 20 s spent and count 2, that is 60 - 20 + 2 * 60 = 160 s, and three iterations
  // finish below.
  const PriceRow price = CraftingBoostPrice(iteration - order.ProcessedSeconds + count * iteration);
  Charge(state.Account, price);
  // May erase the order, after which `order` and found.order dangle; the price is worked out
  // before this for that reason.
  FinishIterations(state, found, count + 1);
  return {json::ToJsonStr(BoostBenchCraftingOutput{price})};
}

}  // namespace

// One pass finishes the running iteration; the one started after it takes its normal time.
void BoostBenchForVideo(PlayerState& state, int64_t accountId, int32_t benchId) {
  FinishIterations(state, RequiredBenchOrder(state, accountId, benchId), 1);
}

// Reads two sources: the hero's level against the row, then the opened list. A recipe without a
// predecessor needs the level alone, while one without a required level is not open to anyone.
bool IsRecipeOpen(const PlayerState& state, const RecipeRow& recipe) {
  if (!recipe.RequiredUserLevel || state.Hero.Level < *recipe.RequiredUserLevel) return false;
  return !recipe.PreviousId || ListsRecipeOrBlueprint(state.Crafting.Recipes, recipe.Id);
}

// Must name the same methods as ApplyCraftingCommand: one missing here is not recognised as a
// crafting command, and one missing there ends in its "Unknown method" refusal.
bool IsCraftingCommand(std::string_view serverMethod) {
  return serverMethod == "Crafting.UpgradeRecipe" || serverMethod == "Crafting.StartPlayer" ||
         serverMethod == "Crafting.StartBench" || serverMethod == "Crafting.BoostBench";
}

CommandAnswer ApplyCraftingCommand(PlayerState& state, int64_t accountId,
                                   std::string_view serverMethod, const RawJson& input) {
  if (serverMethod == "Crafting.UpgradeRecipe") return UpgradeRecipe(state, input);
  if (serverMethod == "Crafting.StartPlayer") return StartPlayerCrafting(state, accountId, input);
  if (serverMethod == "Crafting.StartBench") return StartBenchCrafting(state, accountId, input);
  if (serverMethod == "Crafting.BoostBench") return BoostBenchCrafting(state, accountId, input);
  throw RuleFault(kCraftingUnknownCode, "Unknown method " + std::string(serverMethod));
}

}  // namespace local_server
