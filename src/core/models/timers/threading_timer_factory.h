#pragma once

#include <memory>

#include "core/app/service.h"
#include "core/models/timers/threading_timer.h"
#include "core/models/timers/timer_interfaces.h"

namespace core {

// A drop-in alternative to CustomTimerFactory: ThreadingTimers, one thread each, whose callbacks
// run on `executor`.
class ThreadingTimerFactory : public Service, public ITimerFactory {
 public:
  explicit ThreadingTimerFactory(
      std::shared_ptr<base::IExecutor> executor = base::ProcessExecutor())
      : _executor(std::move(executor)) {}

  std::shared_ptr<ITimer> Create(TimerCallback callback, base::Ticks dueTime,
                                 base::Ticks period) override {
    return ThreadingTimer::Create(std::move(callback), dueTime, period, _executor);
  }

 private:
  const std::shared_ptr<base::IExecutor> _executor;
};

}  // namespace core
