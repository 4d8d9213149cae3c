// The chest form's refresh after a move: the form at its storage tab over a player with 12 pocket
// slots, a worn backpack of 48 slots and a camp chest of 48 regular slots, every slot filled but
// the chest's last (110 slot cells with the chest's padding to its pages of 25), every cell
// enabled as its view would enable it. One iteration: untimed, a pocket stack moved into the
// chest's free slot under the edit guard, its model events queued (the storages' changes a move
// applies); timed, the frame's model step (the events dispatched, the refresh pass, the to-view
// dispatch); untimed, the stack moved back and its frame. The baseline does the same move and
// times only what a refresh cannot avoid: the two cells whose slots changed filled again under
// the read guard, the panel's put-all state and the tab's take-all state worked out again, and
// the dispatch of what they push.
//
// Checked once before timing, after a first move there and back (an empty cell keeps the count,
// tooltip and recipe time it showed last, so the chest's free cell must have shown the stack
// once): the form shows the 110 cells; a frame without a model change refreshes no view model
// and queues no twin; beside the lists' own twins the full pass queues the twins the baseline
// does (the members of the two cells whose values changed: a baseline run after the full pass
// queues none) and the chest panel's notice of changed items, nothing more; counted as
// twins_full_pass and twins_baseline. view_models_refreshed counts the view models an iteration's
// refresh pass refreshed.
//
// The inventory form's per-tick path: the main activity form at its inventory tab over the new
// player, the first pocket stack reserved by a running hero crafting order, every cell enabled.
// One iteration: untimed, the model's normalization time and the order's processed seconds moved
// by one second (forward and back in turn) with the normalization event queued; timed, the
// frame's model step. Checked once before timing: the tick queues exactly one twin (the reserved
// cell's CurrentCraftTime) and a frame without a model change none.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "core/models/events/event_queue.h"
#include "core/models/guards/guard_config.h"
#include "core/view_models/refreshable_view_model_queue.h"
#include "core/view_models/to_view_model_queue.h"
#include "core/view_models/to_view_queue.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/ids/inventory/storage_type_id.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/slot_range.h"
#include "game/models/gameplay/modules/inventory/sp_inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/inventory/main_activity_form_navigation.h"
#include "game/view_models/inventory/main_chest_form_navigation.h"
#include "game/view_models/modules/chest/main_chest_view_model.h"
#include "game/view_models/modules/inventory/intractable_inventory_item_view_model.h"
#include "game/view_models/modules/main_activity/main_activity_view_model.h"
#include "view_models/form_bench_bed.h"

namespace {

using namespace game;

constexpr int32_t kPocketSlots = 12;
constexpr int32_t kBackpackSlots = 48;
constexpr int32_t kChestSlots = 48;
// The chest's cells: its slots padded to whole pages of 25.
constexpr int32_t kChestCells = 50;
constexpr int32_t kCells = kPocketSlots + kBackpackSlots + kChestCells;
// The pocket slot whose stack the move takes, and the chest's free slot it goes to.
constexpr int32_t kMoveSlot = 0;
constexpr int32_t kFreeChestSlot = kChestSlots - 1;
constexpr int32_t kStackCount = 5;
// Stacking item types of the served set, in turn from slot to slot (so no two neighbours merge).
constexpr std::array<InventoryItemTypeId, 5> kTypes = {
    static_cast<InventoryItemTypeId>(3), static_cast<InventoryItemTypeId>(6),
    static_cast<InventoryItemTypeId>(30), static_cast<InventoryItemTypeId>(40),
    static_cast<InventoryItemTypeId>(50001)};
constexpr auto kSmallChest = static_cast<SceneObjectTypeId>(400003);
// The chest panel's OnChangeItems, which its refresh pushes after every change of the chest's
// items: the one twin of the full pass that no cell or button state pushes.
constexpr int32_t kChestItemsNotice = 1;

using bench::EnableRows;
using bench::FormBenchBed;
using bench::Refill;
using bench::SetStorageSlots;

// The tests' signed-in new player with the chest form over the camp chest, grown as the
// benchmark describes; its frame's model step is taken apart to count the twins it queues.
class ChestFormBed final : public FormBenchBed {
 public:
  // Empty when the bed stands; else what it lacks.
  std::string Start() {
    SetUp();
    if (chestId == 0) return "no camp chest";
    if (std::string missing = FindObjectStorage(chestId); !missing.empty()) return missing;
    GrowStatics();
    // The fixture's own pockets and backpack panel: not part of the form.
    panel->Disable();
    Fill();
    navigation = std::make_shared<MainChestFormNavigation>(chestId, place, ChestTabs::ChestStorage);
    navigation->Open();
    Frame();
    form = std::make_shared<MainChestViewModel>();
    form->SetNavigation(navigation);
    form->Enable();
    for (int i = 0; i < 4; ++i) Frame();
    EnableRows(form->Inventory->PocketItems);
    EnableRows(form->Inventory->BackpackItems);
    EnableRows(form->ChestTab->Chest->ChestItems);
    for (int i = 0; i < 4; ++i) Frame();
    const int32_t cells = form->Inventory->PocketItems.Count() +
                          form->Inventory->BackpackItems.Count() +
                          form->ChestTab->Chest->ChestItems.Count();
    if (cells != kCells) return "the form shows " + std::to_string(cells) + " cells";
    pocketCell = form->Inventory->PocketItems.At(kMoveSlot);
    chestCell = form->ChestTab->Chest->ChestItems.At(kFreeChestSlot);
    return {};
  }

  void Stop() {
    if (navigation) navigation->Close();
    Frame();
    pocketCell.reset();
    chestCell.reset();
    form.reset();
    TearDown();
  }

  // The pocket's stack into the chest's free slot, or back again, as a whole-stack move applies
  // it: out of one storage, into the other.
  void Move(bool into) {
    const int32_t own = pockets;
    const int32_t chest = objectStorage;
    const int32_t sector = sceneContainer;
    Edit([&](CompositeModel& model) {
      auto pocketSide = model.User().Inventory()->Storage(own);
      auto chestSide = model.User().Inventories()->One(sector)->Storage(chest);
      auto& from = into ? pocketSide : chestSide;
      auto& to = into ? chestSide : pocketSide;
      const auto item = from->Items().OneAt(into ? kMoveSlot : kFreeChestSlot);
      if (!item) return;
      (void)from->Remove(*item);
      (void)to->Add(item, into ? kFreeChestSlot : kMoveSlot);
    });
  }

  // Queues the twin of every list of the form (the lists of its inner view models and rows
  // included), so that a step counted after it counts only the twins of other members: a list
  // pushes its own twin at every re-fill. Returns how many it queued.
  int32_t QueueListTwins() {
    const int32_t before = toViewQueue->Count();
    QueueListTwins(*form);
    return toViewQueue->Count() - before;
  }

  // What a refresh after the move cannot avoid, and the dispatch of what it pushes; returns how
  // many twins it queued. The move's events wait for the next frame.
  int32_t Baseline() {
    {
      auto guard = Read();
      pocketCell->Set(guard, pocketCell->ItemLocation());
      chestCell->Set(guard, chestCell->ItemLocation());
      const auto& model = *guard.Model();
      const auto* own = model.User().Inventory();
      const auto* sector = model.User().Inventories()->One(sceneContainer);
      const auto chest = sector ? sector->Storage(objectStorage) : nullptr;
      const std::array<std::shared_ptr<const InventoryStorageWrapperReadonly>, 2> carried = {
          own->Pockets(), own->Backpack()};
      bool canTake = false, canPut = false;
      if (chest) {
        for (const auto& item : chest->Items().At(SlotTypeId::Regular)) {
          for (const auto& storage : carried) {
            canTake =
                canTake || (item && storage && storage->CanPutAny(*item, SlotTypeId::Regular));
          }
        }
        for (const auto& storage : carried) {
          if (!storage) continue;
          for (const auto& item : storage->Items().All()) {
            canPut = canPut || (item && chest->CanPutAny(*item, SlotTypeId::Regular));
          }
        }
      }
      form->ChestTab->CanTakeItem.Set(canTake);
      form->Inventory->SetPutAllState(canPut);
    }
    const int32_t queued = toViewQueue->Count();
    toViewQueue->Dispatch();
    toViewModelQueue->Dispatch();
    return queued;
  }

 protected:
  void Host() override {
    auto guard = Read();
    for (const auto& [id, object] : *guard.Model()->User().Scenes()->Current()->Objects()) {
      if (object && object->TypeId == kSmallChest && chestId == 0) chestId = id;
      if (object && object->IsPlayer() && object->Place) *place = *object->Place;
    }
  }

 private:
  // The pockets of 12 regular slots, the backpack of 48 and the chest of 48.
  void GrowStatics() {
    auto data = std::make_shared<StaticData>(*statics->Data());
    SetStorageSlots(*data, pocketsType, {SlotRange{SlotTypeId::Regular, 0, kPocketSlots}});
    SetStorageSlots(*data, backpackType, {SlotRange{SlotTypeId::Regular, 0, kBackpackSlots}});
    SetStorageSlots(*data, objectStorageType, {SlotRange{SlotTypeId::Regular, 0, kChestSlots}});
    statics->Set(data);
  }

  // Every pocket, backpack and chest slot a stack, but the chest's last.
  void Fill() { FillStorages(kTypes, kStackCount, kPocketSlots, kBackpackSlots, kChestSlots - 1); }

  using FormBenchBed::QueueListTwins;

  int32_t chestId = 0;
  std::shared_ptr<SceneObjectPlace> place = std::make_shared<SceneObjectPlace>();
  std::shared_ptr<MainChestFormNavigation> navigation;
  std::shared_ptr<MainChestViewModel> form;
  std::shared_ptr<IntractableInventoryItemViewModel> pocketCell;
  std::shared_ptr<IntractableInventoryItemViewModel> chestCell;
};

// Starts the bed and checks it before timing; false (the benchmark skipped) when it fails.
bool StartChestBed(ChestFormBed& bed, benchmark::State& state) {
  std::string failure = bed.Start();
  if (failure.empty()) {
    // A move there and back first: the chest's free cell has then shown the stack once, and
    // keeps its count, tooltip and recipe time while empty, as after any earlier move.
    bed.Move(true);
    bed.ModelStep();
    bed.Move(false);
    bed.ModelStep();
    const uint64_t idleFrom = bed.Refreshed();
    const int32_t idle = bed.ModelStep();
    const uint64_t idleRefreshed = bed.Refreshed() - idleFrom;
    bed.Move(true);
    const int32_t lists = bed.QueueListTwins();
    const int32_t full = bed.ModelStep() - lists;
    const int32_t afterFull = bed.Baseline();
    bed.Move(false);
    bed.ModelStep();
    bed.Move(true);
    const int32_t baseline = bed.QueueListTwins() == lists ? bed.Baseline() - lists : -1;
    bed.ModelStep();
    bed.Move(false);
    bed.ModelStep();
    // The full pass queues every twin the baseline does (none is left for a baseline after it)
    // and beside them only the chest panel's notice of changed items.
    if (idle != 0 || idleRefreshed != 0 || baseline <= 0 || full != baseline + kChestItemsNotice ||
        afterFull != 0) {
      failure = "an idle frame refreshed " + std::to_string(idleRefreshed) +
                " view models and queued " + std::to_string(idle) + " twins, the full pass " +
                std::to_string(full) + " beside the lists', the baseline " +
                std::to_string(baseline) + ", the baseline after the full pass " +
                std::to_string(afterFull);
    } else {
      state.counters["twins_full_pass"] = full;
      state.counters["twins_baseline"] = baseline;
      state.counters["cells"] = kCells;
    }
  }
  if (failure.empty()) return true;
  state.SkipWithError(failure.c_str());
  bed.Stop();
  return false;
}

// One move an iteration; timed, the frame's model step (`fullPass`) or the baseline's steps,
// whose move's events the untimed frame after them takes.
void RunMoves(benchmark::State& state, bool fullPass) {
  ChestFormBed bed;
  if (!StartChestBed(bed, state)) return;
  int64_t twins = 0;
  uint64_t refreshed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bed.Move(true);
    const uint64_t from = bed.Refreshed();
    state.ResumeTiming();
    const int32_t queued = fullPass ? bed.ModelStep() : bed.Baseline();
    benchmark::DoNotOptimize(queued);
    state.PauseTiming();
    twins += queued;
    refreshed += bed.Refreshed() - from;
    if (!fullPass) bed.ModelStep();
    bed.Move(false);
    bed.ModelStep();
    state.ResumeTiming();
  }
  state.counters["twins_dispatched"] =
      benchmark::Counter(static_cast<double>(twins), benchmark::Counter::kAvgIterations);
  state.counters["view_models_refreshed"] =
      benchmark::Counter(static_cast<double>(refreshed), benchmark::Counter::kAvgIterations);
  bed.Stop();
}

void BM_ChestFormRefreshAfterMove(benchmark::State& state) { RunMoves(state, true); }
BENCHMARK(BM_ChestFormRefreshAfterMove)->Unit(benchmark::kMicrosecond);

void BM_ChestFormRefreshChangedOnly(benchmark::State& state) { RunMoves(state, false); }
BENCHMARK(BM_ChestFormRefreshChangedOnly)->Unit(benchmark::kMicrosecond);

constexpr int32_t kHeroOrder = 1;

// The signed-in new player with a running hero order that reserves a unit of the first pocket
// stack, and the main activity form open at its inventory tab.
class InventoryTickBed final : public FormBenchBed {
 public:
  InventoryTickBed() {
    adjustWorld = [](UserGameData& game) {
      auto order = std::make_shared<CraftingOrder>(static_cast<ItemRecipeId>(1), 1);
      order->Id = kHeroOrder;
      order->State = OrderState::Active;
      order->ProcessedSeconds = 10;
      game.CraftingData->Orders.push_back(order);
    };
  }
  // Signs in and opens the form; false when the reserved cell shows no running order.
  bool Start() {
    SetUp();
    const int32_t own = pockets;
    Edit([own](CompositeModel& model) {
      const auto item = model.User().Inventory()->Storage(own)->Items().OneAt(0);
      if (!item) return;
      item->CraftingInfo = std::make_shared<CraftingObjectInfo>();
      item->CraftingInfo->Reservations = std::vector<std::shared_ptr<OrderReservation>>{
          std::make_shared<OrderReservation>(kHeroOrder, 1)};
    });
    panel->Disable();
    navigation = std::make_shared<MainActivityFormNavigation>(MainActivityFormTabs::InventoryTab,
                                                              std::nullopt);
    navigation->Open();
    Frame();
    form = std::make_shared<MainActivityViewModel>();
    form->SetNavigation(navigation);
    form->Enable();
    for (int i = 0; i < 4; ++i) Frame();
    EnableRows(form->Inventory->PocketItems);
    EnableRows(form->Inventory->BackpackItems);
    for (int i = 0; i < 4; ++i) Frame();
    return form->Inventory->PocketItems.Count() > 0 &&
           form->Inventory->PocketItems.At(0)->CraftInProgress.Value();
  }

  void Stop() {
    if (navigation) navigation->Close();
    Frame();
    form.reset();
    TearDown();
  }

  // The model normalized `seconds` later (or earlier), as the normalizer does: its time and the
  // running order's processed seconds moved, its event waiting for the next frame.
  void Normalize(int64_t seconds) {
    Edit([seconds](CompositeModel& model) {
      auto* normalization = model.User().Normalization();
      normalization->SetTime(normalization->Time() + base::TimeSpan::FromSeconds(seconds));
      if (const auto order = model.User().Crafting()->Order(kHeroOrder)) {
        order->ProcessedSeconds += static_cast<double>(seconds);
      }
      normalization->OnNormalized.Enqueue();
    });
  }

 private:
  std::shared_ptr<MainActivityFormNavigation> navigation;
  std::shared_ptr<MainActivityViewModel> form;
};

void BM_InventoryFormTick(benchmark::State& state) {
  InventoryTickBed bed;
  if (!bed.Start()) {
    state.SkipWithError("the reserved pocket cell shows no running order");
    bed.Stop();
    return;
  }
  bed.Normalize(1);
  const uint64_t from = bed.Refreshed();
  const int32_t queued = bed.ModelStep();
  const uint64_t refreshed = bed.Refreshed() - from;
  state.counters["view_models_refreshed"] = static_cast<double>(refreshed);
  const int32_t idle = bed.ModelStep();
  if (queued != 1 || refreshed != 1 || idle != 0) {
    state.SkipWithError(("a tick queued " + std::to_string(queued) + " twins and refreshed " +
                         std::to_string(refreshed) +
                         " view models, not the reserved cell's one each; an idle frame " +
                         std::to_string(idle))
                            .c_str());
    bed.Stop();
    return;
  }
  // Timed as the client runs: without the tests' guard validation (the model hashed at every
  // read guard, the holder's call stack recorded), which the checks above ran under.
  const bool validationWasOff = core::GuardConfig::DisableValidation.exchange(true);
  int64_t step = -1;
  for (auto _ : state) {
    state.PauseTiming();
    bed.Normalize(step);
    step = -step;
    state.ResumeTiming();
    benchmark::DoNotOptimize(bed.ModelStep());
  }
  core::GuardConfig::DisableValidation = validationWasOff;
  bed.Stop();
}
BENCHMARK(BM_InventoryFormTick)->Unit(benchmark::kMicrosecond);

}  // namespace
