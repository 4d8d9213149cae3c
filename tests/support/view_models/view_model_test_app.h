#pragma once

// A fixture for view models tested headless: the application with the test thread as main
// thread and the real view queues, a frame pump in the main loop's order and view-side stand-ins
// that bind to members as bindings do.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "base/event_handlers.h"
#include "core/view_models/property.h"
#include "core/view_models/to_view_model_queue.h"
#include "core/view_models/to_view_queue.h"
#include "support/log_capture.h"
#include "support/main_thread_fixture.h"

namespace core::test {

// What a view bound to a property read at each notice: {frame, value}.
template <class T>
class PropertyWatch {
 public:
  struct Seen {
    int32_t frame;
    T value;
    friend bool operator==(const Seen&, const Seen&) = default;
  };

  PropertyWatch(std::shared_ptr<ViewProperty<T>> twin, const int32_t& frame)
      : _twin(std::move(twin)) {
    _token = _twin->OnChange().Subscribe([this, &frame] {
      seen.push_back({frame, _twin->Value()});
    });
  }
  ~PropertyWatch() { _twin->OnChange().Unsubscribe(_token); }
  PropertyWatch(const PropertyWatch&) = delete;
  PropertyWatch& operator=(const PropertyWatch&) = delete;

  std::vector<T> Values() const {
    std::vector<T> values;
    for (const Seen& s : seen) values.push_back(s.value);
    return values;
  }

  std::vector<Seen> seen;

 private:
  std::shared_ptr<ViewProperty<T>> _twin;
  base::HandlerId _token = 0;
};

class ViewModelTestApp : public MainThreadFixture {
 protected:
  ViewModelTestApp() {
    Add<ToViewQueue>(toViewQueue);
    Add<ToViewModelQueue>(toViewModelQueue);
  }

  void SetUp() override { StartApp(); }

  // One frame in the main loop's order: main-thread actions, then the notices to the views, then
  // the views' inputs to the view models.
  void Frame() {
    ++frame;
    PumpMainThread();
    toViewQueue->Dispatch();
    toViewModelQueue->Dispatch();
  }

  // Binds like a view: subscribes to the property's twin; the views read at each notice.
  template <class T>
  std::unique_ptr<PropertyWatch<T>> Watch(const IProperty<T>& property) {
    return std::make_unique<PropertyWatch<T>>(property.GetViewProperty(), frame);
  }

  std::shared_ptr<ToViewQueue> toViewQueue = std::make_shared<ToViewQueue>();
  std::shared_ptr<ToViewModelQueue> toViewModelQueue = std::make_shared<ToViewModelQueue>();
  test_support::LogCapture logs;
  int32_t frame = 0;  // of the last Frame()
};

}  // namespace core::test
