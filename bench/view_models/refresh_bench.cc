// The cost of refreshing view models: one refresh pass over 500 dirty refreshable view models,
// each setting four properties, with the to-view dispatch that follows, and the single costs it
// is made of. The queues, the guarded test model and its guard service are the real ones,
// registered for the process as the application registers them; the thread is the main thread.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/models/events/event_queue.h"
#include "core/view_models/refreshable_view_model.h"
#include "core/view_models/refreshable_view_model_queue.h"
#include "core/view_models/string_property.h"
#include "core/view_models/to_view_model_queue.h"
#include "core/view_models/to_view_queue.h"
#include "core/view_models/typed_properties.h"
#include "support/fake_main_thread.h"
#include "support/scoped_service.h"
#include "support/test_model.h"
#include "view_models/row_view_model.h"

namespace {

using core::GuardRef;
using core::test::ITestModel;
using core::test::ITestModelReadonly;
using core::test::TestModel;
using core::test::TestModelService;
using EventQueue = core::EventQueue<TestModel, ITestModel, ITestModelReadonly>;
using RefreshQueue = core::RefreshableViewModelQueue<TestModel, ITestModel, ITestModelReadonly>;

constexpr int kViewModels = 500;

using bench::RowViewModel;

// The services of one application start, registered for the benchmark's scope.
struct Frame {
  Frame() {
    modelService->Initialize();
    eventQueue->Initialize();
  }
  ~Frame() {
    views.clear();
    modelService->Uninitialize();
  }

  std::shared_ptr<core::test::FakeMainThread> mainThread =
      std::make_shared<core::test::FakeMainThread>();
  std::shared_ptr<TestModelService> modelService = std::make_shared<TestModelService>();
  std::shared_ptr<EventQueue> eventQueue = std::make_shared<EventQueue>(modelService);
  std::shared_ptr<RefreshQueue> refreshQueue =
      std::make_shared<RefreshQueue>(mainThread, modelService);
  std::shared_ptr<core::ToViewQueue> toViewQueue = std::make_shared<core::ToViewQueue>();
  std::shared_ptr<core::ToViewModelQueue> toViewModelQueue =
      std::make_shared<core::ToViewModelQueue>();
  core::test::ScopedService<core::IEventQueue<ITestModelReadonly>> events{eventQueue};
  core::test::ScopedService<core::IRefreshableViewModelQueue<ITestModelReadonly>> refreshes{
      refreshQueue};
  core::test::ScopedService<core::ToViewQueue> toView{toViewQueue};
  core::test::ScopedService<core::ToViewModelQueue> toViewModel{toViewModelQueue};
  std::vector<std::shared_ptr<RowViewModel>> views;

  void SetModelValue(int value) {
    auto guard = static_cast<core::IGuardService<TestModel>&>(*modelService).Edit();
    guard.Model()->SetValue(value);
  }

  void AddViews() {
    for (int32_t i = 0; i < kViewModels; ++i) {
      auto view = std::make_shared<RowViewModel>(i);
      view->Enable();
      views.push_back(view);
    }
    refreshQueue->TryRefresh();
    toViewQueue->Dispatch();
  }

  // Whether every row shows `value` plus its index, in the view model and in its view twin.
  bool ShowsValue(int value) const {
    for (int32_t i = 0; i < kViewModels; ++i) {
      const auto& view = *views[static_cast<size_t>(i)];
      if (view.Count.Value() != value + i || view.Count.GetViewProperty()->Value() != value + i) {
        return false;
      }
    }
    return true;
  }
};

// One pass over 500 dirty view models, then the to-view dispatch of the changed properties.
// Marking them dirty is outside the timed region.
void BM_RefreshPass500(benchmark::State& state) {
  Frame frame;
  frame.AddViews();
  int value = 1;
  frame.SetModelValue(value);
  for (const auto& view : frame.views) view->MarkAsDirty();
  frame.refreshQueue->TryRefresh();
  frame.toViewQueue->Dispatch();
  if (!frame.ShowsValue(value)) {
    state.SkipWithError("a pass left a view model or its view behind");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    frame.SetModelValue(++value);
    for (const auto& view : frame.views) view->MarkAsDirty();
    state.ResumeTiming();
    frame.refreshQueue->TryRefresh();
    frame.toViewQueue->Dispatch();
  }
  state.counters["per_view_model"] = benchmark::Counter(
      static_cast<double>(kViewModels),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RefreshPass500)->Unit(benchmark::kMicrosecond);

// Marking 500 view models dirty (what the pass above leaves out).
void BM_MarkAsDirty500(benchmark::State& state) {
  Frame frame;
  frame.AddViews();
  frame.SetModelValue(1);
  for (const auto& view : frame.views) view->MarkAsDirty();
  frame.refreshQueue->TryRefresh();
  frame.toViewQueue->Dispatch();
  if (!frame.ShowsValue(1)) {
    state.SkipWithError("a view model marked dirty was not refreshed");
    return;
  }
  for (auto _ : state) {
    for (const auto& view : frame.views) view->MarkAsDirty();
    state.PauseTiming();
    frame.refreshQueue->TryRefresh();
    frame.toViewQueue->Dispatch();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MarkAsDirty500)->Unit(benchmark::kMicrosecond);

// A changing Property::Set with its queueing, the twin waiting already (as within a frame).
void BM_PropertySet(benchmark::State& state) {
  Frame frame;
  core::IntProperty property;
  int32_t value = 0;
  if (!property.Set(++value) || property.Value() != value) {
    state.SkipWithError("a changing Set did not change the value");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(property.Set(++value));
}
BENCHMARK(BM_PropertySet);

// A changing Set and the notice delivered to one subscribed view.
void BM_PropertySetAndDispatch(benchmark::State& state) {
  Frame frame;
  core::IntProperty property;
  int32_t seen = 0;
  property.GetViewProperty()->OnChange().Subscribe(
      [&] { seen = property.GetViewProperty()->Value(); });
  int32_t value = 0;
  property.Set(++value);
  frame.toViewQueue->Dispatch();
  if (seen != value) {
    state.SkipWithError("the view did not see the value");
    return;
  }
  for (auto _ : state) {
    property.Set(++value);
    frame.toViewQueue->Dispatch();
  }
  benchmark::DoNotOptimize(seen);
}
BENCHMARK(BM_PropertySetAndDispatch);

}  // namespace

BENCHMARK_MAIN();
