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
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "core/models/events/event_queue.h"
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
#include "game/view_models/modules/crafting/navigation/workbench_form_navigation.h"
#include "game/view_models/modules/crafting/workbench_form_craft_form_view_model.h"
#include "support/recording_firebase_service.h"
#include "support/recording_user_id_services.h"
#include "support/view_models/player_items_fixture.h"

namespace {

using namespace game;

constexpr auto kCarpentersBench = static_cast<SceneObjectTypeId>(50001);

// The tests' signed-in new player (the light view-model application over the stand-in's world)
// run by a benchmark: its frame's model step is taken apart to count the twins it queues.
class FormBenchBed : public test::PlayerItemsFixture {
 public:
  void TestBody() override {}

  // The frame's model step (main-thread actions, model events, the refresh pass, the view
  // queues); returns how many twins it queued for the views.
  int32_t ModelStep() {
    mainThread->Dispatch();
    if (eventQueue->TryDispatch()) refreshQueue->TryRefresh();
    const int32_t queued = toViewQueue->Count();
    toViewQueue->Dispatch();
    toViewModelQueue->Dispatch();
    return queued;
  }

 protected:
  void Host() override {}

 private:
  Slot<plugins::IAdsService> _adsSlot{std::make_shared<test_support::RecordingAdsService>()};
  Slot<core::IFirebaseService> _firebaseSlot{
      std::make_shared<test_support::RecordingFirebaseService>()};
};

// The signed-in new player with a running order of recipe 1 on the sector's bench and its
// workbench form open at the craft tab.
class WorkbenchTickBed final : public FormBenchBed {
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
    if (benchId == 0) return false;
    navigation =
        std::make_shared<WorkbenchFormNavigation>(benchId, place, WorkbenchTabs::BenchCraft);
    navigation->Open();
    Frame();
    form = std::make_shared<WorkbenchFormCraftFormViewModel>();
    form->SetNavigation(navigation);
    form->Enable();
    for (int i = 0; i < 4; ++i) Frame();
    return form->BenchCrafting->Bench->CraftInProgress.Value();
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

 protected:
  void Host() override {
    auto guard = Read();
    for (const auto& [id, object] : *guard.Model()->User().Scenes()->Current()->Objects()) {
      if (object && object->TypeId == kCarpentersBench) benchId = id;
      if (object && object->IsPlayer() && object->Place) *place = *object->Place;
    }
  }

 private:
  int32_t benchId = 0;
  std::shared_ptr<SceneObjectPlace> place = std::make_shared<SceneObjectPlace>();
  std::shared_ptr<WorkbenchFormNavigation> navigation;
  std::shared_ptr<WorkbenchFormCraftFormViewModel> form;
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
    auto& inventory = *data->Inventory;
    auto storages = inventory.Storages;
    for (auto& type : storages) {
      if (type->Id != StorageTypeId::Furniture) continue;
      type = std::make_shared<InventoryStorageType>(*type);
      type->Slots = {SlotRange{SlotTypeId::Furniture, 0, kFurnitureItems}};
    }
    inventory.Storages = storages;
    inventory.Cache();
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
