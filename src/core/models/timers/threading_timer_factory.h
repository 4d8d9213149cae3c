#pragma once

#include <memory>

#include "core/app/service.h"
#include "core/models/timers/threading_timer.h"
#include "core/models/timers/timer_interfaces.h"

namespace core {

// A drop-in alternative to CustomTimerFactory: ThreadingTimers, one thread each.
class ThreadingTimerFactory : public Service, public ITimerFactory {
 public:
  std::shared_ptr<ITimer> Create(TimerCallback callback, base::Ticks dueTime, base::Ticks period) override {
    return ThreadingTimer::Create(std::move(callback), dueTime, period);
  }
};

}  // namespace core
