#include "platform/engine/main_thread_queue.h"

#include <exception>
#include <string>
#include <utility>

#include "core/system/exceptions.h"
#include "core/system/immortal.h"
#include "platform/engine/console.h"

namespace platform::engine {

MainThreadQueue& MainThreadQueue::Shared() {
  static core::NoDestructor<MainThreadQueue> queue;
  return queue.Get();
}

void MainThreadQueue::Post(std::function<void()> action) {
  if (!action) throw core::ArgumentNullException("action");
  std::lock_guard lock(_syncObject);
  _actions.push_back(std::move(action));
}

std::size_t MainThreadQueue::Drain() {
  std::deque<std::function<void()>> actions;
  {
    std::lock_guard lock(_syncObject);
    actions.swap(_actions);
  }
  for (auto& action : actions) {
    try {
      action();
    } catch (...) {
      Console::Error("MainThreadQueue: action thrown exception - " +
                     core::ExceptionMessage(std::current_exception()));
    }
  }
  return actions.size();
}

}  // namespace platform::engine
