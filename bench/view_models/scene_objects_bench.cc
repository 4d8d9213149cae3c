// The location's frame over the 2,000-object sector of the scene benchmarks' bed, held by the light
// view-model application's composite model, guard service, queues and game loop: the scene ground
// enabled, and every object view model of its maps enabled as its view would.
//
// BM_SceneObjectsFrame/k: untimed, one normalization step under the edit guard changes the timed
// states of k objects (the resources, buildings and mobs first, in the bed's proportions; beyond
// their number the other objects): a scheduled next state comes due and the object moves on to
// it, or an idle object is scheduled one; each is announced as the state events announce theirs;
// timed, the frame
// that follows (the model events delivered through the keyed route, the refresh pass, the to-view
// dispatch).
// BM_SceneObjectsPlainLoop/k: for the same k objects only, IsSame and then Set(other) and
// Set(model, from) on two snapshot buffers each, in a plain vector; nothing else (the step and its
// frame untimed).
// BM_SceneObjectsPlainLoopQueued/k: the same loop through one snapshot property per object (its
// two buffers and its view twin, as an object view model holds them), so that each changed
// snapshot also pushes its notice to the view queue, and the view queue's dispatch.
//
// Checked once before timing: after one frame each changed object's current snapshot is the same
// as its model object and its previous one is not, and no unchanged object's snapshot reached the
// view. Each benchmark reports the heap allocations of its timed region per iteration.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "base/event_handlers.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_config.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/buffered_property.h"
#include "core/view_models/to_view_queue.h"
#include "game/models/common/sound/sound_service.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/scenes/events/scene_event_steps.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_state.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/normalizer.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/scene_ground/scene_ground_view_model.h"
#include "game/view_models/modules/scene_objects/scene_item_view_model.h"
#include "game/view_models/modules/scene_objects/values/scene_object_clone.h"
#include "model/scene_bench_bed.h"
#include "support/fake_gameplay_model.h"
#include "support/player_world.h"
#include "support/recording_game_notifications.h"
#include "support/recording_sound_service.h"
#include "support/scoped_service.h"
#include "support/view_models/sector_view_model_fixture.h"
#include "views/counting_new.h"

namespace {

using namespace game;

// Whether the i-th object of the bed is a resource, a building or a mob.
bool TimedKind(int i) {
  const int32_t type = bench::SceneBenchType(i);
  return type == 50 || type == 22 || type == 10 || type == 11;
}

class SceneObjectsBed final : public test::SectorViewModelFixture {
 public:
  using GameplayViewModelTestApp::Frame;
  using SectorViewModelFixture::Read;
  void TestBody() override {}

  // Empty when the sector and its view models stand; else what is missing.
  std::string Start(int changed) {
    // The fixture's player first, then the bed's player signed in over it.
    SectorViewModelFixture::SetUp();
    clock->Set(bench::kSceneBenchNow);
    dynamic_cast<test::RecordingNormalizer&>(*core::PullRequired<INormalizer>()).normalizedTo =
        bench::kSceneBenchNow;
    statics->Set(bench::SceneBenchStaticData());
    auto data = test::NewPlayerWorldData();
    bench::FillSceneBenchPlayer(*data, /*gap=*/false);
    // The bed's resources and treasures carry their kinds in the type rows only; the ground sorts
    // objects by their own records, so they get empty ones.
    for (const auto& [id, object] : *data->SceneData->SectorScene->SceneObjects) {
      const auto type = static_cast<int32_t>(object->TypeId);
      if (type == 50) object->ResourceInfo = std::make_shared<ResourceObjectInfo>();
      if (type == 52) object->TreasureInfo = std::make_shared<TreasureObjectInfo>();
    }
    SignIn(data);
    Frame();
    ground = std::make_shared<SceneGroundViewModel>();
    ground->Enable();
    Frame();
    ShowAll();
    Frame();
    for (int i = 0; i < bench::kSceneBenchObjects; ++i) {
      if (TimedKind(i)) _changed.push_back(i + 2);
    }
    for (int i = 0; i < bench::kSceneBenchObjects; ++i) {
      if (!TimedKind(i)) _changed.push_back(i + 2);
    }
    _changed.resize(static_cast<size_t>(changed));
    std::string missing;
    Edit([&](CompositeModel& model) {
      SpSceneWrapper* sector = model.User().Scenes() ? model.User().Scenes()->Sector() : nullptr;
      for (const int32_t id : _changed) {
        auto object = sector ? sector->Object(id) : nullptr;
        if (!object || !object->StateInfo) {
          missing = "object " + std::to_string(id) + " is missing";
          return;
        }
        _objects.push_back(object);
      }
    });
    if (!missing.empty()) return missing;
    _current.resize(_changed.size());
    _previous.resize(_changed.size());
    _toView = core::PullRequired<core::ToViewQueue>().Get();
    for (size_t n = 0; n < _changed.size(); ++n)
      _properties.push_back(std::make_unique<Snapshot>());
    return {};
  }

  void Stop() {
    _properties.clear();
    _toView.reset();
    _pushCounts.clear();
    for (const auto& viewModel : _shown) viewModel->Disable();
    _shown.clear();
    if (ground) ground->Disable();
    Frame();
    ground.reset();
    _objects.clear();
    TearDown();
  }

  // The normalization step: each changed object whose next state is scheduled moves on to it, as
  // a state reset that came due; each of the others is scheduled a next state a millisecond on.
  void Step() {
    ++_step;
    const base::DateTime due = bench::kSceneBenchNow + base::TimeSpan::FromMilliseconds(_step);
    Edit([&](CompositeModel& model) {
      for (const auto& object : _objects) {
        StateObjectInfo& state = *object->StateInfo;
        if (state.NextState) {
          MoveToNextState(*object);
        } else {
          auto next = std::make_shared<NextSceneObjectState>();
          next->State = SceneObjectState::CreateNothing();
          next->FromTime = due;
          state.NextState = std::move(next);
        }
        AnnounceSceneObject(model, object);
      }
    });
  }

  // The plain loop over the changed objects' own buffers, under a guard the caller holds.
  int PlainLoop(const IGameplayModelReadonly& model) {
    int refilled = 0;
    for (size_t n = 0; n < _objects.size(); ++n) {
      const SceneObject& object = *_objects[n];
      if (_current[n].IsSame(model, object)) continue;
      _previous[n].Set(_current[n]);
      _current[n].Set(model, object);
      ++refilled;
    }
    return refilled;
  }

  // The plain loop through the snapshot properties, and the view queue's dispatch; answers the
  // notices dispatched.
  int QueuedLoop(const IGameplayModelReadonly& model) {
    for (size_t n = 0; n < _objects.size(); ++n) _properties[n]->Set(model, _objects[n].get());
    const int queued = _toView->Count();
    _toView->Dispatch();
    return queued;
  }

  // Empty when one step's frame refilled exactly the changed objects' snapshots and pushed only
  // them to the view.
  std::string Check() {
    _pushCounts.clear();
    std::vector<base::EventSubscription<>> counting;
    for (const auto& viewModel : _shown) {
      const auto* object = viewModel->SceneObject.Value();
      if (!object) continue;
      counting.push_back(viewModel->SceneObject.GetViewProperty()->OnChange().SubscribeScoped(
          [this, raw = viewModel.get()] { ++_pushCounts[raw]; }));
    }
    Step();
    Frame();
    const auto guard = Read();
    const IGameplayModelReadonly& model = *guard.Model();
    std::map<const SceneItemViewModel*, int> expected;
    for (const auto& object : _objects) {
      const auto [first, last] = _byId.equal_range(object->Id);
      if (first == last) return "object " + std::to_string(object->Id) + " has no view model";
      for (auto shown = first; shown != last; ++shown) {
        const SceneItemViewModel* viewModel = shown->second;
        const SceneObjectClone* current = viewModel->SceneObject.Value();
        const SceneObjectClone* previous = viewModel->SceneObject.PreviousValue();
        if (!current || !current->IsSame(model, *object)) {
          return "object " + std::to_string(object->Id) + "'s snapshot is not its model's";
        }
        if (!previous || previous->IsSame(model, *object)) {
          return "object " + std::to_string(object->Id) + "'s previous snapshot did not move";
        }
        expected[viewModel] = 1;
      }
    }
    for (const auto& [viewModel, pushes] : _pushCounts) {
      if (pushes != 0 && !expected.contains(viewModel)) {
        return "an unchanged object's snapshot reached the view";
      }
    }
    for (const auto& [viewModel, pushes] : expected) {
      const auto found = _pushCounts.find(viewModel);
      if (found == _pushCounts.end() || found->second != 1) {
        return "a changed object's snapshot reached the view " +
               std::to_string(found == _pushCounts.end() ? 0 : found->second) + " times";
      }
    }
    shownChanged = static_cast<int>(expected.size());
    return {};
  }

  std::shared_ptr<SceneGroundViewModel> ground;
  int shownChanged = 0;  // the view models of the changed objects

 private:
  using Snapshot = core::BufferedProperty<IGameplayModelReadonly, SceneObjectClone, SceneObject>;

  template <class TMap>
  void Show(const TMap& map) {
    for (const auto& [id, viewModel] : map) {
      if (!viewModel->Enabled()) viewModel->Enable();
      _shown.push_back(viewModel);
      _byId.emplace(id, viewModel.get());
    }
  }
  // Enables every object view model of the ground's maps, as their views would.
  void ShowAll() {
    Show(ground->Players);
    Show(ground->Resources);
    Show(ground->Chests);
    Show(ground->Mobs);
    Show(ground->Buildings);
    Show(ground->Furniture);
    Show(ground->Spawners);
    Show(ground->Traps);
    Show(ground->Decorations);
    Show(ground->Portals);
    Show(ground->QuestGivers);
  }
  core::test::ScopedService<IGameNotificationService> _notifications{
      std::make_shared<test::RecordingGameNotifications>()};
  core::test::ScopedService<ISoundService> _sounds{std::make_shared<test::RecordingSoundService>()};
  std::vector<std::shared_ptr<SceneItemViewModel>> _shown;
  std::multimap<int32_t, const SceneItemViewModel*> _byId;
  std::map<const SceneItemViewModel*, int> _pushCounts;
  std::vector<int32_t> _changed;
  std::vector<std::shared_ptr<SceneObject>> _objects;
  std::vector<SceneObjectClone> _current;
  std::vector<SceneObjectClone> _previous;
  std::vector<std::unique_ptr<Snapshot>> _properties;
  std::shared_ptr<core::ToViewQueue> _toView;
  int64_t _step = 0;
};

void ReportAllocations(benchmark::State& state, std::int64_t allocations) {
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] =
      iterations > 0 ? static_cast<double>(allocations) / iterations : 0.0;
}

// Starts the bed and checks one frame; false (the benchmark skipped) when either fails.
bool StartBed(SceneObjectsBed& bed, benchmark::State& state) {
  std::string failure = bed.Start(static_cast<int>(state.range(0)));
  if (failure.empty()) failure = bed.Check();
  if (failure.empty()) {
    state.counters["shown_changed"] = bed.shownChanged;
    return true;
  }
  state.SkipWithError(failure.c_str());
  bed.Stop();
  return false;
}

std::int64_t Allocations() { return bench::CountedAllocations(); }

// The timed region is measured by hand (the untimed steps around it would cost more in pausing
// the timers than a frame with nothing changed). The plain loop runs a fixed number of
// iterations: its timed region is so short that the default minimum time would run the untimed
// steps for minutes.
template <class TTimed>
double TimedSeconds(std::int64_t& allocations, TTimed&& timed) {
  const std::int64_t before = Allocations();
  const auto start = std::chrono::steady_clock::now();
  timed();
  const auto end = std::chrono::steady_clock::now();
  allocations += Allocations() - before;
  return std::chrono::duration<double>(end - start).count();
}

void BM_SceneObjectsFrame(benchmark::State& state) {
  SceneObjectsBed bed;
  if (!StartBed(bed, state)) return;
  std::int64_t allocations = 0;
  // Timed as the client runs: without the tests' guard validation (the whole model hashed when
  // each read guard opens and again when it closes, its holder's call stack recorded), which
  // the check above ran under.
  const bool validationWasOff = core::GuardConfig::DisableValidation.exchange(true);
  for (auto _ : state) {
    bed.Step();
    state.SetIterationTime(TimedSeconds(allocations, [&] { bed.Frame(); }));
  }
  core::GuardConfig::DisableValidation = validationWasOff;
  ReportAllocations(state, allocations);
  bed.Stop();
}
BENCHMARK(BM_SceneObjectsFrame)
    ->Arg(0)
    ->Arg(200)
    ->Arg(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_SceneObjectsPlainLoop(benchmark::State& state) {
  SceneObjectsBed bed;
  if (!StartBed(bed, state)) return;
  {
    const auto guard = SceneObjectsBed::Read();
    bed.PlainLoop(*guard.Model());
  }
  std::int64_t allocations = 0;
  const bool validationWasOff = core::GuardConfig::DisableValidation.exchange(true);
  for (auto _ : state) {
    bed.Step();
    bed.Frame();
    const auto guard = SceneObjectsBed::Read();
    const IGameplayModelReadonly& model = *guard.Model();
    state.SetIterationTime(
        TimedSeconds(allocations, [&] { benchmark::DoNotOptimize(bed.PlainLoop(model)); }));
  }
  core::GuardConfig::DisableValidation = validationWasOff;
  ReportAllocations(state, allocations);
  bed.Stop();
}
BENCHMARK(BM_SceneObjectsPlainLoop)
    ->Arg(0)
    ->Arg(200)
    ->Arg(2000)
    ->UseManualTime()
    ->Iterations(500)
    ->Unit(benchmark::kMicrosecond);

void BM_SceneObjectsPlainLoopQueued(benchmark::State& state) {
  SceneObjectsBed bed;
  if (!StartBed(bed, state)) return;
  {
    const auto guard = SceneObjectsBed::Read();
    bed.QueuedLoop(*guard.Model());
  }
  std::int64_t allocations = 0;
  int64_t notices = 0;
  const bool validationWasOff = core::GuardConfig::DisableValidation.exchange(true);
  for (auto _ : state) {
    bed.Step();
    bed.Frame();
    const auto guard = SceneObjectsBed::Read();
    const IGameplayModelReadonly& model = *guard.Model();
    state.SetIterationTime(TimedSeconds(allocations, [&] { notices += bed.QueuedLoop(model); }));
  }
  core::GuardConfig::DisableValidation = validationWasOff;
  ReportAllocations(state, allocations);
  state.counters["notices_per_frame"] =
      state.iterations() > 0
          ? static_cast<double>(notices) / static_cast<double>(state.iterations())
          : 0.0;
  bed.Stop();
}
BENCHMARK(BM_SceneObjectsPlainLoopQueued)
    ->Arg(0)
    ->Arg(200)
    ->Arg(2000)
    ->UseManualTime()
    ->Iterations(500)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
