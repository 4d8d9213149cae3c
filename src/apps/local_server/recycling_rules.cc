/*
 * Carries out the recycling commands on the player's kept state and refuses a bad request by
 * throwing a RuleFault. ApplyRecyclingCommand picks the handler by method name; the handler parses
 * its input and goes through CheckedRecycler, which hands back references into the kept scene.
 * Starting a run fills the recycler's Progress, and a boost needs it filled. Collecting currency
 * and refreshing offers work whether or not a run is in progress.
 */
#include "apps/local_server/recycling_rules.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "apps/local_server/account_rules.h"
#include "apps/local_server/static_set.h"
#include "apps/local_server/time_rules.h"
#include "json/json_main.h"

namespace local_server {

namespace {

constexpr int32_t kRecyclingUnknownCode = 0;
constexpr int32_t kRecyclingTypeMismatch = 2;
constexpr int32_t kRecyclingObjectMissing = 171;

struct StartRecyclingInput {
  int32_t RecyclerId = 0;
  std::optional<Place> PlayerPlace;
  JSON_RECORD(StartRecyclingInput, JF(RecyclerId, "x"), JF(PlayerPlace, "p"));
};

struct RecyclerInput {
  int32_t RecyclerId = 0;
  std::optional<Place> PlayerPlace;
  bool All = false;
  JSON_RECORD(RecyclerInput, JF(RecyclerId, "i"), JF(PlayerPlace, "p"), JF(All, "a"));
};

// A checked recycler, borrowed and not owned: a write through `part` changes the player's kept
// data, while `row` belongs to the static set. The references hold only while the object stays in
// place in the scene.
struct RecyclerTarget {
  Scene& scene;
  SceneObject& object;
  RecyclerPart& part;
  const ObjectTypeRow& row;
};

// The current scene's recycler `id` (171, then 2 unless both its type and the object are one),
// the player moved to `place` when one is given.
RecyclerTarget CheckedRecycler(PlayerState& state, int64_t accountId, int32_t id,
                               const std::optional<Place>& place) {
  Scene* scene = state.CurrentScene(accountId);
  if (!scene) throw RuleFault(kRecyclingUnknownCode, "Current scene was not found.");
  SceneObject* object = scene->Find(id);
  if (!object) {
    throw RuleFault(kRecyclingObjectMissing,
                    "Object with '" + std::to_string(id) + "' was not found.");
  }
  const ObjectTypeRow* row = Rows().Object(object->TypeId);
  // The static row and the kept object must both say recycler, because later code reads both
  // Recycler parts without testing them again.
  if (!row || !row->Building || !row->Building->Recycler || !object->Building ||
      !object->Building->Recycler) {
    throw RuleFault(kRecyclingTypeMismatch,
                    "Invalid object type: '" + ObjectTypeName(object->TypeId) + "'.");
  }
  // The move waits until the recycler is accepted, so a request naming a wrong object moves
  // nobody.
  if (place) {
    if (SceneObject* player = scene->PlayerOf(accountId)) player->At = *place;
  }
  return {*scene, *object, *object->Building->Recycler, *row};
}

// Null when the object has no storage part; UnitsOf then counts 0 and StartRecycling finds no
// item.
ItemStorage* StorageOf(Scene& scene, const SceneObject& object) {
  return object.Storage ? scene.Inventory.Find(object.Storage->StorageId) : nullptr;
}

// The items of the storage's regular slots, in slot order.
std::vector<Item*> RegularItems(ItemStorage& storage) {
  std::vector<Item*> items;
  const StorageTypeRow* storageType = Rows().Inventory.Storage(storage.TypeId);
  for (const ItemSlot& slot : storage.Slots) {
    // Without a static row for the storage type, every slot counts as regular.
    const int32_t slotType =
        storageType ? storageType->SlotTypeAt(slot.Index) : slot_types::kRegular;
    if (slotType != slot_types::kRegular) continue;
    if (Item* item = storage.At(slot.Index)) items.push_back(item);
  }
  return items;
}

int32_t UnitsOf(ItemStorage* storage, int32_t typeId) {
  int32_t units = 0;
  if (!storage) return units;
  for (const Item* item : RegularItems(*storage)) {
    if (item->TypeId == typeId) units += item->Count();
  }
  return units;
}

CommandAnswer StartRecycling(PlayerState& state, int64_t accountId, const RawJson& raw,
                             int64_t now) {
  const StartRecyclingInput input = ReadRuleInput<StartRecyclingInput>(raw);
  RecyclerTarget recycler = CheckedRecycler(state, accountId, input.RecyclerId, input.PlayerPlace);
  if (recycler.part.Progress) throw RuleFault(kRecyclingUnknownCode, "Recycler is in progress.");
  // The first item of the regular slots whose type recycles and takes time.
  std::optional<int32_t> typeId;
  if (ItemStorage* storage = StorageOf(recycler.scene, recycler.object)) {
    for (const Item* item : RegularItems(*storage)) {
      const ItemTypeRow* type = Rows().Inventory.Item(item->TypeId);
      // A type with a duration of 0 is passed over and the search goes on.
      if (type && type->Recycling && type->Recycling->DurationTicks != 0) {
        typeId = item->TypeId;
        break;
      }
    }
  }
  std::optional<RecyclingRun> run;
  if (typeId) run = StartRecyclerRun(recycler.scene, recycler.object, *typeId, now);
  if (!run) {
    throw RuleFault(kRecyclingUnknownCode, "Cannot start recycling: item was not found.");
  }
  recycler.part.Progress = run;
  return {R"({"p":)" + json::ToJsonStr(*run) + "}"};
}

// The crystals of a boost skipping the run in work and, with `all`, one run of every item of
// its type still in the storage.
PriceRow BoostPrice(RecyclerTarget& recycler, bool all, int64_t now) {
  const RecyclingRun& run = *recycler.part.Progress;
  // Until and now are in milliseconds; the result is negative once the run's end has passed.
  double seconds = static_cast<double>(run.Until - now) / 1000;
  if (all) {
    const ItemTypeRow* type = Rows().Inventory.Item(run.TypeId);
    const double acceleration = recycler.row.Building->Recycler->SpeedAcceleration;
    // Ticks run at 1e7 to a second, and the acceleration shortens the run: 600,000,000 ticks at an
    // acceleration of 0.5 take 60 / 1.5 = 40 seconds, so three stored units add 120.
    const double runSeconds =
        type && type->Recycling
            ? static_cast<double>(type->Recycling->DurationTicks) / 1e7 / (acceleration + 1)
            : 0;
    seconds += runSeconds * UnitsOf(StorageOf(recycler.scene, recycler.object), run.TypeId);
  }
  const CraftingRows& crafting = Rows().Crafting;
  // The minimum is applied before rounding up, so a boost with no time left still costs it. At 0.1
  // crystals per second and a minimum of 1, 95 seconds come to 9.5 and cost 10.
  return CrystalsOf(
      std::ceil(std::max(crafting.BoostCrystalsPerSecond * seconds, crafting.MinBoostCrystals)));
}

CommandAnswer BoostRecycling(PlayerState& state, int64_t accountId, const RawJson& raw,
                             int64_t now) {
  const RecyclerInput input = ReadRuleInput<RecyclerInput>(raw);
  RecyclerTarget recycler = CheckedRecycler(state, accountId, input.RecyclerId, input.PlayerPlace);
  if (!recycler.part.Progress) {
    throw RuleFault(kRecyclingUnknownCode, "Recycler is not in progress.");
  }
  // The price depends on the run in work and the units still stored, so it is worked out before
  // the loop finishes anything.
  Charge(state.Account, BoostPrice(recycler, input.All, now));
  // The + 1 is the run in work, counted apart from the stored units: with 4 units left, `All`
  // makes 5 runs.
  const int32_t runs =
      input.All
          ? UnitsOf(StorageOf(recycler.scene, recycler.object), recycler.part.Progress->TypeId) + 1
          : 1;
  const int32_t id = recycler.object.Id;
  for (int32_t done = 0; done < runs; ++done) {
    // The object is looked up by id again on each pass, since FinishRecyclerRun works on the scene
    // in between. The loop stops early once no run is in progress, so `runs` is an upper limit.
    const SceneObject* object = recycler.scene.Find(id);
    if (!object || !object->Building->Recycler->Progress) break;
    FinishRecyclerRun(recycler.scene, id, now);
  }
  return {R"({"i":)" + json::ToJsonStr(*recycler.scene.Find(id)->Building->Recycler) + "}"};
}

CommandAnswer CollectCurrency(PlayerState& state, int64_t accountId, const RawJson& raw) {
  const RecyclerInput input = ReadRuleInput<RecyclerInput>(raw);
  RecyclerTarget recycler = CheckedRecycler(state, accountId, input.RecyclerId, input.PlayerPlace);
  if (recycler.part.SoftCurrency < 1) {
    throw RuleFault(kRecyclingUnknownCode, "Recycler doesn't have any currency.");
  }
  state.Account.Resources.SoftCurrency += recycler.part.SoftCurrency;
  // Zeroed so the same currency is not paid twice; RemovalFault also refuses a recycler still
  // holding 1 or more.
  recycler.part.SoftCurrency = 0;
  return {};
}

// The recycler's next bonus list: as many recycled item types as its type offers, in the order
// of the item table, starting after the last of the list it had, so that a roll changes it.
std::vector<int32_t> RolledOffers(const RecyclerTarget& recycler) {
  std::vector<int32_t> recycled;
  for (const ItemTypeRow& type : Rows().Inventory.Items) {
    if (type.Recycling) recycled.push_back(type.Id);
  }
  // The clamp keeps a table entry from being offered twice in one list. It also makes the count 0
  // when no type recycles, so the modulo below never divides by zero.
  const auto count = static_cast<size_t>(std::clamp<int64_t>(
      recycler.row.Building->Recycler->OffersCount, 0, static_cast<int64_t>(recycled.size())));
  size_t start = 0;
  const std::vector<int32_t> former = recycler.part.Offers.value_or(std::vector<int32_t>{});
  if (!former.empty()) {
    const auto last = std::find(recycled.begin(), recycled.end(), former.back());
    if (last != recycled.end()) start = static_cast<size_t>(last - recycled.begin()) + 1;
  }
  std::vector<int32_t> offers;
  // With recycled types 10, 20, 30, 40 and two offers, a former list of 10, 20 gives start 2 and
  // the list 30, 40. The next roll has start 4, which wraps to 0 and gives 10, 20.
  for (size_t i = 0; i < count; ++i) offers.push_back(recycled[(start + i) % recycled.size()]);
  return offers;
}

CommandAnswer RefreshOffers(PlayerState& state, int64_t accountId, const RawJson& raw) {
  const RecyclerInput input = ReadRuleInput<RecyclerInput>(raw);
  RecyclerTarget recycler = CheckedRecycler(state, accountId, input.RecyclerId, input.PlayerPlace);
  if (!Rows().Recycling) {
    throw RuleFault(kRecyclingUnknownCode, "Static data section 're' is not available.");
  }
  Charge(state.Account, Rows().Recycling->OffersRefreshPrice);
  std::vector<int32_t> offers = RolledOffers(recycler);
  // The answer is written before the move, after which the contents of `offers` can no longer be
  // relied on.
  const std::string output = R"({"o":)" + json::ToJsonStr(offers) + "}";
  recycler.part.Offers = std::move(offers);
  return {output};
}

}  // namespace

// Keep these names in step with ApplyRecyclingCommand: one added only here would be accepted and
// then end in its unknown method fault.
bool IsRecyclingCommand(std::string_view serverMethod) {
  return serverMethod == "Recycling.Start" || serverMethod == "Recycling.Boost" ||
         serverMethod == "Recycling.Collect" || serverMethod == "Recycling.RefreshOffers";
}

CommandAnswer ApplyRecyclingCommand(PlayerState& state, int64_t accountId,
                                    std::string_view serverMethod, const RawJson& input,
                                    int64_t now) {
  if (serverMethod == "Recycling.Start") return StartRecycling(state, accountId, input, now);
  if (serverMethod == "Recycling.Boost") return BoostRecycling(state, accountId, input, now);
  if (serverMethod == "Recycling.Collect") return CollectCurrency(state, accountId, input);
  if (serverMethod == "Recycling.RefreshOffers") {
    return RefreshOffers(state, accountId, input);
  }
  throw RuleFault(kRecyclingUnknownCode, "Unknown method " + std::string(serverMethod));
}

}  // namespace local_server
