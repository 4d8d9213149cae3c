#pragma once

// An event raised from any thread and delivered on the main thread.
//
//   EventNoExcept<int> OnCount{"Inventory.OnCount"};
//   OnCount.Subscribe([](const int& n) { ... }, "InventoryView");
//   OnCount.Enqueue(3);  // the handlers run at the main thread's next drain

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/app/services.h"
#include "core/models/events/event_core.h"
#include "core/models/threads/main_thread_interfaces.h"

namespace core {

template <class... Args>
class EventNoExcept {
 public:
  explicit EventNoExcept(std::string tag)
      : _core(std::make_shared<EventCore<Args...>>(std::move(tag))) {}
  EventNoExcept(const EventNoExcept&) = delete;
  EventNoExcept& operator=(const EventNoExcept&) = delete;

  const std::string& Tag() const noexcept { return _core->Tag(); }

  base::HandlerId Subscribe(ActionIn<Args...> action, std::string tag = {}) {
    return _core->Subscribe(std::move(action), std::move(tag));
  }
  // False when the id is not (or no longer) subscribed.
  bool Unsubscribe(base::HandlerId id) { return _core->Unsubscribe(id); }

  // Hands the dispatch to the main thread when there is a handler: without arguments it runs at
  // once on the main thread (DispatchOrEnqueue); with arguments, copied now, it always waits for
  // the next drain. Any thread.
  void Enqueue(const Args&... args) {
    if (_core->IsEmpty()) return;
    if constexpr (sizeof...(Args) == 0) {
      MainThread->DispatchOrEnqueue(kEnqueueTag, [core = _core] { core->Dispatch(); });
    } else {
      MainThread->Enqueue(
          kEnqueueTag, [core = _core](const Args&... a) { core->Dispatch(a...); }, args...);
    }
  }

  // Calls the handlers now, on the calling thread.
  void Dispatch(const Args&... args) const noexcept { _core->Dispatch(args...); }

  // The part that queued deliveries and subscribers hold; it may outlive this event.
  const std::shared_ptr<EventCore<Args...>>& Core() const noexcept { return _core; }

 private:
  static constexpr std::string_view kEnqueueTag = "EventNoExcept";

  Dep<IMainThreadEvents> MainThread = Pull<IMainThreadEvents>();
  const std::shared_ptr<EventCore<Args...>> _core;
};

}  // namespace core
