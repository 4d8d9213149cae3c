// One full normalization of the player's model across 72 hours offline, with the home sector's
// benches crafting and its recyclers breaking items down: 40 bench orders of 40 s an iteration,
// each over a storage holding the ingredients of exactly 300 iterations; 20 recyclers with 200
// items of a 60 s run each, their runs ending 3 s apart, so one recycle event every 3 s for
// 12,000 s; 140 furniture objects with nothing due; 20 hero orders of one 30 s iteration. Then one
// final step of 68 h 40 min.
//
// The baseline does the same arithmetic on plain structs (orders with their seconds computed
// once, storages as (type, count) slots, recyclers with an item count, the event times sorted
// up front) with no events, undo or guards. Before timing, both must reach the same end state.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "core/models/events/event_queue.h"
#include "game/models/gameplay/ids/crafting/item_recipe_id.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/modules/game_settings/user_game_settings_data.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/user_inventory_data.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/user_normalization/normalization_settings.h"
#include "game/models/gameplay/normalization/normalizer.h"
#include "game/models/gameplay/normalization/user_normalization_target.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/user_common_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "model/player_parts_target.h"
#include "support/fake_composite_model.h"
#include "support/fake_gameplay_model.h"
#include "support/fake_time_service.h"
#include "support/player_world.h"
#include "support/scoped_service.h"

namespace {

// Items: wood 3 and stone 6 (stacks of 100), the bench's product 7 and the hero's 8 (stacks of
// 100), the recyclable 31 (stacks of 200; 3 currency over 90 s). Storage types: pockets 1
// (Regular 0-11), equipment 2, a recycler's 4 (Regular 0-3), a bench's 250010 (Regular 0-8,
// Crafting 9-11). Objects: the player 1, the furniture 70001, the bench 50001 (acceleration 0.5),
// the recycler 400021 (speed-up 0.5). Recipes: 5 at the bench (60 s: 2 wood and 1 stone make 1
// of 7); 6 on the hero (30 s, 3 experience: 1 wood makes 1 of 8).
constexpr const char* kOfflineCraftingStatics =
    R"({"client_localization":{},"h":{"li":[{"e":100000,"u":100,"t":100,"c":2}],"h":1.5},)"
    R"("cr":{"b":0.1,"m":1,"r":[)"
    R"({"d":5,"r":7,"a":1,"b":50001,"l":1,"v":true,"c":60,"i":{"x":[{"i":3,"c":2},{"i":6,"c":1}]}},)"
    R"({"d":6,"r":8,"a":1,"l":1,"v":true,"c":30,"x":3,"i":{"x":[{"i":3,"c":1}]}}]},)"
    R"("i":{"i":[{"i":3,"t":{"m":100}},{"i":6,"t":{"m":100}},{"i":7,"t":{"m":100}},)"
    R"({"i":8,"t":{"m":100}},{"i":31,"t":{"m":200},"y":{"d":900000000,"t":3,"b":5}}],)"
    R"("s":[{"i":1,"r":[{"i":0,"s":0,"e":12}]},)"
    R"({"i":2,"r":[{"i":100,"s":0,"e":1},{"i":107,"s":1,"e":2}]},)"
    R"({"i":4,"r":[{"i":0,"s":0,"e":4}]},)"
    R"({"i":250010,"r":[{"i":0,"s":0,"e":9},{"i":1,"s":9,"e":12}]}]},)"
    R"("s":{"d":1,"s":[{"i":1,"x":{}},{"i":70001,"f":{},"a":1},)"
    R"({"i":50001,"b":{"e":{"a":0.5}},"a":1,"st":{"t":250010}},)"
    R"({"i":400021,"b":{"r":{"o":2,"a":0.5}},"st":{"t":4}}],)"
    R"("t":[{"i":700}],"r":[],"b":[],"v":[]}})";

constexpr int kOfflineCraftingBenches = 40;
constexpr int kOfflineCraftingRecyclers = 20;
constexpr int kOfflineCraftingIdle = 140;
constexpr int kOfflineCraftingHeroOrders = 20;
constexpr int kOfflineCraftingIterations = 300;  // the ingredients of each bench's storage
constexpr int kOfflineCraftingRecycled = 200;    // items of each recycler, the running one too
constexpr int kOfflineCraftingRunMs = 60000;     // 90 s at a speed-up of 0.5
constexpr int kOfflineCraftingApartMs = 3000;    // between the recyclers' first ends
constexpr int kOfflineCraftingYield = 3;         // currency of one recycled item
constexpr int kOfflineCraftingHeroExperience = 10;
constexpr int kOfflineCraftingHeroWood = 20;
constexpr int kOfflineCraftingHeroRecipeExperience = 3;
// Object ids: the player 1, then the benches, the recyclers and the idle objects; a bench's or a
// recycler's storage has its object's id.
constexpr int32_t kOfflineCraftingFirstBench = 2;
constexpr int32_t kOfflineCraftingFirstRecycler = kOfflineCraftingFirstBench + 40;
constexpr int32_t kOfflineCraftingFirstIdle = kOfflineCraftingFirstRecycler + 20;
constexpr int32_t kOfflineCraftingNextId = kOfflineCraftingFirstIdle + kOfflineCraftingIdle;

const base::DateTime kOfflineCraftingFrom = base::DateTime::FromUnixTimeMilliseconds(1798455600000);
constexpr int64_t kOfflineCraftingGapMs = 72 * 3600 * 1000LL;
const base::DateTime kOfflineCraftingTo =
    kOfflineCraftingFrom + base::TimeSpan::FromMilliseconds(kOfflineCraftingGapMs);
// A time inside the busy part, between turnovers and events: 150 iterations and 20 s of the
// next one at each bench, 2,006 recycle events. The end alone would not show an iteration's
// length: any length short enough finishes the 300 within the gap.
constexpr int64_t kOfflineCraftingMidwayMs = 6'020'000;

int64_t OfflineCraftingMs(int64_t offset) {
  return kOfflineCraftingFrom.ToUnixTimeMilliseconds() + offset;
}

// When recycler k's first run ends, as an offset from the gap's start.
int64_t OfflineCraftingFirstEndMs(int k) {
  return kOfflineCraftingApartMs + static_cast<int64_t>(k) * kOfflineCraftingApartMs;
}

std::string OfflineCraftingObject(int32_t id, int32_t type, int i, const std::string& parts) {
  return "\"" + std::to_string(id) + R"(":{"i":)" + std::to_string(id) + R"(,"t":)" +
         std::to_string(type) + R"(,"p":{"p":{"x":)" + std::to_string(i % 50 * 2) + R"(.5,"y":)" +
         std::to_string(i / 50 * 2 + 2) + R"(.5},"a":0})" + parts + "}";
}

// A storage of the type holding the (item type, count) stacks in its slots from 0 on.
std::string OfflineCraftingStorage(int32_t id, int32_t type,
                                   const std::vector<std::pair<int32_t, int32_t>>& items) {
  std::string slots;
  std::string stored;
  for (size_t i = 0; i < items.size(); ++i) {
    const std::string item = std::to_string(i + 1);
    if (i) {
      slots += ',';
      stored += ',';
    }
    slots += R"({"i":)" + std::to_string(i) + R"(,"m":)" + item + "}";
    stored += "\"" + item + R"(":{"i":)" + item + R"(,"t":)" + std::to_string(items[i].first) +
              R"(,"s":{"c":)" + std::to_string(items[i].second) + "}}";
  }
  return "\"" + std::to_string(id) + R"(":{"i":)" + std::to_string(id) + R"(,"y":)" +
         std::to_string(type) + R"(,"x":)" + std::to_string(items.size() + 1) + R"(,"t":[)" +
         slots + R"(],"s":{)" + stored + "}}";
}

// The home sector: the player, the benches (bench k names the order k + 1), the recyclers with
// their first runs and the idle furniture, over the sector's container 3.
std::string OfflineCraftingSector() {
  std::string objects = OfflineCraftingObject(1, 1, 0, R"(,"x":{"i":7})");
  std::string storages;
  const auto addStorage = [&storages](const std::string& storage) {
    if (!storages.empty()) storages += ',';
    storages += storage;
  };
  for (int k = 0; k < kOfflineCraftingBenches; ++k) {
    const int32_t id = kOfflineCraftingFirstBench + k;
    objects +=
        "," + OfflineCraftingObject(id, 50001, id,
                                    R"(,"st":{"i":)" + std::to_string(id) +
                                        R"(},"b":{"b":{"r":5,"o":)" + std::to_string(k + 1) + "}}");
    // 600 wood and 300 stone: exactly 300 iterations.
    addStorage(OfflineCraftingStorage(id, 250010,
                                      {{3, 100},
                                       {3, 100},
                                       {3, 100},
                                       {3, 100},
                                       {3, 100},
                                       {3, 100},
                                       {6, 100},
                                       {6, 100},
                                       {6, 100}}));
  }
  for (int k = 0; k < kOfflineCraftingRecyclers; ++k) {
    const int32_t id = kOfflineCraftingFirstRecycler + k;
    const int64_t until = OfflineCraftingFirstEndMs(k);
    objects +=
        "," +
        OfflineCraftingObject(
            id, 400021, id,
            R"(,"st":{"i":)" + std::to_string(id) + R"(},"b":{"n":{"r":0,"p":{"i":31,"t":)" +
                std::to_string(kOfflineCraftingYield) + R"(,"f":)" +
                std::to_string(OfflineCraftingMs(until - kOfflineCraftingRunMs)) + R"(,"u":)" +
                std::to_string(OfflineCraftingMs(until)) + R"(,"c":0},"i":[]}})");
    addStorage(OfflineCraftingStorage(id, 4, {{31, kOfflineCraftingRecycled - 1}}));
  }
  for (int k = 0; k < kOfflineCraftingIdle; ++k) {
    const int32_t id = kOfflineCraftingFirstIdle + k;
    objects += "," + OfflineCraftingObject(id, 70001, id, "");
  }
  return R"({"so":{"i":1,"t":700,"sx":100,"sy":100,"sc":1,"n":)" +
         std::to_string(kOfflineCraftingNextId) + R"(,"ic":{"i":3,"n":)" +
         std::to_string(kOfflineCraftingNextId) + R"(,"g":{)" + storages + R"(}},"so":{)" +
         objects + "}}}";
}

// The player's model in its home sector, as kept at the gap's start: every bench order and hero
// order added and started through the crafting wrapper.
struct OfflineCraftingBed : game::test::PlayerWorld {
  OfflineCraftingBed() : PlayerWorld(std::string_view(kOfflineCraftingStatics)) {
    settings->Put(normalization);
    data->HeroData = json::FromJsonStr<std::shared_ptr<game::UserHeroData>>(
        R"({"lv":1,"xp":)" + std::to_string(kOfflineCraftingHeroExperience) +
        R"(,"sa":50,"th":50,"b":{"hp":10}})");
    data->SceneData = json::FromJsonStr<std::shared_ptr<game::UserSceneData>>(sector);
    data->MapData = std::make_shared<game::UserMapData>();
    data->MapData->InSceneState = std::make_shared<game::UserMapStateInScene>(
        game::EntityId::User(game::test::kPlayerWorldUserId), 1, kOfflineCraftingFrom);
    data->NormalizationTime = kOfflineCraftingFrom;
    data->GameSettingsData = std::make_shared<game::UserGameSettingsData>();
    data->GameSettingsData->InGameNotificationsEnabled = true;
    data->InventoryData = json::FromJsonStr<std::shared_ptr<game::UserInventoryData>>(
        R"({"p":{"i":1,"n":3,"g":{)" +
        OfflineCraftingStorage(1, 1, {{3, kOfflineCraftingHeroWood}}) + "," +
        OfflineCraftingStorage(2, 2, {}) + "}}}");
    data->CommonData = std::make_shared<game::UserCommonData>();
    data->CommonData->LastActivityTime = kOfflineCraftingFrom;
    data->CraftingData = std::make_shared<game::UserCraftingData>();
    Rebuild();

    game::CraftingWrapper& crafting = *player->Crafting();
    for (int k = 0; k < kOfflineCraftingBenches; ++k) {
      const int32_t id = kOfflineCraftingFirstBench + k;
      auto order = std::make_shared<game::CraftingOrder>(game::ItemRecipeId{5}, std::nullopt);
      const game::CraftingOrder::StorageList storages{SectorStorage(id)};
      order->OnBench(id).Slots(game::SlotTypeId::Crafting);
      order->Source(*Sector().Inventory(), storages).Target(*Sector().Inventory(), storages);
      (void)crafting.Add(order);
      (void)crafting.TryStartIteration(order);
    }
    for (int k = 0; k < kOfflineCraftingHeroOrders; ++k) {
      auto order = std::make_shared<game::CraftingOrder>(game::ItemRecipeId{6}, 1);
      const game::CraftingOrder::StorageList storages{Inventory().Pockets()};
      order->Source(Inventory(), storages)
          .Target(Inventory(), storages)
          .Slots(game::SlotTypeId::Regular);
      (void)crafting.Add(order);
      (void)crafting.TryStartIteration(order);
    }
    events->Deliver();
    (void)appEvents->TryDispatch();
  }
  ~OfflineCraftingBed() {
    player->Dispose();
    player.reset();
    settings->Uninitialize().Wait();
  }
  OfflineCraftingBed(const OfflineCraftingBed&) = delete;
  OfflineCraftingBed& operator=(const OfflineCraftingBed&) = delete;

  // Every order started, each bench naming its order.
  bool Started() const {
    const auto& orders = player->Crafting()->Orders();
    if (orders.size() != kOfflineCraftingBenches + kOfflineCraftingHeroOrders) return false;
    for (const auto& order : orders) {
      if (order->State != game::OrderState::Active) return false;
    }
    for (int k = 0; k < kOfflineCraftingBenches; ++k) {
      if (player->Crafting()->Order(*SectorObject(kOfflineCraftingFirstBench + k)) !=
          orders[static_cast<size_t>(k)]) {
        return false;
      }
    }
    return true;
  }

  static std::shared_ptr<game::NormalizationSettings> Bound() {
    // The stats bound lies past the gap: the online tracking runs at every step.
    auto made = std::make_shared<game::NormalizationSettings>();
    made->StatsNormalizationDeltaMinutes = 73 * 60;
    return made;
  }

  std::string sector = OfflineCraftingSector();
  std::shared_ptr<game::NormalizationSettings> normalization = Bound();
  std::shared_ptr<game::ServerSettingsService> settings = game::ServerSettingsService::Create();
  core::test::ScopedService<game::ServerSettingsService> settingsSlot{settings};
  // The application's model event queue, in place of the recording one: an event raised again
  // before the next dispatch is kept once. It dispatches under the read guard of a model of its
  // own (the bench subscribes nothing).
  std::shared_ptr<core::EventQueue<game::IGameplayModelReadonly>> appEvents =
      std::make_shared<core::EventQueue<game::IGameplayModelReadonly>>(
          std::make_shared<game::test::FakeCompositeModelService>(log));
  core::test::ScopedService<core::IEventQueue<game::IGameplayModelReadonly>> appEventsSlot{
      appEvents};
};

// What both runs must end with.
struct OfflineCraftingEnd {
  int64_t crafted = 0;     // products in the benches' storages and the pockets
  int64_t itemsLeft = 0;   // ingredients, recyclables and the pockets' wood
  int64_t currency = 0;    // the recyclers' collected currency
  int64_t experience = 0;  // the hero's
  int64_t orders = 0;      // orders still running, benches naming an order no longer listed
  base::DateTime reached;

  bool operator==(const OfflineCraftingEnd&) const = default;
  std::string ToString() const {
    return "crafted " + std::to_string(crafted) + ", items left " + std::to_string(itemsLeft) +
           ", currency " + std::to_string(currency) + ", experience " + std::to_string(experience) +
           ", orders " + std::to_string(orders) + ", at " + reached.ToString();
  }
};

OfflineCraftingEnd OfflineCraftingEndOf(const OfflineCraftingBed& bed, base::DateTime reached) {
  OfflineCraftingEnd end;
  end.reached = reached;
  const auto count = [&end](const game::InventoryStorageWrapper& storage) {
    for (const auto& item : storage.Items().All()) {
      const auto type = static_cast<int32_t>(item->TypeId);
      (type == 7 || type == 8 ? end.crafted : end.itemsLeft) += item->Count();
    }
  };
  const game::CraftingWrapper& crafting = *bed.player->Crafting();
  for (int k = 0; k < kOfflineCraftingBenches; ++k) {
    count(*bed.SectorStorage(kOfflineCraftingFirstBench + k));
    const auto bench = bed.SectorObject(kOfflineCraftingFirstBench + k);
    const auto& named = bench->BuildingInfo->BenchInfo->OrderId;
    if (named && !crafting.Order(*named)) ++end.orders;
  }
  for (int k = 0; k < kOfflineCraftingRecyclers; ++k) {
    count(*bed.SectorStorage(kOfflineCraftingFirstRecycler + k));
    const auto recycler = bed.SectorObject(kOfflineCraftingFirstRecycler + k);
    end.currency += recycler->BuildingInfo->RecyclerInfo->SoftCurrency;
    if (recycler->BuildingInfo->RecyclerInfo->IsInProgress()) ++end.itemsLeft;
  }
  count(*bed.Inventory().Pockets());
  end.orders += static_cast<int64_t>(crafting.Orders().size());
  end.experience = static_cast<int64_t>(bed.data->HeroData->Experience);
  return end;
}

// The real normalizer over a bed's model; made per bed, over the bed's settings and statics.
struct OfflineCraftingRun {
  explicit OfflineCraftingRun(OfflineCraftingBed& bed)
      : target(std::make_shared<bench::PlayerPartsTarget>(bed.settings, bed.statics)),
        normalizer(std::make_shared<game::Normalizer>(time, target)) {
    time->Set(kOfflineCraftingTo);
  }

  base::DateTime Normalize(OfflineCraftingBed& bed, base::DateTime to = kOfflineCraftingTo) {
    return normalizer->Normalize(bed.model, to, /*lite=*/false);
  }

  std::shared_ptr<game::test::FakeTimeService> time =
      std::make_shared<game::test::FakeTimeService>();
  std::shared_ptr<bench::PlayerPartsTarget> target;
  std::shared_ptr<game::Normalizer> normalizer;
};

// ---- The plain twin ----

struct OfflineCraftingPlainSlot {
  int32_t type = 0;  // 0: empty
  int32_t count = 0;
};

// Ingredients come from the slots before `regularEnd`, products go to those from
// `productBegin` on, stacks of 100.
struct OfflineCraftingPlainStorage {
  std::vector<OfflineCraftingPlainSlot> slots;
  size_t regularEnd = 0;
  size_t productBegin = 0;

  int64_t CountOf(int32_t type) const {
    int64_t sum = 0;
    for (size_t i = 0; i < regularEnd; ++i) sum += slots[i].type == type ? slots[i].count : 0;
    return sum;
  }
  void Withdraw(int32_t type, int32_t count) {
    for (size_t i = 0; i < regularEnd && count > 0; ++i) {
      OfflineCraftingPlainSlot& slot = slots[i];
      if (slot.type != type) continue;
      const int32_t taken = std::min(slot.count, count);
      slot.count -= taken;
      count -= taken;
      if (slot.count == 0) slot.type = 0;
    }
  }
  bool Fits(int32_t type, int32_t count) const {
    int64_t room = 0;
    for (size_t i = productBegin; i < slots.size(); ++i) {
      if (slots[i].type == 0 || slots[i].type == type) room += 100 - slots[i].count;
    }
    return room >= count;
  }
  void Put(int32_t type, int32_t count) {
    for (int pass = 0; pass < 2 && count > 0; ++pass) {
      // Stacks of the type first, then empty slots.
      for (size_t i = productBegin; i < slots.size() && count > 0; ++i) {
        OfflineCraftingPlainSlot& slot = slots[i];
        if (slot.type != (pass == 0 ? type : 0)) continue;
        const int32_t put = std::min(100 - slot.count, count);
        slot.type = type;
        slot.count += put;
        count -= put;
      }
    }
  }
};

struct OfflineCraftingPlainOrder {
  double seconds = 0;  // one iteration, computed once
  double processed = 0;
  bool active = false;
  bool hero = false;
  int32_t pending = 0;  // hero orders only
  int32_t product = 0;
  std::vector<std::pair<int32_t, int32_t>> ingredients;
  OfflineCraftingPlainStorage* storage = nullptr;

  bool TryStart() {
    for (const auto& [type, count] : ingredients) {
      if (storage->CountOf(type) < count) return false;
    }
    if (!storage->Fits(product, 1)) return false;
    for (const auto& [type, count] : ingredients) storage->Withdraw(type, count);
    active = true;
    if (hero) --pending;
    return true;
  }
};

struct OfflineCraftingPlainRecycler {
  int32_t items = 0;  // in the storage, beyond the running one
  bool running = true;
  int64_t currency = 0;
};

struct OfflineCraftingPlain {
  OfflineCraftingPlain() {
    benches.resize(kOfflineCraftingBenches);
    for (auto& bench : benches) {
      bench.slots = {{3, 100}, {3, 100}, {3, 100}, {3, 100}, {3, 100}, {3, 100},
                     {6, 100}, {6, 100}, {6, 100}, {},       {},       {}};
      bench.regularEnd = 9;
      bench.productBegin = 9;
    }
    pockets.slots = {{3, kOfflineCraftingHeroWood}};
    pockets.slots.resize(12);
    pockets.regularEnd = 12;
    for (auto& bench : benches) {
      OfflineCraftingPlainOrder order;
      order.seconds = 60 / (0.5 + 1);
      order.product = 7;
      order.ingredients = {{3, 2}, {6, 1}};
      order.storage = &bench;
      orders.push_back(order);
    }
    for (int k = 0; k < kOfflineCraftingHeroOrders; ++k) {
      OfflineCraftingPlainOrder order;
      order.seconds = 30;
      order.hero = true;
      order.pending = 1;
      order.product = 8;
      order.ingredients = {{3, 1}};
      order.storage = &pockets;
      orders.push_back(order);
    }
    for (auto& order : orders) (void)order.TryStart();
    recyclers.resize(kOfflineCraftingRecyclers);
    for (int k = 0; k < kOfflineCraftingRecyclers; ++k) {
      recyclers[static_cast<size_t>(k)].items = kOfflineCraftingRecycled - 1;
      for (int run = 0; run < kOfflineCraftingRecycled; ++run) {
        events.emplace_back(OfflineCraftingFirstEndMs(k) + int64_t{run} * kOfflineCraftingRunMs, k);
      }
    }
    std::sort(events.begin(), events.end());
  }
  OfflineCraftingPlain(const OfflineCraftingPlain&) = delete;
  OfflineCraftingPlain& operator=(const OfflineCraftingPlain&) = delete;

  void Step(double passed) {
    for (auto& order : orders) {
      if (!order.active) continue;
      ++advances;
      double remaining = passed;
      while (remaining >= 0.001 && order.active) {
        const double step = std::min(order.seconds - order.processed, remaining);
        order.processed += step;
        if (std::fabs(order.processed - order.seconds) < 0.001) {
          ++turnovers;
          order.processed = 0;
          order.active = false;
          order.storage->Put(order.product, 1);
          if (order.hero) experience += kOfflineCraftingHeroRecipeExperience;
          if (!order.hero || order.pending > 0) (void)order.TryStart();
        }
        remaining -= step;
      }
    }
  }

  // Up to `untilMs` after the start, the whole gap by default.
  void Run(int64_t untilMs = kOfflineCraftingGapMs) {
    int64_t from = 0;
    for (const auto& [at, k] : events) {
      if (at > untilMs) break;
      Step(static_cast<double>(at - from) / 1000);
      from = at;
      OfflineCraftingPlainRecycler& recycler = recyclers[static_cast<size_t>(k)];
      recycler.currency += kOfflineCraftingYield;
      recycler.running = recycler.items > 0;
      if (recycler.running) --recycler.items;
    }
    Step(static_cast<double>(untilMs - from) / 1000);
  }

  OfflineCraftingEnd End(base::DateTime reached = kOfflineCraftingTo) const {
    OfflineCraftingEnd end;
    end.reached = reached;
    end.experience = kOfflineCraftingHeroExperience + experience;
    const auto count = [&end](const std::vector<OfflineCraftingPlainSlot>& slots) {
      for (const auto& slot : slots) {
        (slot.type == 7 || slot.type == 8 ? end.crafted : end.itemsLeft) += slot.count;
      }
    };
    for (const auto& bench : benches) count(bench.slots);
    count(pockets.slots);
    for (const auto& recycler : recyclers) {
      end.itemsLeft += recycler.items + (recycler.running ? 1 : 0);
      end.currency += recycler.currency;
    }
    for (const auto& order : orders) {
      if (order.active || (order.hero && order.pending > 0)) ++end.orders;
    }
    return end;
  }

  std::vector<OfflineCraftingPlainStorage> benches;
  OfflineCraftingPlainStorage pockets;
  std::vector<OfflineCraftingPlainOrder> orders;
  std::vector<OfflineCraftingPlainRecycler> recyclers;
  std::vector<std::pair<int64_t, int>> events;  // (ms after the start, recycler), sorted
  int64_t experience = 0;
  int64_t advances = 0;
  int64_t turnovers = 0;
};

// The plain twin's end and counts, once.
const OfflineCraftingPlain& OfflineCraftingPlainDone() {
  static const OfflineCraftingPlain* done = [] {
    auto* plain = new OfflineCraftingPlain();
    plain->Run();
    return plain;
  }();
  return *done;
}

void OfflineCraftingCounters(benchmark::State& state) {
  const OfflineCraftingPlain& plain = OfflineCraftingPlainDone();
  const auto per = [](int64_t count) {
    return benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  };
  state.counters["per_order_advance"] = per(plain.advances);
  state.counters["per_turnover"] = per(plain.turnovers);
  state.counters["per_recycle_event"] = per(static_cast<int64_t>(plain.events.size()));
}

// Empty when the model and the plain twin end alike, and are alike midway, and the runs did what
// they are for.
std::string OfflineCraftingCheck() {
  const OfflineCraftingPlain& plain = OfflineCraftingPlainDone();
  const OfflineCraftingEnd expected = plain.End();
  if (plain.turnovers !=
          kOfflineCraftingBenches * kOfflineCraftingIterations + kOfflineCraftingHeroOrders ||
      plain.events.size() != kOfflineCraftingRecyclers * kOfflineCraftingRecycled ||
      expected.crafted != plain.turnovers || expected.orders != 0 || expected.itemsLeft != 0 ||
      expected.currency !=
          int64_t{kOfflineCraftingRecyclers} * kOfflineCraftingRecycled * kOfflineCraftingYield ||
      expected.experience !=
          kOfflineCraftingHeroExperience +
              kOfflineCraftingHeroOrders * kOfflineCraftingHeroRecipeExperience) {
    return "the plain twin does not craft and recycle as planned: " + expected.ToString();
  }
  OfflineCraftingPlain midwayPlain;
  midwayPlain.Run(kOfflineCraftingMidwayMs);
  const base::DateTime midway =
      kOfflineCraftingFrom + base::TimeSpan::FromMilliseconds(kOfflineCraftingMidwayMs);
  const OfflineCraftingEnd midwayExpected = midwayPlain.End(midway);
  if (midwayExpected.crafted != kOfflineCraftingBenches * 150 + kOfflineCraftingHeroOrders ||
      midwayExpected.orders != kOfflineCraftingBenches) {
    return "the plain twin is not midway as planned: " + midwayExpected.ToString();
  }
  try {
    auto bed = std::make_unique<OfflineCraftingBed>();
    if (!bed->Started()) return "the orders did not start";
    OfflineCraftingRun run(*bed);
    const OfflineCraftingEnd end = OfflineCraftingEndOf(*bed, run.Normalize(*bed));
    if (!(end == expected)) {
      return "the model ends with " + end.ToString() + ", the plain twin with " +
             expected.ToString();
    }
    bed.reset();
    bed = std::make_unique<OfflineCraftingBed>();
    OfflineCraftingRun midwayRun(*bed);
    const OfflineCraftingEnd reached =
        OfflineCraftingEndOf(*bed, midwayRun.Normalize(*bed, midway));
    if (!(reached == midwayExpected)) {
      return "midway the model holds " + reached.ToString() + ", the plain twin " +
             midwayExpected.ToString();
    }
  } catch (const std::exception& e) {
    return std::string("the normalization failed: ") + e.what();
  }
  return {};
}

void BM_OfflineCraftingAndRecycling(benchmark::State& state) {
  if (const std::string fault = OfflineCraftingCheck(); !fault.empty()) {
    state.SkipWithError(fault.c_str());
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto bed = std::make_unique<OfflineCraftingBed>();
    OfflineCraftingRun run(*bed);
    state.ResumeTiming();
    benchmark::DoNotOptimize(run.Normalize(*bed));
    state.PauseTiming();
    bed.reset();
    state.ResumeTiming();
  }
  OfflineCraftingCounters(state);
}
BENCHMARK(BM_OfflineCraftingAndRecycling)->Unit(benchmark::kMillisecond);

void BM_OfflineCraftingAndRecyclingBaseline(benchmark::State& state) {
  if (const std::string fault = OfflineCraftingCheck(); !fault.empty()) {
    state.SkipWithError(fault.c_str());
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto plain = std::make_unique<OfflineCraftingPlain>();
    state.ResumeTiming();
    plain->Run();
    benchmark::DoNotOptimize(plain->experience);
    state.PauseTiming();
    plain.reset();
    state.ResumeTiming();
  }
  OfflineCraftingCounters(state);
}
BENCHMARK(BM_OfflineCraftingAndRecyclingBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
