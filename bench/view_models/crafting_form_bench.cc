// The workbench form's refresh after a put: the form at its craft tab over a carpenter's bench line
// of three levels with 30 recipes in all, the bench's recipe needing 5 ingredients whose stacks
// lie in the bench, 12 pocket slots and a worn backpack of 48 slots, every slot filled and every
// cell enabled as its view would enable it. One iteration: untimed, a pocket stack of logs put
// into the bench's log stack (the moves a put applies, under the edit guard, their events
// queued); timed, the frame's model step; untimed, the stack taken back and its frame. The
// baseline does the same put and times only what a refresh cannot avoid: the pocket cell and the
// bench's log cell filled again, the bench's count, buttons and put-all state, and the dispatch of
// what they push. Checked once before timing: both push the same twins (the full pass as many as
// the baseline, and a baseline run after the full pass pushes none) and an idle frame none. Both
// time as the client runs, without the tests' guard validation.
//
// The workbench form's per-tick path: the form at its craft tab over the new player's carpenter's
// bench, whose order of recipe 1 is running. One iteration: untimed, the model's normalization
// time and the order's processed seconds moved by one second (forward and back in turn, so the
// order never ends) with the normalization event queued; timed, the frame's model step (the events
// dispatched, the refresh pass, the to-view dispatch).
//
// Before timing (once): the tick refreshes only the craft panel's per-tick step (the two boost
// prices and the product cell's times), so the twins it queues for the views are exactly those
// of CurrentCraftingTime, CraftingTimeLeft, BoostPrice and BoostAllPrice whose values changed,
// at least one; and a frame without a model change queues none.
//
// The build HUD's refresh after a pocket change: the HUD at its furniture tab with a catalogue of
// 200 first-level wall and floor types and 50 furniture items in the sector's furniture storage,
// every cell enabled as its view would enable it. One iteration: untimed, one item put into a free
// pocket slot (or taken out again, in turn); timed, the frame's model step. Checked once before
// timing: the lists hold the 200 and the 50, and a frame without a model change queues nothing.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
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
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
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
#include "game/models/gameplay/modules/scenes/building_type_info.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/build/build_hud_view_model.h"
#include "game/view_models/modules/crafting/ingredient_view_model.h"
#include "game/view_models/modules/crafting/navigation/workbench_form_navigation.h"
#include "game/view_models/modules/crafting/workbench_form_craft_form_view_model.h"
#include "game/view_models/modules/inventory/intractable_inventory_item_view_model.h"
#include "view_models/form_bench_bed.h"

namespace {

using namespace game;

constexpr auto kCarpentersBench = static_cast<SceneObjectTypeId>(50001);

using bench::EnableRows;
using bench::FormBenchBed;
using bench::Refill;
using bench::SetStorageSlots;

// The signed-in new player with the workbench form over the sector's carpenter's bench.
class WorkbenchBed : public FormBenchBed {
 public:
  // Opens the form at the craft tab; false without a bench.
  bool OpenForm() {
    if (benchId == 0) return false;
    navigation =
        std::make_shared<WorkbenchFormNavigation>(benchId, place, WorkbenchTabs::BenchCraft);
    navigation->Open();
    Frame();
    form = std::make_shared<WorkbenchFormCraftFormViewModel>();
    form->SetNavigation(navigation);
    form->Enable();
    for (int i = 0; i < 4; ++i) Frame();
    return true;
  }

  void Stop() {
    if (navigation) navigation->Close();
    Frame();
    form.reset();
    TearDown();
  }

 protected:
  void Host() override {
    auto guard = Read();
    for (const auto& [id, object] : *guard.Model()->User().Scenes()->Current()->Objects()) {
      if (object && object->TypeId == kCarpentersBench) benchId = id;
      if (object && object->IsPlayer() && object->Place) *place = *object->Place;
    }
  }

  int32_t benchId = 0;
  std::shared_ptr<SceneObjectPlace> place = std::make_shared<SceneObjectPlace>();
  std::shared_ptr<WorkbenchFormNavigation> navigation;
  std::shared_ptr<WorkbenchFormCraftFormViewModel> form;
};

// The signed-in new player with a running order of recipe 1 on the sector's bench and its
// workbench form open at the craft tab.
class WorkbenchTickBed final : public WorkbenchBed {
 public:
  WorkbenchTickBed() {
    adjustWorld = [](UserGameData& game) {
      for (const auto& [id, object] : *game.SceneData->SectorScene->SceneObjects) {
        if (object->TypeId != kCarpentersBench) continue;
        auto order = std::make_shared<CraftingOrder>(static_cast<ItemRecipeId>(1), std::nullopt);
        order->Id = 1;
        order->State = OrderState::Active;
        order->ProcessedSeconds = 10;
        order->OnBench(id);
        game.CraftingData->Orders.push_back(order);
        object->BuildingInfo->BenchInfo->OrderId = 1;
      }
    };
  }

  // Signs in and opens the form; false when the bench or its order is missing.
  bool Start() {
    SetUp();
    return OpenForm() && form->BenchCrafting->Bench->CraftInProgress.Value();
  }

  // The model normalized `seconds` later (or earlier), as the normalizer does: its time and the
  // running order's processed seconds moved, its event waiting for the next frame.
  void Normalize(int64_t seconds) {
    Edit([seconds](CompositeModel& model) {
      auto* normalization = model.User().Normalization();
      normalization->SetTime(normalization->Time() + base::TimeSpan::FromSeconds(seconds));
      if (const auto order = model.User().Crafting()->Order(1)) {
        order->ProcessedSeconds += static_cast<double>(seconds);
      }
      normalization->OnNormalized.Enqueue();
    });
  }

  // The four per-tick members, as text.
  std::string PerTick() const {
    const auto& bench = *form->BenchCrafting->Bench;
    return std::to_string(bench.ResultItem->CurrentCraftingTime.Value()) + "|" +
           bench.ResultItem->CraftingTimeLeft.Value().value_or("") + "|" +
           std::to_string(bench.BoostPrice.Value()) + "|" +
           std::to_string(bench.BoostAllPrice.Value());
  }
  // How many of the four per-tick members differ between two PerTick texts.
  static int32_t Changed(const std::string& before, const std::string& after) {
    int32_t changed = 0;
    size_t b = 0, a = 0;
    for (int field = 0; field < 4; ++field) {
      const size_t bEnd = before.find('|', b);
      const size_t aEnd = after.find('|', a);
      if (before.substr(b, bEnd - b) != after.substr(a, aEnd - a)) ++changed;
      b = bEnd == std::string::npos ? bEnd : bEnd + 1;
      a = aEnd == std::string::npos ? aEnd : aEnd + 1;
    }
    return changed;
  }
};

void BM_WorkbenchTickWhileCrafting(benchmark::State& state) {
  WorkbenchTickBed bed;
  if (!bed.Start()) {
    state.SkipWithError("the bench's order does not run");
    bed.Stop();
    return;
  }
  const std::string before = bed.PerTick();
  bed.Normalize(1);
  const int32_t queued = bed.ModelStep();
  const int32_t changed = WorkbenchTickBed::Changed(before, bed.PerTick());
  const int32_t idle = bed.ModelStep();
  if (changed == 0 || queued != changed || idle != 0) {
    state.SkipWithError(("a tick queued " + std::to_string(queued) + " twins for " +
                         std::to_string(changed) + " changed members; an idle frame " +
                         std::to_string(idle))
                            .c_str());
    bed.Stop();
    return;
  }
  state.counters["twins_first_tick"] = queued;
  int64_t step = -1;
  for (auto _ : state) {
    state.PauseTiming();
    bed.Normalize(step);
    step = -step;
    state.ResumeTiming();
    benchmark::DoNotOptimize(bed.ModelStep());
  }
  bed.Stop();
}
BENCHMARK(BM_WorkbenchTickWhileCrafting)->Unit(benchmark::kMicrosecond);

// The bench's recipe's five ingredients; the logs are the stack the put moves.
constexpr std::array<InventoryItemTypeId, 5> kIngredients = {
    static_cast<InventoryItemTypeId>(3), static_cast<InventoryItemTypeId>(6),
    static_cast<InventoryItemTypeId>(30), static_cast<InventoryItemTypeId>(40),
    static_cast<InventoryItemTypeId>(50001)};
constexpr int32_t kRecipesPerLevel = 10;
constexpr int32_t kPocketSlots = 12;
constexpr int32_t kBackpackSlots = 48;
// Each filled slot's count, and the pocket slot whose logs the put moves.
constexpr int32_t kStackCount = 5;
constexpr int32_t kPutSlot = 0;

// The signed-in new player with recipe 1 set on the carpenter's bench, grown as the put's
// benchmark describes, and the workbench form open at the craft tab.
class WorkbenchPutBed final : public WorkbenchBed {
 public:
  WorkbenchPutBed() {
    adjustWorld = [](UserGameData& game) {
      for (const auto& [id, object] : *game.SceneData->SectorScene->SceneObjects) {
        if (object->TypeId == kCarpentersBench) {
          object->BuildingInfo->BenchInfo->RecipeId = static_cast<ItemRecipeId>(1);
        }
      }
    };
  }

  // Empty when the bed stands; else what it lacks.
  std::string Start() {
    SetUp();
    if (benchId == 0) return "no carpenter's bench";
    if (std::string missing = FindObjectStorage(benchId); !missing.empty()) return missing;
    if (std::string missing = GrowStatics(); !missing.empty()) return missing;
    // The fixture's own pockets and backpack panel: not part of the form.
    panel->Disable();
    Fill();
    if (!OpenForm()) return "the form did not open";
    auto& bench = *form->BenchCrafting->Bench;
    EnableRows(form->Inventory->PocketItems);
    EnableRows(form->Inventory->BackpackItems);
    EnableRows(bench.RecipeItems);
    EnableRows(bench.RequiredItems);
    if (!bench.ResultItem->Enabled()) bench.ResultItem->Enable();
    for (int i = 0; i < 4; ++i) Frame();
    if (bench.RecipeItems.Count() != 3 * kRecipesPerLevel) {
      return "the bench lists " + std::to_string(bench.RecipeItems.Count()) + " recipes";
    }
    if (form->Inventory->PocketItems.Count() != kPocketSlots ||
        form->Inventory->BackpackItems.Count() != kBackpackSlots) {
      return "the inventory panel shows " + std::to_string(form->Inventory->PocketItems.Count()) +
             " pocket and " + std::to_string(form->Inventory->BackpackItems.Count()) +
             " backpack cells";
    }
    pocketCell = form->Inventory->PocketItems.At(kPutSlot);
    for (int32_t i = 0; i < bench.RequiredItems.Count(); ++i) {
      const auto cell = bench.RequiredItems.At(i);
      const auto record = cell ? cell->ItemLocation() : nullptr;
      if (record && record->ItemTypeId == kIngredients[0]) logCell = cell;
    }
    if (!logCell) return "no ingredient cell of the logs";
    return {};
  }

  // The pocket's logs into the bench's log stack, or back again, as the put's moves apply them.
  void Put(bool into) {
    const auto logs = statics->Data()->Inventory->Item(kIngredients[0]);
    const int32_t own = pockets;
    const int32_t benchOwn = objectStorage;
    const int32_t sector = sceneContainer;
    Edit([&](CompositeModel& model) {
      auto pocketStorage = model.User().Inventory()->Storage(own);
      auto benchSide = model.User().Inventories()->One(sector)->Storage(benchOwn);
      if (into) {
        (void)pocketStorage->Subtract(pocketStorage->Items().OneAt(kPutSlot), kStackCount);
        PutResult result;
        (void)benchSide->Put(kIngredients[0], kStackCount, result);
      } else {
        (void)benchSide->Withdraw(kIngredients[0], kStackCount, SlotTypeId::Regular);
        (void)pocketStorage->Add(logs->New(kStackCount), kPutSlot);
      }
    });
  }

  // Queues the twin of every list of the form (the lists of its inner view models and rows
  // included), so that a step counted after it counts only the twins of other members: a list
  // pushes its own twin at every re-fill, also when its rows only got new values. Returns how many
  // it queued.
  int32_t QueueListTwins() {
    const int32_t before = toViewQueue->Count();
    QueueListTwins(*form);
    return toViewQueue->Count() - before;
  }

  // What a refresh after the put cannot avoid, and the dispatch of what it pushes; returns how
  // many twins it queued. The put's events wait for the next frame.
  int32_t Baseline() {
    {
      auto guard = Read();
      pocketCell->Set(guard, pocketCell->ItemLocation());
      logCell->Set(guard, logCell->ItemLocation());
      form->BenchCrafting->Bench->RefreshCountsAndButtons(guard);
    }
    const int32_t queued = toViewQueue->Count();
    toViewQueue->Dispatch();
    toViewModelQueue->Dispatch();
    return queued;
  }

 private:
  // The bench's line of three levels with ten visible recipes each, recipe 1 needing the five
  // ingredients; the bench's storage with a regular slot for each and its output slot; the
  // pockets of 12 slots and the backpack of 48.
  std::string GrowStatics() {
    auto data = std::make_shared<StaticData>(*statics->Data());
    auto& scenes = *data->UserScene;
    auto objects = *scenes.Objects;
    int32_t nextType = 0;
    std::shared_ptr<SceneObjectType> first;
    for (auto& row : objects) {
      nextType = std::max(nextType, static_cast<int32_t>(row->Id) + 1);
      if (row->Id != kCarpentersBench) continue;
      first = std::make_shared<SceneObjectType>(*row);
      row = first;
    }
    if (!first) return "no carpenter's bench type";
    std::vector<std::shared_ptr<SceneObjectType>> line{first};
    for (int level = 1; level < 3; ++level) {
      auto next = std::make_shared<SceneObjectType>(*first);
      next->Id = static_cast<SceneObjectTypeId>(nextType++);
      next->PreviousTypeId = line.back()->Id;
      next->NextTypeId.reset();
      line.back()->NextTypeId = next->Id;
      line.push_back(next);
      objects.push_back(next);
    }
    scenes.Objects = objects;
    scenes.Cache();

    auto& crafting = *data->Crafting;
    auto recipes = *crafting.Recipes;
    std::shared_ptr<ItemRecipe> own;
    int32_t nextRecipe = 0;
    for (auto& recipe : recipes) {
      nextRecipe = std::max(nextRecipe, static_cast<int32_t>(recipe->Id) + 1);
      if (recipe->Id != static_cast<ItemRecipeId>(1)) continue;
      own = std::make_shared<ItemRecipe>(*recipe);
      recipe = own;
    }
    if (!own || !own->Price.Ingredients || own->Price.Ingredients->empty()) {
      return "no recipe 1 with ingredients";
    }
    auto ingredients = *own->Price.Ingredients;
    const auto pattern = ingredients.front();
    ingredients.clear();
    for (const auto type : kIngredients) {
      auto ingredient = pattern;
      ingredient.ItemTypeId = static_cast<int32_t>(type);
      ingredient.Count = 2;
      ingredients.push_back(ingredient);
    }
    own->Price.Ingredients = ingredients;
    own->IsVisible = true;
    for (const auto& level : line) {
      for (int32_t i = level == first ? 1 : 0; i < kRecipesPerLevel; ++i) {
        auto copy = std::make_shared<ItemRecipe>(*own);
        copy->Id = static_cast<ItemRecipeId>(nextRecipe++);
        copy->Bench = static_cast<int32_t>(level->Id);
        recipes.push_back(copy);
      }
    }
    crafting.Recipes = recipes;
    crafting.Cache();

    SetStorageSlots(*data, objectStorageType,
                    {SlotRange{SlotTypeId::Regular, 0, 5}, SlotRange{SlotTypeId::Crafting, 5, 6}});
    SetStorageSlots(*data, backpackType, {SlotRange{SlotTypeId::Regular, 0, kBackpackSlots}});
    SetStorageSlots(*data, pocketsType, {SlotRange{SlotTypeId::Regular, 0, kPocketSlots}});
    statics->Set(data);
    return {};
  }

  // Every pocket and backpack slot a stack of an ingredient (the put's slot the logs), and the
  // bench's regular slots a stack of each ingredient with room left.
  void Fill() {
    FillStorages(kIngredients, kStackCount, kPocketSlots, kBackpackSlots,
                 static_cast<int32_t>(kIngredients.size()));
  }

  using FormBenchBed::QueueListTwins;

  std::shared_ptr<IntractableInventoryItemViewModel> pocketCell;
  std::shared_ptr<IngredientViewModel> logCell;
};

// Starts the bed and checks it before timing; false (the benchmark skipped) when it fails.
bool StartPutBed(WorkbenchPutBed& bed, benchmark::State& state) {
  std::string failure = bed.Start();
  if (failure.empty()) {
    // The lists' own twins queued first, the full pass and the baseline count the same: the
    // cells and members of the put's slots, nothing more.
    const int32_t idle = bed.ModelStep();
    bed.Put(true);
    const int32_t lists = bed.QueueListTwins();
    const int32_t full = bed.ModelStep() - lists;
    const int32_t afterFull = bed.Baseline();
    bed.Put(false);
    bed.ModelStep();
    bed.Put(true);
    const int32_t baseline = bed.QueueListTwins() == lists ? bed.Baseline() - lists : -1;
    bed.ModelStep();
    bed.Put(false);
    bed.ModelStep();
    if (idle != 0 || full <= 0 || full != baseline || afterFull != 0) {
      failure = "an idle frame queued " + std::to_string(idle) + " twins, the full pass " +
                std::to_string(full) + " beside the lists', the baseline " +
                std::to_string(baseline) + ", the baseline after the full pass " +
                std::to_string(afterFull);
    } else {
      state.counters["twins_per_put"] = full;
    }
  }
  if (failure.empty()) return true;
  state.SkipWithError(failure.c_str());
  bed.Stop();
  return false;
}

// One put an iteration; timed, the frame's model step (`fullPass`) or the baseline's steps, whose
// put's events the untimed frame after them takes.
void RunPuts(benchmark::State& state, bool fullPass) {
  WorkbenchPutBed bed;
  if (!StartPutBed(bed, state)) return;
  // Timed as the client runs: without the tests' guard validation (the model hashed at every
  // read guard, the holder's call stack recorded), which the checks above ran under.
  const bool validationWasOff = core::GuardConfig::DisableValidation.exchange(true);
  for (auto _ : state) {
    state.PauseTiming();
    bed.Put(true);
    state.ResumeTiming();
    benchmark::DoNotOptimize(fullPass ? bed.ModelStep() : bed.Baseline());
    state.PauseTiming();
    if (!fullPass) bed.ModelStep();
    bed.Put(false);
    bed.ModelStep();
    state.ResumeTiming();
  }
  core::GuardConfig::DisableValidation = validationWasOff;
  bed.Stop();
}

void BM_WorkbenchFormRefreshAfterPut(benchmark::State& state) { RunPuts(state, true); }
BENCHMARK(BM_WorkbenchFormRefreshAfterPut)->Unit(benchmark::kMicrosecond);

void BM_WorkbenchFormRefreshChangedOnly(benchmark::State& state) { RunPuts(state, false); }
BENCHMARK(BM_WorkbenchFormRefreshChangedOnly)->Unit(benchmark::kMicrosecond);

constexpr int32_t kCatalogueSize = 200;
constexpr int32_t kFurnitureItems = 50;
constexpr auto kCampfireItem = static_cast<InventoryItemTypeId>(200001);
// A free pocket slot of the new player.
constexpr int32_t kFreePocketSlot = 6;

// The signed-in new player in build mode at the furniture tab of the build HUD, over a catalogue
// of 200 first-level walls and floors and 50 campfires waiting in the sector's furniture storage.
class BuildHudBed final : public FormBenchBed {
 public:
  // False when the world lacks a floor type or a furniture storage.
  bool Start() {
    SetUp();
    if (!GrowStatics()) return false;
    int32_t furnitureStorage = 0, sceneContainer = 0;
    {
      auto guard = Read();
      const auto* inventory = guard.Model()->User().Scenes()->Current()->Inventory();
      const auto storage = inventory ? inventory->Storage(StorageTypeId::Furniture) : nullptr;
      if (!storage) return false;
      furnitureStorage = storage->Id();
      sceneContainer = inventory->Id();
    }
    const auto campfire = statics->Data()->Inventory->Item(kCampfireItem);
    if (!campfire) return false;
    Edit([&](CompositeModel& model) {
      auto storage = model.User().Inventories()->One(sceneContainer)->Storage(furnitureStorage);
      while (const auto item = storage->Items().OneAt(SlotTypeId::Furniture)) {
        (void)storage->Remove(*item);
      }
      for (int32_t slot = 0; slot < kFurnitureItems; ++slot) {
        (void)storage->Add(campfire->New(1), slot);
      }
    });
    hud = std::make_shared<BuildHudViewModel>();
    hud->Enable();
    Frame();
    hud->OnFurnitureClick();
    for (int i = 0; i < 4; ++i) Frame();
    for (int32_t i = 0; i < hud->BuildItems.Count(); ++i) hud->BuildItems.At(i)->Enable();
    for (int32_t i = 0; i < hud->FurnitureItems.Count(); ++i) hud->FurnitureItems.At(i)->Enable();
    for (int i = 0; i < 4; ++i) Frame();
    return true;
  }

  void Stop() {
    hud.reset();
    TearDown();
  }

  // A pocket change: one log into the free pocket slot, or out of it again.
  void ChangePockets() {
    _putIn = !_putIn;
    const auto log = statics->Data()->Inventory->Item(static_cast<InventoryItemTypeId>(3));
    const int32_t own = pockets;
    const bool putIn = _putIn;
    Edit([&](CompositeModel& model) {
      auto storage = model.User().Inventory()->Storage(own);
      if (putIn) {
        (void)storage->Add(log->New(1), kFreePocketSlot);
      } else if (const auto item = storage->Items().OneAt(kFreePocketSlot)) {
        (void)storage->Remove(*item);
      }
    });
  }

  std::shared_ptr<BuildHudViewModel> hud;

 private:
  // First-level copies of a served floor until the catalogue holds 200 walls and floors, and a
  // furniture storage of 50 slots.
  bool GrowStatics() {
    auto data = std::make_shared<StaticData>(*statics->Data());
    auto& scenes = *data->UserScene;
    auto objects = *scenes.Objects;
    std::shared_ptr<const SceneObjectType> floor;
    int32_t catalogue = 0;
    int32_t nextId = 0;
    for (const auto& row : objects) {
      nextId = std::max(nextId, static_cast<int32_t>(row->Id) + 1);
      if (!row->IsFacadePart() || row->PreviousTypeId) continue;
      const auto& facade = row->BuildingInfo->FacadePartInfo;
      if (!facade->IsWall() && !facade->IsFloor()) continue;
      ++catalogue;
      if (!floor && facade->IsFloor()) floor = row;
    }
    if (!floor) return false;
    for (; catalogue < kCatalogueSize; ++catalogue) {
      auto copy = std::make_shared<SceneObjectType>(*floor);
      copy->Id = static_cast<SceneObjectTypeId>(nextId++);
      copy->NextTypeId.reset();
      objects.push_back(copy);
    }
    scenes.Objects = objects;
    scenes.Cache();
    SetStorageSlots(*data, StorageTypeId::Furniture,
                    {SlotRange{SlotTypeId::Furniture, 0, kFurnitureItems}});
    statics->Set(data);
    return true;
  }

  bool _putIn = false;
};

void BM_BuildHudRefresh(benchmark::State& state) {
  BuildHudBed bed;
  if (!bed.Start()) {
    state.SkipWithError("the world has no floor type, campfire or furniture storage");
    bed.Stop();
    return;
  }
  const int32_t catalogue = bed.hud->BuildItems.Count();
  const int32_t furniture = bed.hud->FurnitureItems.Count();
  const int32_t idle = bed.ModelStep();
  bed.ChangePockets();
  const int32_t afterChange = bed.ModelStep();
  if (catalogue != kCatalogueSize || furniture != kFurnitureItems || idle != 0) {
    state.SkipWithError(("the HUD lists " + std::to_string(catalogue) + " catalogue cells and " +
                         std::to_string(furniture) + " furniture cells; an idle frame queued " +
                         std::to_string(idle))
                            .c_str());
    bed.Stop();
    return;
  }
  state.counters["twins_first_change"] = afterChange;
  for (auto _ : state) {
    state.PauseTiming();
    bed.ChangePockets();
    state.ResumeTiming();
    benchmark::DoNotOptimize(bed.ModelStep());
  }
  bed.Stop();
}
BENCHMARK(BM_BuildHudRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
