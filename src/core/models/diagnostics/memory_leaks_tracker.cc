/*
 * Keeps a table of services by id, fed by the app's service events, and reads it from a periodic
 * timer. An uninitialise stamps the entry with a time; a later timer run tries to turn each weak
 * reference into a strong one, drops the entry if that fails and logs a warning if the stamp is
 * too old. All of them share one process-wide state behind a non-recursive mutex, so subscribing,
 * timer calls and logging are done with the lock released.
 */
#include "core/models/diagnostics/memory_leaks_tracker.h"

#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/dictionary.h"
#include "base/format.h"
#include "base/immortal.h"
#include "base/type_name.h"
#include "core/models/timers/threading_timer.h"
#include "core/models/timers/timer_extensions.h"
#include "logging/log_manager.h"

namespace core {
namespace {

logging::ILog& MemoryLeaksTrackerLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("MemoryLeaksTracker");
  return log;
}

struct Entity {
  std::weak_ptr<IService> Reference;
  // Empty while the service counts as in use; only a stamped entry can be reported.
  std::optional<base::DateTime> UninitializedAt;
};

// Everything is guarded by `_lock`, the lock of Tracked.
struct TrackerState {
  std::mutex _lock;
  base::Dictionary<int64_t, Entity> Tracked;
  App::ServiceEvent::Subscription _registered;  // the app outlives them: Stop comes first
  App::ServiceEvent::Subscription _uninitialized;
  std::shared_ptr<ITimer> _checkTimer;
  // Empty means stopped: Check tests it before doing anything else.
  MemoryLeaksTracker::CollectionCounter _collectionsCounter;
  int32_t _collectionsCount = 0;
};

// Never destroyed, so an event or timer run late in process exit still finds a valid mutex.
TrackerState& State() {
  static base::NoDestructor<TrackerState> state;
  return state.Get();
}

std::string ServiceName(const IService& service) { return base::TypeName(typeid(service), true); }

}  // namespace

void MemoryLeaksTracker::Start(App& app) {
  auto passes = std::make_shared<int32_t>(0);
  StartWith(
      app,
      [](TimerCallback callback, base::Ticks dueTime,
         base::Ticks period) -> std::shared_ptr<ITimer> {
        return ThreadingTimer::Create(std::move(callback), dueTime, period);
      },
      [passes] { return ++*passes; });  // the counter runs under the tracker's lock
}

void MemoryLeaksTracker::Start(App& app, ITimerFactory& timerFactory,
                               CollectionCounter collectionsCount) {
  StartWith(
      app,
      [&timerFactory](TimerCallback callback, base::Ticks dueTime, base::Ticks period) {
        // Capturing the factory by reference is enough, because StartWith calls the creator before
        // it returns and doesn't store it.
        return timerFactory.Create(std::move(callback), dueTime, period);
      },
      std::move(collectionsCount));
}

void MemoryLeaksTracker::StartWith(App& app, const TimerCreator& createTimer,
                                   CollectionCounter collectionsCount) {
  auto& state = State();
  {
    std::lock_guard lock(state._lock);  // before the timer's first run
    state._collectionsCount = collectionsCount();
    state._collectionsCounter = std::move(collectionsCount);
  }
  auto registered = app.OnServiceRegistered.SubscribeScoped(&Registered);
  auto uninitialized = app.OnServiceUninitialized.SubscribeScoped(&Uninitialized);
  // Created without the lock: a due time of zero lets Check run at once, and a timer that is
  // itself a service can raise Registered; both take the lock.
  auto timer = createTimer([](ITimer&) { Check(); }, base::Ticks{0}, Ms(CheckPeriodMs));
  std::lock_guard lock(state._lock);
  state._registered = std::move(registered);
  state._uninitialized = std::move(uninitialized);
  state._checkTimer = std::move(timer);
}

void MemoryLeaksTracker::Stop() {
  auto& state = State();
  base::Dictionary<int64_t, Entity> tracked;  // released outside the lock
  std::shared_ptr<ITimer> timer;
  App::ServiceEvent::Subscription registered;
  App::ServiceEvent::Subscription uninitialized;
  {
    std::lock_guard lock(state._lock);
    tracked = std::move(state.Tracked);
    // A moved-from dictionary has no guaranteed content, so it is emptied explicitly for the next
    // Start.
    state.Tracked.Clear();
    state._collectionsCounter = nullptr;
    timer = std::exchange(state._checkTimer, nullptr);
    registered = std::move(state._registered);
    uninitialized = std::move(state._uninitialized);
  }
  // Disposed after unlocking, since a Check already under way may be waiting for the lock; it then
  // finds no counter and returns.
  if (timer) timer->Dispose();
  registered.Reset();
  uninitialized.Reset();
}

void MemoryLeaksTracker::Registered(const std::shared_ptr<IService>& service) {
  auto& state = State();
  std::shared_ptr<IService> registered;  // released outside the lock
  {
    std::lock_guard lock(state._lock);
    auto found = state.Tracked.find(service->Id());
    if (found == state.Tracked.end()) {
      state.Tracked.Add(service->Id(), Entity{service, std::nullopt});
      return;
    }
    registered = found->second.Reference.lock();
    if (!registered) return;  // a dead entry stays until Check drops it
    if (registered == service) {
      // Registering the same object again puts it back in use, so its earlier uninitialise no
      // longer counts towards a leak.
      found->second.UninitializedAt.reset();
      return;
    }
  }
  MemoryLeaksTrackerLog().ErrorFormat(
      "Trying register service with same id. (registered: {0}, registering: {1})",
      ServiceName(*registered), ServiceName(*service));
}

void MemoryLeaksTracker::Uninitialized(const std::shared_ptr<IService>& service) {
  auto& state = State();
  {
    std::lock_guard lock(state._lock);
    auto found = state.Tracked.find(service->Id());
    if (found != state.Tracked.end()) {
      found->second.UninitializedAt = base::DateTime::UtcNow();
      return;
    }
  }
  MemoryLeaksTrackerLog().WarnFormat("Service: {0} does not tracked!", ServiceName(*service));
}

void MemoryLeaksTracker::Check() {
  auto& state = State();
  std::vector<std::pair<std::shared_ptr<IService>, int64_t>> leaks;  // released unlocked
  std::vector<std::shared_ptr<IService>> alive;  // likewise: the last owner may have let go
  {
    // Read before waiting for the lock: a service stamped during the wait gives a negative age,
    // which never exceeds the timeout.
    base::DateTime now = base::DateTime::UtcNow();
    std::lock_guard lock(state._lock);
    if (!state._collectionsCounter) return;  // stopped before this run
    int32_t count = state._collectionsCounter();
    if (count == state._collectionsCount) return;  // no collection since the last check
    state._collectionsCount = count;
    // The ids are copied because Remove below would disturb a walk over the live keys.
    std::vector<int64_t> ids(state.Tracked.Keys().begin(), state.Tracked.Keys().end());
    for (int64_t id : ids) {
      auto found = state.Tracked.find(id);
      if (found == state.Tracked.end()) continue;
      auto service = found->second.Reference.lock();
      if (!service) {
        state.Tracked.Remove(id);
      } else if (found->second.UninitializedAt &&
                 now - *found->second.UninitializedAt > WarningTimeout) {
        leaks.emplace_back(std::move(service), id);
      } else {
        alive.push_back(std::move(service));
      }
    }
  }
  for (const auto& [service, id] : leaks) {
    MemoryLeaksTrackerLog().WarnFormat(
        "{0} with id: {1} uninitialized, but not removed by GC. Memory leak possible.",
        ServiceName(*service), id);
  }
}

}  // namespace core
