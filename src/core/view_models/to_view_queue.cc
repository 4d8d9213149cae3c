#include "core/view_models/to_view_queue.h"

#include <exception>
#include <utility>

#include "base/exceptions.h"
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
  try {
    while (auto item = _items.TryDequeue()) {
      try {
        item->_fromVm->Pull();
      } catch (...) {
        ToViewQueueLog().Error("Error in properties queue", std::current_exception());
      }
    }
  } catch (...) {
    ToViewQueueLog().Error("Dispatch", std::current_exception());
  }
}

base::Task ToViewQueue::OnUninitialize() {
  _items.Clear();
  return base::Task::Completed();
}

}  // namespace core
