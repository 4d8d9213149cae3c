// The fit checks the inventory screens make on every refresh: for each of 30 item kinds, whether
// pockets and a full 200-slot backpack take a stack (CanPut), take any of it (CanPutAny), and the
// planned move of the stack into them (Move on fresh simulations, nothing applied).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/inventory/commands/move_item_cmd.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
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
constexpr int32_t kFitContainer = 1;
constexpr int32_t kFitPocketsStorage = 1;
constexpr int32_t kFitBagStorage = 3;
constexpr int32_t kFitSourceStorage = 4;
constexpr int32_t kFitPocketSlots = 12;
constexpr int32_t kFitBagSlots = 200;
constexpr int32_t kFitBagFirstKind = 12;  // the backpack's kinds go on from the pockets'

int32_t FitLimitOf(int32_t kind) { return kFitLimits[(kind - 1) % 4]; }

// The kind a storage's slot holds when its kinds start after `first`.
int32_t FitKindAt(int32_t first, int32_t index) { return (first + index) % kFitKinds + 1; }

// The units of a full storage's stack: one short of the limit, or one for the kinds of limit 1
// (and in the source storage, where `single`).
int32_t FitUnitsOf(int32_t kind, bool single) {
  return single || FitLimitOf(kind) == 1 ? 1 : FitLimitOf(kind) - 1;
}

std::string FitStatics() {
  std::string items;
  for (int32_t kind = 1; kind <= kFitKinds; ++kind) {
    items += R"({"i":)" + std::to_string(kind) + R"(,"t":{"m":)" +
             std::to_string(FitLimitOf(kind)) + "}},";
  }
  items += R"({"i":)" + std::to_string(kFitBackpackType) +
           R"(,"t":{"m":1},"q":{"p":[100],"m":30,"d":1,"k":{"s":250001}}})";
  return R"({"client_localization":{},"i":{"i":[)" + items +
         R"(],"s":[{"i":1,"r":[{"i":0,"s":0,"e":)" + std::to_string(kFitPocketSlots) +
         R"(}]},{"i":2,"r":[{"i":100,"s":0,"e":1}]},{"i":250001,"r":[{"i":0,"s":0,"e":)" +
         std::to_string(kFitBagSlots) +
         R"(}]},{"i":250002,"r":[{"i":0,"s":0,"e":30}]}]},)"
         R"("s":{"s":[{"i":60001,"r":{"m":{"c":{"8":1}}}},{"i":60002}],"v":[],"b":[],)"
         R"("t":[{"i":700}]}})";
}

// A storage of `count` slots, slot i holding kind (first + i) % 30 + 1 with one unit of room left
// in every stack that stacks (a full one for the kinds of limit 1).
std::string FitStorage(int32_t id, int32_t type, int32_t count, int32_t first, bool single) {
  std::string slots;
  std::string items;
  for (int32_t index = 0; index < count; ++index) {
    const int32_t kind = FitKindAt(first, index);
    const int32_t units = FitUnitsOf(kind, single);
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
  return R"({"i":)" + std::to_string(kFitContainer) + R"(,"n":5,"g":{)" +
         FitStorage(kFitPocketsStorage, 1, kFitPocketSlots, 0, false) + "," + equipment + "," +
         FitStorage(kFitBagStorage, 250001, kFitBagSlots, kFitBagFirstKind, false) + "," +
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

// The answers for one unit of `kind`, worked out from the stacks the bed was made of: pockets and
// backpack are full, so a unit fits only into a stack of its kind with room, and the planned move
// takes it to the first such slot, pockets before backpack.
struct FitAnswers {
  bool canPut = false;
  bool canPutAny = false;
  std::optional<std::pair<int32_t, int32_t>> moveTo;  // storage and slot
};

FitAnswers PlainFitAnswers(int32_t kind) {
  const struct {
    int32_t storage, slots, firstKind;
  } targets[] = {{kFitPocketsStorage, kFitPocketSlots, 0},
                 {kFitBagStorage, kFitBagSlots, kFitBagFirstKind}};
  for (const auto& target : targets) {
    for (int32_t index = 0; index < target.slots; ++index) {
      const int32_t held = FitKindAt(target.firstKind, index);
      if (held == kind && FitUnitsOf(held, false) < FitLimitOf(held)) {
        return {true, true, std::pair(target.storage, index)};
      }
    }
  }
  return {};
}

// What the model answers differently from the plain answers for the source's unit of each kind,
// or empty.
std::string FitMismatch(
    const game::ICompositeStorageWrapperReadonly& composite,
    const game::InventoryStorageWrapperReadonly& source,
    const std::vector<std::shared_ptr<const game::InventoryStorageWrapperReadonly>>& targets) {
  const std::vector<std::shared_ptr<game::InventoryItem>> items = source.Items().All();
  if (static_cast<int32_t>(items.size()) != kFitKinds) {
    return "the source holds " + std::to_string(items.size()) + " stacks";
  }
  for (const auto& item : items) {
    const auto typeId = static_cast<int32_t>(item->TypeId);
    const std::string kind = "kind " + std::to_string(typeId);
    const FitAnswers want = PlainFitAnswers(typeId);
    if (composite.CanPut(item->TypeId, item->Count()) != want.canPut) return kind + ": CanPut";
    if (composite.CanPutAny(item->TypeId) != want.canPutAny) return kind + ": CanPutAny";
    const auto moves = source.Move(*item, std::nullopt, targets, game::SlotTypeId::Regular);
    if (moves.size() != (want.moveTo ? 1u : 0u)) {
      return kind + ": " + std::to_string(moves.size()) + " moves planned";
    }
    if (!want.moveTo) continue;
    const auto& move = *moves.front();
    if (move.FromContainerId() != kFitContainer || move.FromStorageId() != kFitSourceStorage ||
        move.ToContainerId() != kFitContainer ||
        std::pair(move.ToStorageId(), move.ToIndex()) != *want.moveTo ||
        move.CountToMove().value_or(item->Count()) != item->Count()) {
      return kind + ": the move goes to storage " + std::to_string(move.ToStorageId()) + ", slot " +
             std::to_string(move.ToIndex());
    }
  }
  return {};
}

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
  if (const std::string wrong = FitMismatch(*composite, *source, targets); !wrong.empty()) {
    state.SkipWithError(("the fit checks differ from the bed's stacks: " + wrong).c_str());
    return;
  }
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
