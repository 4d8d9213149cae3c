#pragma once

// A developer tool that watches an application's services for leaks: a service uninitialised
// more than WarningTimeout ago that is still alive after a collection is reported. It holds
// only weak references, so tracking keeps nothing alive. With reference counting a service dies
// as soon as its last owner lets go; the collection count only paces the reports. It watches
// the app over a timer, so it sits above both: the timers themselves are services of the app.

#include <cstdint>
#include <functional>
#include <memory>

#include "base/date_time.h"
#include "core/app/app.h"
#include "core/models/timers/timer_interfaces.h"

namespace core {

class MemoryLeaksTracker {
 public:
  // The number of collections so far; Check concludes nothing while it is unchanged. Called
  // under the tracker's lock: it must not call the tracker.
  using CollectionCounter = std::function<int32_t()>;

  static inline const base::TimeSpan WarningTimeout =
      base::TimeSpan(base::TimeSpan::TicksPerMinute * 5);
  static constexpr int64_t CheckPeriodMs = 5000;

  // Tracks app's services from now on and checks them every 5000 ms on a system timer; each
  // check counts as one collection.
  static void Start(App& app);
  // As Start(app), with timers of `timerFactory` and collections counted by `collectionsCount`.
  static void Start(App& app, ITimerFactory& timerFactory, CollectionCounter collectionsCount);
  // Forgets every service, stops the timer and leaves the application.
  static void Stop();

  // The application's service events; any thread.
  static void Registered(const std::shared_ptr<IService>& service);
  static void Uninitialized(const std::shared_ptr<IService>& service);
  // Drops services that are gone and reports the ones alive too long after their uninitialise.
  static void Check();

 private:
  using TimerCreator =
      std::function<std::shared_ptr<ITimer>(TimerCallback, base::Ticks, base::Ticks)>;
  static void StartWith(App& app, const TimerCreator& createTimer,
                        CollectionCounter collectionsCount);
};

}  // namespace core
