/*
 * Collects view inputs and delivers them one at a time, while an atomic flag shared by the
 * enqueuing and lifecycle sides keeps the queue shut from OnUninitialize until the next
 * OnInitialize.
 */
#include "core/view_models/to_view_model_queue.h"

#include <exception>

#include "logging/boundary.h"
#include "logging/log_manager.h"

namespace core {
namespace {

logging::ILog& ToViewModelQueueLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("ToViewModelQueue");
  return log;
}

}  // namespace

void ToViewModelQueue::EnqueueItem(std::shared_ptr<IItem> item) {
  if (_ended.load()) return;
  _items.Enqueue(std::move(item));
  if (_ended.load()) _items.Clear();  // the end came meanwhile: nothing waits past it
}

void ToViewModelQueue::Dispatch() noexcept {
  logging::CatchAndLog(
      ToViewModelQueueLog(),
      [&] {
        while (auto item = _items.TryDequeue()) {
          logging::CatchAndLog(
              ToViewModelQueueLog(), [&] { (*item)->Dispatch(); }, "Error in propeties queue");
        }
      },
      "Dispatch");
}

base::Task ToViewModelQueue::OnInitialize() {
  _ended.store(false);
  return Service::OnInitialize();
}

base::Task ToViewModelQueue::OnUninitialize() {
  // Raised before the clear: an Enqueue that adds its item after this clear then finds the flag
  // set at its second check and clears.
  _ended.store(true);
  _items.Clear();
  return base::Task::Completed();
}

}  // namespace core
