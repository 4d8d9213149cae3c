#pragma once

// A fixture for view models tested headless: the application with the test thread as main
// thread, the real view queues, the small guarded test model with its event queue and refresh
// queue, a frame pump in the main loop's order and view-side stand-ins that bind to members as
// bindings do.

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "base/event_handlers.h"
#include "core/models/events/event_queue.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/property.h"
#include "core/view_models/refreshable_view_model_queue.h"
#include "core/view_models/to_view_model_queue.h"
#include "core/view_models/to_view_queue.h"
#include "support/log_capture.h"
#include "support/main_thread_fixture.h"
#include "support/test_model.h"
#include "support/view_models/property_watch.h"

namespace core::test {

// A worker thread holding the model's edit guard until the scope ends.
class ModelHold {
 public:
  explicit ModelHold(IGuardService<TestModel>& guards) {
    std::promise<void> held;
    auto heldFuture = held.get_future();
    _worker = std::thread([&guards, &held, release = _release.get_future()]() mutable {
      Guard<TestModel> guard = guards.Edit();
      held.set_value();
      release.wait();
    });
    heldFuture.wait();
  }
  ~ModelHold() {
    _release.set_value();
    _worker.join();
  }
  ModelHold(const ModelHold&) = delete;
  ModelHold& operator=(const ModelHold&) = delete;

 private:
  std::promise<void> _release;
  std::thread _worker;
};

class ViewModelTestApp : public MainThreadFixture {
 protected:
  using TestEventQueue = EventQueue<TestModel, ITestModel, ITestModelReadonly>;
  using TestRefreshQueue = RefreshableViewModelQueue<TestModel, ITestModel, ITestModelReadonly>;

  ViewModelTestApp() {
    Add<TestModelService, IGuardService<TestModel>, IGuardService<ITestModel>,
        IGuardService<ITestModelReadonly>>(modelService);
    Add<TestEventQueue, IEventQueue<TestModel>, IEventQueue<ITestModel>,
        IEventQueue<ITestModelReadonly>>(eventQueue);
    Add<TestRefreshQueue, IRefreshableViewModelQueue<TestModel>,
        IRefreshableViewModelQueue<ITestModel>, IRefreshableViewModelQueue<ITestModelReadonly>>(
        refreshQueue);
    Add<ToViewQueue>(toViewQueue);
    Add<ToViewModelQueue>(toViewModelQueue);
  }

  void SetUp() override { StartApp(); }

  // One frame in the main loop's order: main-thread actions; the model events and, only when
  // they could be dispatched, the refreshes; the notices to the views; the views' inputs to the
  // view models.
  void Frame() {
    ++frame;
    PumpMainThread();
    if (eventQueue->TryDispatch()) refreshQueue->TryRefresh();
    toViewQueue->Dispatch();
    toViewModelQueue->Dispatch();
  }

  // Runs `edit` under the model's edit guard on the test thread (events raised there wait for
  // the next frame).
  void Edit(const std::function<void(TestModel&)>& edit) {
    Guard<TestModel> guard = Guards().Edit();
    edit(*guard.Model());
  }

  // The edit guard held by a worker thread until the returned scope ends.
  std::unique_ptr<ModelHold> HoldModelOnWorker() { return std::make_unique<ModelHold>(Guards()); }

  IGuardService<TestModel>& Guards() { return *modelService; }

  // Binds like a view: subscribes to the property's twin; the views read at each notice.
  template <class T>
  std::unique_ptr<PropertyWatch<T>> Watch(const IProperty<T>& property) {
    return std::make_unique<PropertyWatch<T>>(property.GetViewProperty(), frame);
  }

  // Sets `to` on a property holding `from`: whether Set answered true and whether a notice
  // reached the views at the next frame.
  template <class TProperty, class T>
  std::pair<bool, bool> SetOnce(T from, T to) {
    TProperty property{from};
    auto watch = Watch(property);
    bool changed = property.Set(to);
    Frame();
    return {changed, !watch->seen.empty()};
  }

  std::shared_ptr<TestModelService> modelService = std::make_shared<TestModelService>();
  std::shared_ptr<TestEventQueue> eventQueue = std::make_shared<TestEventQueue>(modelService);
  std::shared_ptr<TestRefreshQueue> refreshQueue =
      std::make_shared<TestRefreshQueue>(mainThread, modelService);
  std::shared_ptr<ToViewQueue> toViewQueue = std::make_shared<ToViewQueue>();
  std::shared_ptr<ToViewModelQueue> toViewModelQueue = std::make_shared<ToViewModelQueue>();
  test_support::LogCapture logs;
  int32_t frame = 0;  // of the last Frame()
};

}  // namespace core::test
