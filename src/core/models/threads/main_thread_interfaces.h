#pragma once

// The main-thread hand-off contracts: which thread is the main one, and the queue of tagged
// actions that any thread may append to and the main thread runs at the start of a frame.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace core {

// An event source that the main thread drains once per frame.
class IEvents {
 public:
  virtual ~IEvents() = default;
  // Delivers everything queued, on the calling (main) thread.
  virtual void Dispatch() = 0;
  // Delivers everything queued one last time; what is queued from then on is dropped, never
  // kept: nothing would deliver it, and what it holds would never be released.
  virtual void DispatchLast() = 0;
};

class IMainThread {
 public:
  virtual ~IMainThread() = default;
  // True when the caller runs on the recorded main thread; throws InvalidOperationException
  // "MainThread is not set" before the main thread is recorded.
  virtual bool IsCurrent() const = 0;
  // Appends an event source; during registration only.
  virtual void AddEvents(std::shared_ptr<IEvents> events) = 0;
};

class IMainThreadEvents {
 public:
  using Action = std::function<void()>;

  virtual ~IMainThreadEvents() = default;

  // Runs the action at once on the main thread (a failure is logged with the tag), otherwise
  // queues it for the next dispatch. An empty action is ArgumentNullException "action".
  virtual void DispatchOrEnqueue(std::string_view tag, Action action) = 0;

  // Queues the action for the next dispatch, whichever thread calls (the main thread included).
  // An empty action is ArgumentNullException "a".
  virtual void Enqueue(std::string_view tag, Action a) = 0;

  // The forms with arguments: the arguments are copied now and passed to the action when it runs.
  // (An implementation that overrides the virtual Enqueue adds `using IMainThreadEvents::Enqueue;`
  // so these stay visible through it.)
  template <class F, class... Args>
  requires(sizeof...(Args) >= 1 && sizeof...(Args) <= 4 &&
           std::is_invocable_v<std::decay_t<F>&,
                               std::decay_t<Args>&...>) void Enqueue(std::string_view tag, F&& a,
                                                                     Args&&... args) {
    Action bound;
    if (IsCallable(a)) {
      bound = [f = std::forward<F>(a),
               captured = std::make_tuple(std::forward<Args>(args)...)]() mutable {
        std::apply(f, captured);
      };
    }
    Enqueue(tag, std::move(bound));
  }

 private:
  template <class F>
  static bool IsCallable(const F& f) {
    if constexpr (std::is_constructible_v<bool, const F&>) {
      return static_cast<bool>(f);
    } else {
      return true;
    }
  }
};

}  // namespace core
