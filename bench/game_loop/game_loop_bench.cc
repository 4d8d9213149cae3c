// One frame of the game loop over the small test model: the main-thread dispatch and 1,000
// distinct queued model events delivered under a read guard taken without waiting.

#include <benchmark/benchmark.h>

#include <memory>

#include "core/app/app.h"
#include "core/models/events/event.h"
#include "core/models/threads/main_thread.h"
#include "core/models/threads/main_thread_events.h"
#include "core/view_models/refreshable_view_model_queue.h"
#include "core/view_models/to_view_model_queue.h"
#include "core/view_models/to_view_queue.h"
#include "game/apps/game_loop.h"
#include "support/app_fixture.h"
#include "support/recording_app_backend.h"
#include "support/recording_app_error_policy.h"
#include "support/test_model.h"

namespace {

using core::test::ITestModel;
using core::test::ITestModelReadonly;
using core::test::TestModel;
using core::test::TestModelService;
using TestEventQueue = core::EventQueue<TestModel, ITestModel, ITestModelReadonly>;
using TestRefreshQueue = core::RefreshableViewModelQueue<TestModel, ITestModel, ITestModelReadonly>;

void BM_GameLoopFrame(benchmark::State& state) {
  core::test::RecordingAppBackend backend;
  core::test::TestApp app(backend, std::make_shared<core::test::RecordingAppErrorPolicy>());
  auto mainThread = std::make_shared<core::MainThread>();
  auto events = std::make_shared<core::MainThreadEvents>(mainThread);
  auto service = std::make_shared<TestModelService>();
  auto queue = std::make_shared<TestEventQueue>(service);
  auto refreshQueue = std::make_shared<TestRefreshQueue>(mainThread, service);
  auto toView = std::make_shared<core::ToViewQueue>();
  auto toViewModel = std::make_shared<core::ToViewModelQueue>();
  auto loop = std::make_shared<game::BasicGameLoop<TestModel>>(mainThread, queue, refreshQueue,
                                                               toView, toViewModel);
  app.registrations.push_back([&](core::App& a) {
    a.Register(mainThread).AsInterface<core::IMainThread>();
    mainThread->AddEvents(events);
    a.Register(events).AsInterface<core::IMainThreadEvents>();
    a.Register(service);
    a.Register(queue)
        .AsInterface<core::IEventQueue<TestModel>>()
        .AsInterface<core::IEventQueue<ITestModel>>()
        .AsInterface<core::IEventQueue<ITestModelReadonly>>();
    a.Register(refreshQueue)
        .AsInterface<core::IRefreshableViewModelQueue<TestModel>>()
        .AsInterface<core::IRefreshableViewModelQueue<ITestModel>>()
        .AsInterface<core::IRefreshableViewModelQueue<ITestModelReadonly>>();
    a.Register(toView);
    a.Register(toViewModel);
    a.Register(loop);
  });
  app.Initialize();
  core::WaitUntil(app, core::AppUpdateState::Loop);
  {
    core::Event<TestModel, int> changed("TestModel.OnValue");
    int64_t delivered = 0;
    changed.Subscribe(
        [&delivered](const core::GuardRef<TestModel>& model, const int& value) {
          delivered += model.Model()->Value() + value;
        },
        "View");
    for (auto _ : state) {
      state.PauseTiming();
      for (int i = 0; i < 1000; ++i) changed.Enqueue(i);  // distinct: none coalesced
      state.ResumeTiming();
      loop->Loop(1.0f / 30);
    }
    benchmark::DoNotOptimize(delivered);
  }
  app.Uninitialize();
  core::WaitUntil(app, core::AppUpdateState::Uninitialized);
}
BENCHMARK(BM_GameLoopFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
