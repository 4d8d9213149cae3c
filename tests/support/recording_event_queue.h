#pragma once

// A model event queue over the model view TModel that records every event in order, repeats
// included (the real queue merges them), and delivers them when the test says so. Any thread.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/models/events/event_queue_interfaces.h"
#include "core/models/guards/guard.h"

namespace core::test {

template <class TModel>
class RecordingEventQueue : public IEventQueue<TModel> {
 public:
  // The recorded events as the queue names them: "MapWrapper.OnChanged(IGameplayModel, int)".
  std::vector<std::string> Recorded() const {
    std::vector<std::string> names;
    std::lock_guard lock(_mutex);
    for (const auto& item : _items) names.push_back(item->ToString());
    return names;
  }

  // The recorded events from the `from`th on, named so, in the order the application's queue
  // delivers them: an event raised again (with an equal argument) only at its latest raising.
  std::vector<std::string> Delivered(size_t from = 0) const {
    std::vector<std::string> names;
    std::lock_guard lock(_mutex);
    for (size_t i = from; i < _items.size(); ++i) {
      const auto later = _items.begin() + static_cast<std::ptrdiff_t>(i) + 1;
      if (std::none_of(later, _items.end(),
                       [&](const auto& item) { return item->Equals(*_items[i]); })) {
        names.push_back(_items[i]->ToString());
      }
    }
    return names;
  }

  // Calls the handlers of every recorded event, in order, with `model` (no guard by default), and
  // forgets the events.
  void Deliver(const GuardRef<TModel>& model = {}) {
    Items items;
    {
      std::lock_guard lock(_mutex);
      items.swap(_items);
    }
    for (const auto& item : items) item->Dispatch(model);
  }

 protected:
  void EnqueueItem(detail::EventRaising<TModel>& raising) override {
    auto item = raising.Keep();
    std::lock_guard lock(_mutex);
    _items.push_back(std::move(item));
  }

 private:
  using Items = std::vector<std::unique_ptr<const detail::EventQueueItem<TModel>>>;

  mutable std::mutex _mutex;
  Items _items;
};

}  // namespace core::test
