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
class EventSubscription;

template <class... Args>
class MulticastEvent {
 public:
  using Handler = std::function<void(Args...)>;
  using Subscription = EventSubscription<Args...>;

  constexpr MulticastEvent() noexcept = default;

  HandlerId Subscribe(Handler handler) {
    HandlerId id = NextHandlerId();
    _handlers.Add(Entry{id, std::move(handler)});
    return id;
  }

  // Subscribes for as long as the returned subscription lives.
  [[nodiscard]] Subscription SubscribeScoped(Handler handler);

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

// One subscription to a MulticastEvent, ended when it is reset, assigned over or destroyed.
// Move-only; an empty one (default or moved from) ends nothing.
//
// Lifetime: the event must outlive the subscription (it holds the event by pointer). Declare the
// subscription after whatever keeps the event alive, so that it is destroyed first.
// Threads: Subscribe and Unsubscribe are thread-safe, so a subscription may be reset or destroyed
// on any thread, but one subscription object is not for concurrent use. A raise already under way
// on another thread iterates its snapshot and may still call the handler after the reset returns:
// a handler that reaches an object that may be gone holds it weakly.
// Unsubscribing copies the handler list; out of memory there terminates (the reset is noexcept).
template <class... Args>
class [[nodiscard]] EventSubscription {
 public:
  EventSubscription() noexcept = default;
  EventSubscription(MulticastEvent<Args...>& event,
                    typename MulticastEvent<Args...>::Handler handler)
      : _event(&event), _id(event.Subscribe(std::move(handler))) {}
  EventSubscription(const EventSubscription&) = delete;
  EventSubscription& operator=(const EventSubscription&) = delete;
  EventSubscription(EventSubscription&& other) noexcept
      : _event(std::exchange(other._event, nullptr)), _id(std::exchange(other._id, 0)) {}
  EventSubscription& operator=(EventSubscription&& other) noexcept {
    if (this != &other) {
      Reset();
      _event = std::exchange(other._event, nullptr);
      _id = std::exchange(other._id, 0);
    }
    return *this;
  }
  ~EventSubscription() { Reset(); }

  // Unsubscribes now; nothing when empty.
  void Reset() noexcept {
    if (auto* event = std::exchange(_event, nullptr)) event->Unsubscribe(std::exchange(_id, 0));
  }

  bool IsSubscribed() const noexcept { return _event != nullptr; }
  explicit operator bool() const noexcept { return IsSubscribed(); }

 private:
  MulticastEvent<Args...>* _event = nullptr;
  HandlerId _id = 0;
};

template <class... Args>
EventSubscription<Args...> MulticastEvent<Args...>::SubscribeScoped(Handler handler) {
  return EventSubscription<Args...>(*this, std::move(handler));
}

}  // namespace base
