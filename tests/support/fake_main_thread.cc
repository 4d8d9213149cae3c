/*
 * Decides which thread counts as the main one and keeps its actions until the test drains them. A
 * dispatched action runs at once on the main thread and is queued from elsewhere. Both paths end
 * in Run, which records a throw instead of passing it on.
 */
#include "support/fake_main_thread.h"

#include "base/exceptions.h"
#include "support/queued_executor.h"

namespace core::test {

bool FakeMainThread::IsCurrent() const {
  return std::this_thread::get_id() == _id && !QueuedExecutor::RunsTaskOnCurrentThread();
}

void FakeMainThread::AddEvents(std::shared_ptr<IEvents> events) {
  std::lock_guard lock(_mutex);
  _events.push_back(std::move(events));
}

void FakeMainThreadEvents::DispatchOrEnqueue(std::string_view tag, Action action) {
  if (!action) throw base::ArgumentNullException("action");
  // On the main thread the action runs ahead of those already queued.
  if (_mainThread->IsCurrent()) {
    Run({std::string(tag), std::move(action)});
  } else {
    Enqueue(tag, std::move(action));
  }
}

void FakeMainThreadEvents::Enqueue(std::string_view tag, Action a) {
  if (!a) throw base::ArgumentNullException("a");
  std::lock_guard lock(_mutex);
  _queue.push_back({std::string(tag), std::move(a)});
}

size_t FakeMainThreadEvents::Drain() {
  std::vector<Item> batch;
  {
    // The batch is swapped out so that actions run without the lock: one may enqueue more, which
    // waits for the next Drain, without deadlocking on `_mutex`.
    std::lock_guard lock(_mutex);
    batch.swap(_queue);
  }
  for (const Item& item : batch) Run(item);
  return batch.size();
}

void FakeMainThreadEvents::Run(const Item& item) {
  try {
    item.action();
  } catch (...) {
    std::lock_guard lock(_mutex);
    _failures.push_back({item.tag, std::current_exception()});
  }
}

size_t FakeMainThreadEvents::Pending() const {
  std::lock_guard lock(_mutex);
  return _queue.size();
}

std::vector<std::string> FakeMainThreadEvents::PendingTags() const {
  std::lock_guard lock(_mutex);
  std::vector<std::string> tags;
  for (const Item& item : _queue) tags.push_back(item.tag);
  return tags;
}

std::vector<FakeMainThreadEvents::Failure> FakeMainThreadEvents::Failures() const {
  std::lock_guard lock(_mutex);
  return _failures;
}

}  // namespace core::test
