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

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/date_time.h"
#include "core/models/events/event_queue.h"
#include "core/view_models/refreshable_view_model_queue.h"
#include "core/view_models/to_view_model_queue.h"
#include "core/view_models/to_view_queue.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/crafting/navigation/workbench_form_navigation.h"
#include "game/view_models/modules/crafting/workbench_form_craft_form_view_model.h"
#include "support/recording_firebase_service.h"
#include "support/recording_user_id_services.h"
#include "support/view_models/player_items_fixture.h"

namespace {

using namespace game;

constexpr auto kCarpentersBench = static_cast<SceneObjectTypeId>(50001);

// The signed-in new player with a running order of recipe 1 on the sector's bench and its
// workbench form open at the craft tab.
class WorkbenchTickBed final : public test::PlayerItemsFixture {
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

  void TestBody() override {}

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

  // The frame's model step; returns how many twins it queued for the views.
  int32_t ModelStep() {
    mainThread->Dispatch();
    if (eventQueue->TryDispatch()) refreshQueue->TryRefresh();
    const int32_t queued = toViewQueue->Count();
    toViewQueue->Dispatch();
    toViewModelQueue->Dispatch();
    return queued;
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
  Slot<plugins::IAdsService> _adsSlot{std::make_shared<test_support::RecordingAdsService>()};
  Slot<core::IFirebaseService> _firebaseSlot{
      std::make_shared<test_support::RecordingFirebaseService>()};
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

}  // namespace
