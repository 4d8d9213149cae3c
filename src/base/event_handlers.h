#pragma once

// Handler lists that are replaced as a whole by compare-and-swap on every change, and a
// plain multicast event over them. Dispatch iterates a snapshot: a handler added while an event
// is raised is not called by that raise, one removed meanwhile still is.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "base/atomic_shared_ptr.h"

namespace base {

// Identifies one subscription; unsubscribing goes by this token (callbacks have no equality).
using HandlerId = uint64_t;

// A new process-wide unique handler id; never 0.
inline HandlerId NextHandlerId() noexcept {
  static constinit std::atomic<HandlerId> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// An immutable list of handlers of type H, replaced as a whole on every change. The empty list is
// held as nullptr.
template <class H>
class EventHandlerCollection {
 public:
  using Snapshot = std::shared_ptr<const std::vector<H>>;

  constexpr EventHandlerCollection() noexcept = default;
  EventHandlerCollection(const EventHandlerCollection&) = delete;
  EventHandlerCollection& operator=(const EventHandlerCollection&) = delete;

  void Add(H handler) {
    Snapshot current = _handlers.load();
    for (;;) {
      auto next =
          current ? std::make_shared<std::vector<H>>(*current) : std::make_shared<std::vector<H>>();
      next->push_back(handler);
      if (_handlers.compare_exchange(current, std::move(next))) return;
    }
  }

  // Removes the first handler for which pred is true; false when none matched.
  template <class Pred>
  bool Remove(Pred pred) {
    Snapshot current = _handlers.load();
    for (;;) {
      if (!current) return false;
      auto found = std::find_if(current->begin(), current->end(), pred);
      if (found == current->end()) return false;
      Snapshot desired;
      if (current->size() > 1) {
        auto next = std::make_shared<std::vector<H>>();
        next->reserve(current->size() - 1);
        next->insert(next->end(), current->begin(), found);
        next->insert(next->end(), std::next(found), current->end());
        desired = std::move(next);
      }
      if (_handlers.compare_exchange(current, std::move(desired))) return true;
    }
  }

  void Clear() noexcept { _handlers.store(nullptr); }

  // The list a dispatch iterates; nullptr when there are no handlers.
  Snapshot Get() const noexcept { return _handlers.load(); }
  bool IsEmpty() const noexcept { return Get() == nullptr; }

 private:
  AtomicSharedPtr<const std::vector<H>> _handlers;
};

// A plain event: handlers run in subscription order on the raising thread. An exception thrown by
// a handler propagates to the raiser and the remaining handlers are not called.
template <class... Args>
class MulticastEvent {
 public:
  using Handler = std::function<void(Args...)>;

  constexpr MulticastEvent() noexcept = default;

  HandlerId Subscribe(Handler handler) {
    HandlerId id = NextHandlerId();
    _handlers.Add(Entry{id, std::move(handler)});
    return id;
  }

  // False when the token is not (or no longer) subscribed.
  bool Unsubscribe(HandlerId id) {
    return _handlers.Remove([id](const Entry& e) { return e.id == id; });
  }

  void Clear() noexcept { _handlers.Clear(); }
  bool IsEmpty() const noexcept { return _handlers.IsEmpty(); }

  void Raise(Args... args) const {
    auto snapshot = _handlers.Get();
    if (!snapshot) return;
    for (const Entry& e : *snapshot) e.action(args...);
  }

 private:
  struct Entry {
    HandlerId id;
    Handler action;
  };
  EventHandlerCollection<Entry> _handlers;
};

}  // namespace base
