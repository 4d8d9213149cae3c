/*
 * Moves the items and the time of crafting orders. Starting an iteration withdraws its ingredients
 * and reserves room for its product; finishing it turns the reservations into units, so an order
 * alternates between waiting and active. ProcessItems does the item work of a start and can stop
 * halfway, which is why IterationFault and TryStartIteration wrap it in a StorageBackup. As time
 * passes, NextIterationEnd tells when the next iteration ends and AdvanceOrders plays the elapsed
 * seconds. AdvanceOrders leaves finished orders in the list, and RemoveFinishedOrders then drops
 * them and frees their benches.
 */
#include "apps/local_server/crafting_rules.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "apps/local_server/event_tracking.h"
#include "apps/local_server/hero_rules.h"
#include "apps/local_server/inventory_rules.h"
#include "apps/local_server/preliminary_rules.h"
#include "apps/local_server/static_set.h"
#include "apps/local_server/time_rules.h"
#include "json/record_define.h"

namespace local_server {

namespace {

constexpr int32_t kCraftingNotEnoughIngredients = 104;
constexpr int32_t kCraftingNotEnoughSpace = 109;
// In seconds. An iteration this close to its end counts as done, so a rounding error in the
// elapsed time does not leave it a hair short: 59.9995 s finish a 60 s iteration.
constexpr double kIterationEndTolerance = 0.001;

// The order's storages, looked up by id in their containers; a missing one is left out.
std::vector<ItemStorage*> OrderStorages(PlayerState& state, int32_t containerId,
                                        const std::vector<int32_t>& storageIds) {
  std::vector<ItemStorage*> storages;
  ItemContainer* container = FindContainer(state, containerId);
  // An unknown container gives an empty list, which Reserve then reports as no room at all.
  if (!container) return storages;
  // Keeps the order of the ids, which decides the storage that is filled first.
  for (int32_t id : storageIds) {
    if (ItemStorage* storage = container->Find(id)) storages.push_back(storage);
  }
  return storages;
}

// Null for an unknown storage type. The slot loops treat that as a storage without slots, so
// RoomFor is reached with a known type.
const StorageTypeRow* CraftingStorageType(const ItemStorage& storage) {
  return Rows().Inventory.Storage(storage.TypeId);
}

// The units of `productId` a slot can still take for an order: a stack of the product up to its
// limit past what it holds and what is reserved in it; an empty slot its whole limit.
int32_t RoomFor(const ItemStorage& storage, const ItemTypeRow& product, const Item* item) {
  const int32_t limit = product.MaxStackSizeIn(CraftingStorageType(storage));
  if (!item) return limit;
  if (item->TypeId != product.Id) return 0;
  // Reserved units count as taken although they are not in the stack yet. With a limit of 10, 4
  // held and 3 reserved, 3 more fit. The floor of 0 covers a stack already above its limit.
  return std::max(0, limit - item->Count() - item->ReservedCount());
}

// Keeps one entry per order on an item: a further reservation of the same order adds to its count,
// while other orders may hold entries in the same stack.
void AddReservation(Item& item, int32_t orderId, int32_t count) {
  if (!item.Crafting) item.Crafting = CraftingPart{};
  if (!item.Crafting->Reservations) item.Crafting->Reservations.emplace();
  for (OrderReservation& reservation : *item.Crafting->Reservations) {
    if (reservation.OrderId == orderId) {
      reservation.ReservedCount += count;
      return;
    }
  }
  item.Crafting->Reservations->push_back(OrderReservation{orderId, count});
}

// Reserves `count` units of the product for the order in the `slotType` slots of `storages`:
// stacks of the product first, then empty slots, which get a placeholder of count 0. Returns
// what could not be reserved.
int32_t Reserve(const std::vector<ItemStorage*>& storages, int32_t slotType,
                const ItemTypeRow& product, int32_t orderId, int32_t count) {
  int32_t remains = count;
  // First pass, over existing stacks in all storages, before any empty slot is used. For 5 units
  // with a limit of 10 and a stack of 8, the stack takes 2 and the second pass puts 3 into an
  // empty slot.
  for (ItemStorage* storage : storages) {
    const StorageTypeRow* type = CraftingStorageType(*storage);
    for (int32_t index : type ? type->SlotsOf(slotType) : std::vector<int32_t>{}) {
      Item* item = storage->At(index);
      if (remains < 1 || !item) continue;
      const int32_t taken = std::min(remains, RoomFor(*storage, product, item));
      if (taken < 1) continue;
      AddReservation(*item, orderId, taken);
      remains -= taken;
    }
  }
  for (ItemStorage* storage : storages) {
    const StorageTypeRow* type = CraftingStorageType(*storage);
    for (int32_t index : type ? type->SlotsOf(slotType) : std::vector<int32_t>{}) {
      if (remains < 1 || storage->At(index)) continue;
      const int32_t taken = std::min(remains, RoomFor(*storage, product, nullptr));
      if (taken < 1) continue;
      // The placeholder occupies the slot from the start of the iteration, so the room is still
      // there at its end. Having the product's type, it can also take later reservations up to the
      // limit.
      AddReservation(storage->Add(index, product.New(0)), orderId, taken);
      remains -= taken;
    }
  }
  return remains;
}

// Takes the ingredients and reserves the product of the order's next iteration in `state`; the
// refusal, with `state` partly changed, when one falls short (the caller works on a copy).
std::optional<RuleFault> ProcessItems(PlayerState& state, const CraftingOrder& order) {
  // Ingredients go before the product, so when both fall short the refusal names the ingredients,
  // and the room is judged with the ingredients already out.
  const RecipeRow* recipe = Rows().Recipe(order.RecipeId);
  const ItemTypeRow* product = recipe ? Rows().Inventory.Item(recipe->ProductId) : nullptr;
  const RuleFault noIngredients(kCraftingNotEnoughIngredients,
                                "Cannot craft: not enough ingredients.");
  if (!recipe || !product) return noIngredients;
  const std::vector<ItemStorage*> sources =
      OrderStorages(state, order.SourceContainerId, order.SourceStorageIds);
  if (recipe->Price && recipe->Price->Ingredients) {
    for (const IngredientRow& ingredient : *recipe->Price->Ingredients) {
      // Asks for the units and compares what was really withdrawn. A shortfall may leave earlier
      // ingredients taken, which the caller's StorageBackup undoes.
      if (ingredient.Count < 0 ||
          WithdrawUnits(sources, slot_types::kRegular, ingredient.ItemTypeId, ingredient.Count) <
              ingredient.Count) {
        return noIngredients;
      }
    }
  }
  const std::vector<ItemStorage*> targets =
      OrderStorages(state, order.TargetContainerId, order.TargetStorageIds);
  // A remainder means that part of the product may already be reserved; this too is left for the
  // backup to undo.
  if (Reserve(targets, order.TargetSlotTypeId, *product, order.Id, recipe->Count) > 0) {
    return RuleFault(kCraftingNotEnoughSpace, "Cannot craft: not enough space for product.");
  }
  return std::nullopt;
}

// The orders' storages, copied before an iteration tries its items, to be put back on refusal.
class StorageBackup {
 public:
  StorageBackup(PlayerState& state, const CraftingOrder& order) {
    Keep(state, order.SourceContainerId, order.SourceStorageIds);
    Keep(state, order.TargetContainerId, order.TargetStorageIds);
  }
  void Restore() {
    // Moves the copies out, so a backup can be restored once. It writes through the pointers taken
    // at construction, so the storages must stay where they were until then.
    for (auto& [storage, copy] : _copies) *storage = std::move(copy);
  }

 private:
  void Keep(PlayerState& state, int32_t containerId, const std::vector<int32_t>& ids) {
    for (ItemStorage* storage : OrderStorages(state, containerId, ids)) {
      // Source and target are often the same storages; try_emplace keeps one copy of each, so none
      // is restored twice.
      _copies.try_emplace(storage, *storage);
    }
  }
  std::map<ItemStorage*, ItemStorage> _copies;
};

// Bench orders are started in the sector alone, so an order's bench id is looked up there,
// whichever scene the player is in now.
Scene* BenchSceneOf(PlayerState& state) { return &state.Scenes.Sector; }

}  // namespace

double CraftingSeconds(PlayerState& state, const RecipeRow& recipe,
                       std::optional<int32_t> benchId) {
  if (!recipe.Bench || !benchId) return recipe.ConstructionSeconds;
  const SceneObject* bench = BenchSceneOf(state)->Find(*benchId);
  const ObjectTypeRow* row = bench ? Rows().Object(bench->TypeId) : nullptr;
  // A bench that is gone, or whose type has no bench row, gives no acceleration and the recipe
  // takes its full time.
  const double acceleration = row && row->Building && row->Building->Bench
                                  ? row->Building->Bench->CraftingTimeAcceleration
                                  : 0;
  // The acceleration is a share added to the speed, not taken off the time: 100 s at 0.25 become
  // 100 / 1.25 = 80 s, and 0 leaves the time unchanged.
  return recipe.ConstructionSeconds / (acceleration + 1);
}

double CraftingSeconds(PlayerState& state, const CraftingOrder& order) {
  const RecipeRow* recipe = Rows().Recipe(order.RecipeId);
  return recipe ? CraftingSeconds(state, *recipe, order.BenchId) : 0;
}

// A dry run: whatever ProcessItems answers, the storages are put back, and the caller gets the
// refusal, or nothing when a start would work.
std::optional<RuleFault> IterationFault(PlayerState& state, const CraftingOrder& order) {
  StorageBackup backup(state, order);
  std::optional<RuleFault> fault = ProcessItems(state, order);
  backup.Restore();
  return fault;
}

// Either the whole start happens or the storages and the order stay as they were. It does not
// check that PendingCount is above 0, so a caller with a counted order must do so first.
bool TryStartIteration(PlayerState& state, CraftingOrder& order) {
  if (order.State != order_states::kWaiting) return false;
  StorageBackup backup(state, order);
  // ProcessItems returns the refusal, so a value here means failure.
  if (ProcessItems(state, order)) {
    backup.Restore();
    return false;
  }
  if (order.PendingCount) --*order.PendingCount;
  order.State = order_states::kActive;
  return true;
}

// Delivers the product by scanning the target slots for this order's reservations. It checks
// neither the state nor the time spent; both are the caller's concern.
void FinishIteration(PlayerState& state, CraftingOrder& order) {
  order.ProcessedSeconds = 0;
  ++order.CraftedCount;
  order.State = order_states::kWaiting;
  for (ItemStorage* storage :
       OrderStorages(state, order.TargetContainerId, order.TargetStorageIds)) {
    const StorageTypeRow* type = CraftingStorageType(*storage);
    for (int32_t index : type ? type->SlotsOf(order.TargetSlotTypeId) : std::vector<int32_t>{}) {
      Item* item = storage->At(index);
      // The reservations are dereferenced right below, so an item that is not being crafted has to
      // be passed over here.
      if (!item || !item->IsBeingCrafted()) continue;
      std::vector<OrderReservation>& reservations = *item->Crafting->Reservations;
      for (auto it = reservations.begin(); it != reservations.end();) {
        if (it->OrderId != order.Id) {
          ++it;
          continue;
        }
        // The reserved units become real ones: a stack of 4 with 3 reserved for this order ends at
        // 7. An item without a stack is itself the product and needs just the mark below.
        if (item->Stack) item->Stack->Count += it->ReservedCount;
        item->IsFreshlyCrafted = true;
        // Erased so that the same units are not delivered again when the order's next iteration
        // finishes; erase returns the next entry, hence no increment in the loop header.
        it = reservations.erase(it);
      }
    }
  }
  if (const RecipeRow* recipe = Rows().Recipe(order.RecipeId)) {
    TrackEvent(state,
               TrackedEvent::Of(TrackedEventKind::Crafted, recipe->ProductId, recipe->Count));
  }
}

// How many more iterations the bench's storage allows, the smaller of what the ingredients and the
// free room permit. Nothing is changed; a missing recipe, storage or product gives 0.
int32_t PendingIterations(Scene& scene, const SceneObject& bench) {
  const RecipeRow* recipe =
      bench.Building && bench.Building->Bench && bench.Building->Bench->RecipeId
          ? Rows().Recipe(*bench.Building->Bench->RecipeId)
          : nullptr;
  ItemStorage* storage = bench.Storage ? scene.Inventory.Find(bench.Storage->StorageId) : nullptr;
  const ItemTypeRow* product = recipe ? Rows().Inventory.Item(recipe->ProductId) : nullptr;
  if (!recipe || !storage || !product || recipe->Count < 1) return 0;
  const std::vector<ItemStorage*> held{storage};
  // Starts at the largest result, so a recipe without ingredients is limited by room alone. It is
  // 64 bits wide because runs * Count below could overflow 32.
  int64_t runs = INT32_MAX;
  if (recipe->Price && recipe->Price->Ingredients) {
    for (const IngredientRow& ingredient : *recipe->Price->Ingredients) {
      if (ingredient.Count < 1) continue;
      runs = std::min<int64_t>(
          runs, UnitsIn(held, slot_types::kRegular, ingredient.ItemTypeId) / ingredient.Count);
    }
  }
  const StorageTypeRow* type = CraftingStorageType(*storage);
  int64_t room = 0;
  for (int32_t index : type ? type->SlotsOf(slot_types::kCrafting) : std::vector<int32_t>{}) {
    room += RoomFor(*storage, *product, storage->At(index));
  }
  // Room for part of an iteration's product does not count. With 12 units at 5 a run, 3 products a
  // run and room for 5: runs is 2, fits is min(6, 5) = 5, and 5 / 3 gives 1 iteration.
  const int64_t fits = std::min<int64_t>(runs * recipe->Count, room);
  return static_cast<int32_t>(std::min(runs, fits / recipe->Count));
}

PriceRow CraftingBoostPrice(double seconds) {
  const CraftingRows& crafting = Rows().Crafting;
  // Rounded up after the minimum is applied, so the price is a whole number even if the minimum is
  // not. At a rate of 0.01 and a minimum of 1, 160 s would cost 2 and 10 s would cost 1.
  return CrystalsOf(
      std::ceil(std::max(crafting.BoostCrystalsPerSecond * seconds, crafting.MinBoostCrystals)));
}

std::optional<int64_t> NextIterationEnd(PlayerState& state, int64_t now) {
  std::optional<int64_t> earliest;
  for (const CraftingOrder& order : state.Crafting.Orders) {
    if (order.State != order_states::kActive) continue;
    // An iteration that is overdue counts as ending now, not in the past. For 60 s with 45 spent
    // the rest is 15 s.
    const double rest = std::max(0.0, CraftingSeconds(state, order) - order.ProcessedSeconds);
    const int64_t end = TimeAfter(now, rest);
    if (!earliest || end < *earliest) earliest = end;
  }
  return earliest;
}

// Plays `seconds` on each active order separately, so every order gets the full time. An order may
// finish several iterations in one call.
void AdvanceOrders(PlayerState& state, double seconds) {
  for (size_t i = 0; i < state.Crafting.Orders.size(); ++i) {
    // Copied in and out: a hero's experience may not touch the list, but the index stays sound.
    CraftingOrder order = state.Crafting.Orders[i];
    if (order.State != order_states::kActive) continue;
    const RecipeRow* recipe = Rows().Recipe(order.RecipeId);
    const double iteration = CraftingSeconds(state, order);
    double left = std::max(0.0, seconds);
    // With 60 s an iteration, 50 spent and 130 to play, the first end uses 10 and leaves 120, and
    // two more iterations use 60 each: three finish, and a fourth may start with 0 s spent.
    while (order.State == order_states::kActive) {
      const double need = iteration - order.ProcessedSeconds;
      if (left + kIterationEndTolerance < need) {
        order.ProcessedSeconds += left;
        break;
      }
      left = std::max(0.0, left - std::max(0.0, need));
      FinishIteration(state, order);
      // Experience is given here for recipes that need no bench, once per finished iteration.
      if (recipe && !recipe->Bench) GainPlayerExperience(state, recipe->Experience);
      // The check keeps a counted order from going below 0. If no start follows, the order stays
      // waiting, which ends the loop and drops the time left over.
      if (!order.PendingCount || *order.PendingCount > 0) TryStartIteration(state, order);
    }
    state.Crafting.Orders[i] = std::move(order);
  }
}

// Benches are freed first, while the orders still exist to name them; erasing first would leave
// benches pointing at orders that are gone and so busy for good.
void RemoveFinishedOrders(PlayerState& state) {
  std::vector<CraftingOrder>& orders = state.Crafting.Orders;
  for (const CraftingOrder& order : orders) {
    if (!order.IsFinished() || !order.BenchId) continue;
    SceneObject* bench = BenchSceneOf(state)->Find(*order.BenchId);
    // The id is compared so that a bench that meanwhile holds another order keeps it.
    if (bench && bench->Building && bench->Building->Bench &&
        bench->Building->Bench->OrderId == order.Id) {
      bench->Building->Bench->OrderId.reset();
    }
  }
  orders.erase(std::remove_if(orders.begin(), orders.end(),
                              [](const CraftingOrder& order) { return order.IsFinished(); }),
               orders.end());
}

}  // namespace local_server

JSON_RECORD_DEFINE(local_server::CraftingSection);
