#pragma once

// The shared part of an event: its tag and its handlers. The object that declares an event owns
// the event, and the event owns its core through a shared_ptr; what outlives the declaring
// object (closures queued for the main thread, model event queue items) holds the core, and
// subscribers reach it through a weak_ptr.

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/event_handlers.h"

namespace core {

// A callback that receives its arguments by read-only reference.
template <class... Args>
using ActionIn = std::function<void(const Args&...)>;

// What the main-thread queue and the model event queue hold of an event.
template <class... Args>
class IEventNoExcept {
 public:
  virtual ~IEventNoExcept() = default;
  virtual const std::string& Tag() const noexcept = 0;
  // Calls the handlers now, on the calling thread; a throwing handler is logged and the others
  // still run.
  virtual void Dispatch(const Args&... args) const noexcept = 0;
};

// Lets a subscriber that only kept a handler id remove its handler.
class IEventHandlerRemover {
 public:
  virtual ~IEventHandlerRemover() = default;
  // False when the id is not (or no longer) subscribed.
  virtual bool Unsubscribe(base::HandlerId id) = 0;
};

namespace detail {
// Logs "{0}: handler {1} thrown exception - {2}" to the "EventNoExcept" logger; never throws.
void LogHandlerError(std::string_view eventTag, std::string_view handlerTag,
                     const std::exception_ptr& e) noexcept;
}  // namespace detail

template <class... Args>
class EventCore final : public IEventNoExcept<Args...>, public IEventHandlerRemover {
  static_assert((!std::is_reference_v<Args> && ...), "event arguments are captured by value");

 public:
  struct Handler {
    base::HandlerId Id;
    ActionIn<Args...> Action;
    std::string Tag;
  };

  explicit EventCore(std::string tag) : _tag(std::move(tag)) {}

  const std::string& Tag() const noexcept override { return _tag; }

  // Appends a handler; the same callback subscribed twice is called twice. Any thread.
  base::HandlerId Subscribe(ActionIn<Args...> action, std::string tag) {
    base::HandlerId id = base::NextHandlerId();
    _handlers.Add(Handler{id, std::move(action), std::move(tag)});
    return id;
  }

  bool Unsubscribe(base::HandlerId id) override {
    return _handlers.Remove([id](const Handler& h) { return h.Id == id; });
  }

  bool IsEmpty() const noexcept { return _handlers.IsEmpty(); }

  // Iterates the snapshot taken on entry: handlers added meanwhile are not called, removed ones
  // still are.
  void Dispatch(const Args&... args) const noexcept override {
    auto snapshot = _handlers.Get();
    if (!snapshot) return;
    for (const Handler& handler : *snapshot) {
      try {
        handler.Action(args...);
      } catch (...) {
        detail::LogHandlerError(_tag, handler.Tag, std::current_exception());
      }
    }
  }

 private:
  const std::string _tag;
  base::EventHandlerCollection<Handler> _handlers;
};

}  // namespace core
