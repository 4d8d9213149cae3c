/*
 * Runs one engine unload at a time and lets callers share it. Unload, a low memory report and
 * OnUninitialize all lead to StartUnload, which starts an operation or joins the running one.
 * UnloadRoutine waits for the operation, clears it, sets the wait event and then runs the
 * collected callbacks. The event has its own lock because a timer may complete a waiter from
 * another thread, while the rest of the state is left to the main thread.
 */
#include "core/views/services/resources_unloader.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "logging/boundary.h"
#include "logging/log.h"
#include "logging/log_manager.h"
#include "platform/engine/application.h"

namespace core {

namespace {

logging::ILog& ResourcesUnloaderLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("ResourcesUnloader");
  return log;
}

}  // namespace

void ResourcesUnloader::WaitEvent::Set() {
  std::vector<std::shared_ptr<Waiter>> waiters;
  {
    std::lock_guard lock(_mutex);
    _set = true;
    // The waiters are taken out under the lock but completed outside it, since a continuation may
    // run at once and call back into this event, whose mutex is not recursive.
    waiters.swap(_waiters);
  }
  for (const auto& waiter : waiters) {
    // The timer is still null when Set comes between the queueing of the waiter and the storing of
    // its timer; Wait then disposes of it.
    if (waiter->timer) waiter->timer->Dispose();
    waiter->done.TrySetResult();
  }
}

void ResourcesUnloader::WaitEvent::Reset() {
  std::lock_guard lock(_mutex);
  _set = false;
}

// Settles the race between Set and the timeout: whoever removes the waiter completes it, so no
// timeout is logged for a waiter that Set has already taken.
bool ResourcesUnloader::WaitEvent::Take(const std::shared_ptr<Waiter>& waiter) {
  std::lock_guard lock(_mutex);
  const auto found = std::find(_waiters.begin(), _waiters.end(), waiter);
  if (found == _waiters.end()) return false;
  _waiters.erase(found);
  return true;
}

base::Task ResourcesUnloader::WaitEvent::Wait(const std::shared_ptr<WaitEvent>& event,
                                              ITimerFactory& timers, std::chrono::seconds timeout) {
  auto waiter = std::make_shared<Waiter>();
  {
    std::lock_guard lock(event->_mutex);
    if (event->_set) return base::Task::Completed();
    event->_waiters.push_back(waiter);
  }
  auto task = waiter->done.GetTask();
  // The waiter owns the timer and the timer owns the callback, so a strong capture of the waiter
  // would form a cycle.
  std::weak_ptr<WaitEvent> weakEvent = event;
  std::weak_ptr<Waiter> weakWaiter = waiter;
  auto timer = timers.Create(
      [weakEvent, weakWaiter](ITimer&) {
        auto owner = weakEvent.lock();
        auto pending = weakWaiter.lock();
        if (!owner || !pending || !owner->Take(pending)) return;
        ResourcesUnloaderLog().Warn("Resources unloading timeout");
        pending->done.TrySetResult();
      },
      std::chrono::duration_cast<base::Ticks>(timeout), base::Ticks(0));
  // Set or the timer itself may have removed the waiter while the timer was being created. The
  // second look under the lock decides whether the waiter keeps the timer or it is disposed of
  // here.
  bool stillWaiting = false;
  {
    std::lock_guard lock(event->_mutex);
    stillWaiting =
        std::find(event->_waiters.begin(), event->_waiters.end(), waiter) != event->_waiters.end();
    if (stillWaiting) waiter->timer = timer;
  }
  if (!stillWaiting) timer->Dispose();
  return task;
}

void ResourcesUnloader::GetServices(Services& services) {
  ComponentService::GetServices(services);
  services.PullRequired(_mainThread);
  services.PullRequired(_backendState);
  services.PullRequired(_timers);
}

void ResourcesUnloader::OnCreate() {
  std::weak_ptr<ResourcesUnloader> weak =
      std::static_pointer_cast<ResourcesUnloader>(shared_from_this());
  _lowMemory.emplace(platform::engine::Application::LowMemory.SubscribeScoped([weak] {
    if (auto self = weak.lock()) self->OnLowMemory();
  }));
}

void ResourcesUnloader::OnAppQuit() {
  _lowMemory.reset();
  // Ends a pending wait now instead of leaving it to the timeout.
  _uninitializeWaitEvent->Set();
}

void ResourcesUnloader::OnDestroy() {
  _lowMemory.reset();
  _uninitializeWaitEvent->Set();
}

void ResourcesUnloader::Unload(std::function<void()> completed) {
  std::weak_ptr<ResourcesUnloader> weak =
      std::static_pointer_cast<ResourcesUnloader>(shared_from_this());
  // If the unloader is gone when the step runs, the callback is dropped without being called.
  _mainThread->DispatchOrEnqueue("Unload", [weak, completed = std::move(completed)]() mutable {
    if (auto self = weak.lock()) self->StartUnload(std::move(completed));
  });
}

void ResourcesUnloader::StartUnload(std::function<void()> completed) {
  if (_resourcesUnloadOperation) {
    if (completed) _completions.push_back(std::move(completed));
    return;
  }
  // Must precede the wait in OnUninitialize, which would otherwise find the event still set and
  // complete at once.
  _uninitializeWaitEvent->Reset();
  platform::engine::Resources::CollectGarbage();
  _resourcesUnloadOperation = platform::engine::Resources::UnloadUnusedAssets();
  if (completed) _completions.push_back(std::move(completed));
  try {
    StartRoutine(UnloadRoutine(std::static_pointer_cast<ResourcesUnloader>(shared_from_this()),
                               _resourcesUnloadOperation));
  } catch (...) {
    // No routine can run here (an inactive object): the unload is given up, and no one waits.
    _resourcesUnloadOperation.reset();
    // These callbacks are dropped uncalled; the caller learns of the failure from the rethrown
    // exception.
    _completions.clear();
    _uninitializeWaitEvent->Set();
    throw;
  }
}

platform::engine::Routine ResourcesUnloader::UnloadRoutine(
    std::shared_ptr<ResourcesUnloader> self,
    std::shared_ptr<platform::engine::UnloadAssetsOperation> operation) {
  co_yield std::static_pointer_cast<platform::engine::IWaitStep>(operation);
  // Cleared before the callbacks run, so one that asks for another unload starts a new one instead
  // of joining this finished one.
  if (self->_resourcesUnloadOperation == operation) self->_resourcesUnloadOperation.reset();
  self->_uninitializeWaitEvent->Set();
  // Callbacks may add to _completions through a new Unload, so the loop runs over a list of its
  // own.
  auto completions = std::exchange(self->_completions, {});
  for (auto& completed : completions) {
    logging::CatchAndLog(
        ResourcesUnloaderLog(), [&] { completed(); }, "Unload: completion failed");
  }
}

void ResourcesUnloader::OnLowMemory() {
  const auto now = base::SteadyNow();
  // The limit is inclusive and a skipped warning does not extend it: after one at 0 s, those at 20
  // s and 30 s are skipped and one at 31 s unloads again.
  if (_lastMemoryWarning && *_lastMemoryWarning + MemoryWarningTimeout >= now) {
    ResourcesUnloaderLog().Info("Memory Warning Received again. Skip unload because of timeout");
    return;
  }
  ResourcesUnloaderLog().Error("ApplicationOnLowMemory. Try remove unused resources");
  _lastMemoryWarning = now;
  StartUnload(nullptr);
}

base::Task ResourcesUnloader::OnUninitialize() {
  // When the backend state reports closing, no unload is started and nothing is waited for.
  if (_backendState->Closing()) return base::Task::Completed();
  StartUnload(nullptr);
  return WaitEvent::Wait(_uninitializeWaitEvent, *_timers, UnloadWaitTimeout);
}

}  // namespace core
