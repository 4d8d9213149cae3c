// One frame of the game loop over the small test model: the main-thread dispatch and 1,000
// distinct queued model events delivered under a read guard taken without waiting; then the same
// frame with 500 refreshable view models that the events mark dirty, refreshed and pushed to the
// views in that frame.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/app/app.h"
#include "core/models/events/event.h"
#include "core/models/threads/main_thread.h"
#include "core/models/threads/main_thread_events.h"
#include "core/view_models/refreshable_view_model.h"
#include "core/view_models/refreshable_view_model_queue.h"
#include "core/view_models/string_property.h"
#include "core/view_models/to_view_model_queue.h"
#include "core/view_models/to_view_queue.h"
#include "core/view_models/typed_properties.h"
#include "game/apps/game_loop.h"
#include "support/app_fixture.h"
#include "support/recording_app_backend.h"
#include "support/recording_app_error_policy.h"
#include "support/test_model.h"
#include "view_models/row_view_model.h"

namespace {

using core::test::ITestModel;
using core::test::ITestModelReadonly;
using core::test::TestModel;
using core::test::TestModelService;
using TestEventQueue = core::EventQueue<TestModel, ITestModel, ITestModelReadonly>;
using TestRefreshQueue = core::RefreshableViewModelQueue<TestModel, ITestModel, ITestModelReadonly>;

constexpr int kEvents = 1000;
constexpr int32_t kViewModels = 500;

using bench::RowViewModel;

// The application of one start with the loop's services registered as the game registers them.
class LoopApp {
 public:
  LoopApp() : _app(_backend, std::make_shared<core::test::RecordingAppErrorPolicy>()) {
    _app.registrations.push_back([this](core::App& a) {
      a.Register(_mainThread).AsInterface<core::IMainThread>();
      _mainThread->AddEvents(_events);
      a.Register(_events).AsInterface<core::IMainThreadEvents>();
      a.Register(service);
      a.Register(_queue)
          .AsInterface<core::IEventQueue<TestModel>>()
          .AsInterface<core::IEventQueue<ITestModel>>()
          .AsInterface<core::IEventQueue<ITestModelReadonly>>();
      a.Register(_refreshQueue)
          .AsInterface<core::IRefreshableViewModelQueue<TestModel>>()
          .AsInterface<core::IRefreshableViewModelQueue<ITestModel>>()
          .AsInterface<core::IRefreshableViewModelQueue<ITestModelReadonly>>();
      a.Register(_toView);
      a.Register(_toViewModel);
      a.Register(loop);
    });
    _app.Initialize();
    core::WaitUntil(_app, core::AppUpdateState::Loop);
  }
  ~LoopApp() {
    _app.Uninitialize();
    core::WaitUntil(_app, core::AppUpdateState::Uninitialized);
  }
  LoopApp(const LoopApp&) = delete;
  LoopApp& operator=(const LoopApp&) = delete;

  void SetModelValue(int value) {
    auto guard = static_cast<core::IGuardService<TestModel>&>(*service).Edit();
    guard.Model()->SetValue(value);
  }

 private:
  core::test::RecordingAppBackend _backend;
  core::test::TestApp _app;
  std::shared_ptr<core::MainThread> _mainThread = std::make_shared<core::MainThread>();
  std::shared_ptr<core::MainThreadEvents> _events =
      std::make_shared<core::MainThreadEvents>(_mainThread);

 public:
  std::shared_ptr<TestModelService> service = std::make_shared<TestModelService>();

 private:
  std::shared_ptr<TestEventQueue> _queue = std::make_shared<TestEventQueue>(service);
  std::shared_ptr<TestRefreshQueue> _refreshQueue =
      std::make_shared<TestRefreshQueue>(_mainThread, service);
  std::shared_ptr<core::ToViewQueue> _toView = std::make_shared<core::ToViewQueue>();
  std::shared_ptr<core::ToViewModelQueue> _toViewModel = std::make_shared<core::ToViewModelQueue>();

 public:
  std::shared_ptr<game::BasicGameLoop<TestModel>> loop =
      std::make_shared<game::BasicGameLoop<TestModel>>(_mainThread, _queue, _refreshQueue, _toView,
                                                       _toViewModel);
};

void BM_GameLoopFrame(benchmark::State& state) {
  LoopApp app;
  core::Event<TestModel, int> changed("TestModel.OnValue");
  int64_t delivered = 0;
  changed.Subscribe([&delivered](const core::GuardRef<TestModel>& model,
                                 const int& value) { delivered += model.Model()->Value() + value; },
                    "View");
  for (int i = 0; i < kEvents; ++i) changed.Enqueue(i);
  app.loop->Loop(1.0f / 30);
  if (delivered != int64_t{kEvents} * (kEvents - 1) / 2) {
    state.SkipWithError("the frame did not deliver every event once");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < kEvents; ++i) changed.Enqueue(i);  // distinct: none coalesced
    state.ResumeTiming();
    app.loop->Loop(1.0f / 30);
  }
  benchmark::DoNotOptimize(delivered);
}
BENCHMARK(BM_GameLoopFrame)->Unit(benchmark::kMicrosecond);

// The frame of the goal: 999 distinct item events with one handler each and the model's change
// event, which marks the 500 view models dirty; they refresh in the same frame (four changed
// properties each) and their values go to the views.
void BM_GameLoopFrameWithRefreshes(benchmark::State& state) {
  LoopApp app;
  std::vector<std::shared_ptr<RowViewModel>> views;
  views.reserve(kViewModels);
  for (int32_t i = 0; i < kViewModels; ++i) {
    auto view = std::make_shared<RowViewModel>(i);
    view->Enable();
    views.push_back(std::move(view));
  }
  app.loop->Loop(1.0f / 30);  // the first refreshes and their pushes
  core::Event<ITestModelReadonly, int>* item = nullptr;
  core::Event<ITestModelReadonly>* changed = nullptr;
  {
    auto guard = static_cast<core::IGuardService<TestModel>&>(*app.service).Edit();
    item = &guard.Model()->OnItem;
    changed = &guard.Model()->OnChanged;
  }
  int64_t delivered = 0;
  item->Subscribe([&delivered](const core::GuardRef<ITestModelReadonly>& model,
                               const int& value) { delivered += model.Model()->Value() + value; },
                  "View");
  int value = 0;
  auto frame = [&] {
    app.SetModelValue(++value);
    for (int i = 0; i < kEvents - 1; ++i) item->Enqueue(i);
    changed->Enqueue();
  };
  // Every row shows the frame's value, in the view model and in its view.
  auto refreshed = [&] {
    for (int32_t i = 0; i < kViewModels; ++i) {
      const auto& view = *views[static_cast<std::size_t>(i)];
      if (view.Count.Value() != value + i || view.Count.GetViewProperty()->Value() != value + i) {
        return false;
      }
    }
    return true;
  };
  frame();
  app.loop->Loop(1.0f / 30);
  const int64_t items = kEvents - 1;
  if (delivered != items * value + items * (items - 1) / 2 || !refreshed()) {
    state.SkipWithError("the frame did not deliver its events or refresh every view model");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    frame();
    state.ResumeTiming();
    app.loop->Loop(1.0f / 30);
  }
  benchmark::DoNotOptimize(delivered);
  if (!refreshed()) state.SkipWithError("a view model was not refreshed in its frame");
  state.counters["view_models"] = kViewModels;
}
BENCHMARK(BM_GameLoopFrameWithRefreshes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
