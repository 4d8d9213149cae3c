// The fit checks the inventory screens make on every refresh: for each of 30 item kinds, whether
// pockets and a full 200-slot backpack take a stack (CanPut), take any of it (CanPutAny), and the
// planned move of the stack into them (Move on fresh simulations, nothing applied).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/gameplay/modules/inventory/commands/move_item_cmd.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/slot_type_id.h"
#include "game/models/gameplay/static_data.h"
#include "json/json_main.h"
#include "support/fake_error_classifier.h"
#include "support/fake_main_thread.h"
#include "support/inventory_bed.h"
#include "support/recording_logic_cmd_error_service.h"
#include "support/scoped_service.h"

namespace {

constexpr int32_t kFitKinds = 30;
constexpr int32_t kFitLimits[] = {1, 5, 20, 50};
constexpr int32_t kFitBackpackType = 1000;
constexpr int32_t kFitBagStorage = 3;
constexpr int32_t kFitSourceStorage = 4;

int32_t FitLimitOf(int32_t kind) { return kFitLimits[(kind - 1) % 4]; }

std::string FitStatics() {
  std::string items;
  for (int32_t kind = 1; kind <= kFitKinds; ++kind) {
    items += R"({"i":)" + std::to_string(kind) + R"(,"t":{"m":)" +
             std::to_string(FitLimitOf(kind)) + "}},";
  }
  items += R"({"i":)" + std::to_string(kFitBackpackType) +
           R"(,"t":{"m":1},"q":{"p":[100],"m":30,"d":1,"k":{"s":250001}}})";
  return R"({"client_localization":{},"i":{"i":[)" + items +
         R"(],"s":[{"i":1,"r":[{"i":0,"s":0,"e":12}]},{"i":2,"r":[{"i":100,"s":0,"e":1}]},)"
         R"({"i":250001,"r":[{"i":0,"s":0,"e":200}]},{"i":250002,"r":[{"i":0,"s":0,"e":30}]}]},)"
         R"("s":{"s":[{"i":60001,"r":{"m":{"c":{"8":1}}}},{"i":60002}],"v":[],"b":[],)"
         R"("t":[{"i":700}]}})";
}

// A storage of `count` slots, slot i holding kind (first + i) % 30 + 1 with one unit of room left
// in every stack that stacks (a full one for the kinds of limit 1).
std::string FitStorage(int32_t id, int32_t type, int32_t count, int32_t first, bool single) {
  std::string slots;
  std::string items;
  for (int32_t index = 0; index < count; ++index) {
    const int32_t kind = (first + index) % kFitKinds + 1;
    const int32_t units = single ? 1 : (FitLimitOf(kind) == 1 ? 1 : FitLimitOf(kind) - 1);
    const std::string itemId = std::to_string(index + 1);
    if (index > 0) {
      slots += ",";
      items += ",";
    }
    slots += R"({"i":)" + std::to_string(index) + R"(,"m":)" + itemId + "}";
    items += "\"" + itemId + R"(":{"i":)" + itemId + R"(,"t":)" + std::to_string(kind) +
             R"(,"s":{"c":)" + std::to_string(units) + "}}";
  }
  return "\"" + std::to_string(id) + R"(":{"i":)" + std::to_string(id) + R"(,"y":)" +
         std::to_string(type) + R"(,"x":)" + std::to_string(count + 1) + R"(,"t":[)" + slots +
         R"(],"s":{)" + items + "}}";
}

std::string FitContainer() {
  const std::string equipment =
      R"("2":{"i":2,"y":2,"x":2,"t":[{"i":0,"m":1}],"s":{"1":{"i":1,"t":)" +
      std::to_string(kFitBackpackType) + R"(,"s":{"c":1},"e":{"s":30,"b":{"s":3}}}}})";
  return R"({"i":1,"n":5,"g":{)" + FitStorage(1, 1, 12, 0, false) + "," + equipment + "," +
         FitStorage(kFitBagStorage, 250001, 200, 12, false) + "," +
         FitStorage(kFitSourceStorage, 250002, kFitKinds, 0, true) + "}}";
}

struct FitBed : game::test::InventoryBed {
  // The planned moves are commands, which pull these when made.
  core::test::ScopedService<core::IErrorClassifier> classifierSlot{
      std::make_shared<core::test::FakeErrorClassifier>()};
  core::test::ScopedService<core::ILogicCmdErrorService> errorServiceSlot{
      std::make_shared<core::test::RecordingLogicCmdErrorService>()};
  std::shared_ptr<core::test::FakeMainThread> mainThread =
      std::make_shared<core::test::FakeMainThread>();
  core::test::ScopedService<core::IMainThread> mainThreadSlot{mainThread};
  core::test::ScopedService<core::IMainThreadEvents> mainThreadEventsSlot{
      std::make_shared<core::test::FakeMainThreadEvents>(mainThread)};

  FitBed() {
    statics->Set(
        std::make_shared<game::StaticData>(*json::FromJsonStr<game::StaticData>(FitStatics())));
    SetContainer(FitContainer());
  }
};

void BM_InventoryFitChecks(benchmark::State& state) {
  FitBed bed;
  const auto composite = bed.Inventory().PocketsWithBackpack();
  const auto pockets = bed.Inventory().Pockets();
  const auto bag = bed.Inventory().Storage(kFitBagStorage);
  const auto source = bed.Inventory().Storage(kFitSourceStorage);
  if (!composite || !pockets || !bag || !source) {
    state.SkipWithError("the fit bed has no pockets, backpack or source storage");
    return;
  }
  const std::vector<std::shared_ptr<game::InventoryItem>> items = source->Items().All();
  const std::vector<std::shared_ptr<const game::InventoryStorageWrapperReadonly>> targets = {
      pockets, bag};
  int64_t fits = 0;
  for (auto _ : state) {
    for (const auto& item : items) {
      fits += composite->CanPut(item->TypeId, item->Count()) ? 1 : 0;
      fits += composite->CanPutAny(item->TypeId) ? 1 : 0;
      fits += static_cast<int64_t>(
          source->Move(*item, std::nullopt, targets, game::SlotTypeId::Regular).size());
    }
  }
  benchmark::DoNotOptimize(fits);
  // Time per check: three checks for each kind.
  state.counters["per_check"] = benchmark::Counter(
      static_cast<double>(items.size() * 3),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InventoryFitChecks)->Unit(benchmark::kMicrosecond);

}  // namespace
