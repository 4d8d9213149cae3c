/*
 * Holds change notices and drains them on Dispatch, with a guard around each twin's Pull inside a
 * second guard around the whole loop.
 */
#include "core/view_models/to_view_queue.h"

#include <exception>
#include <utility>

#include "base/exceptions.h"
#include "logging/boundary.h"
#include "logging/log_manager.h"

namespace core {
namespace {

logging::ILog& ToViewQueueLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("ToViewQueue");
  return log;
}

}  // namespace

void ToViewQueue::Enqueue(std::shared_ptr<IFromViewModel> fromVm) {
  if (!fromVm) throw base::ArgumentNullException("fromVm");
  _items.Enqueue(EventItem{std::move(fromVm)});
}

void ToViewQueue::Dispatch() noexcept {
  logging::CatchAndLog(
      ToViewQueueLog(),
      [&] {
        // Taking one entry per step lets a Pull queue further notices, which this same pass
        // delivers; it ends only once the queue is empty.
        while (auto item = _items.TryDequeue()) {
          logging::CatchAndLog(
              ToViewQueueLog(), [&] { item->_fromVm->Pull(); }, "Error in properties queue");
        }
      },
      "Dispatch");
}

base::Task ToViewQueue::OnUninitialize() {
  _items.Clear();
  return base::Task::Completed();
}

}  // namespace core
