#pragma once

// Change notices from view-model members to their view-side twins. A member queues its twin; once
// a frame the main loop dispatches the queue and each twin raises its OnChange, its bindings then
// reading the member's current state. A twin waits at most once: queuing it again moves it to the
// back, so a member changed many times between two frames reaches its views once.
//
// Ownership: entries hold their twins strongly (twins are tiny and survive their members).
// Threads: Enqueue from any thread (the queue's own lock); Dispatch on the main thread only, from
// the main loop, and every twin's Pull runs outside the lock.

#include <cstddef>
#include <functional>
#include <memory>

#include "base/task.h"
#include "core/app/service.h"
#include "core/models/collections/distinct_queue.h"
#include "core/view_models/queue_roles.h"

namespace core {

class ToViewQueue : public Service {
 public:
  // Queues the twin, moving it to the back when it already waits. A missing twin is
  // ArgumentNullException "fromVm", nothing queued.
  void Enqueue(std::shared_ptr<IFromViewModel> fromVm);

  // Delivers everything queued, entries queued meanwhile included. A failing twin is logged
  // "Error in properties queue" and the pass goes on; a failure of the queue itself is logged
  // "Dispatch" and what remains waits for the next frame.
  void Dispatch() noexcept;

  int32_t Count() const { return _items.Count(); }

 protected:
  // Pending notices are dropped.
  base::Task OnUninitialize() override;

 private:
  struct EventItem {
    std::shared_ptr<IFromViewModel> _fromVm;
  };
  struct EventItemComparer {
    std::size_t operator()(const EventItem& item) const noexcept {
      return std::hash<const void*>{}(item._fromVm.get());
    }
    bool operator()(const EventItem& a, const EventItem& b) const noexcept {
      return a._fromVm == b._fromVm;
    }
  };

  DistinctQueue<EventItem, EventItemComparer, EventItemComparer> _items;
};

}  // namespace core
