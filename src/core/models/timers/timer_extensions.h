#pragma once

// The whole-millisecond forms of the timer operations.

#include <chrono>
#include <cstdint>
#include <memory>
#include <utility>

#include "core/models/timers/timer_interfaces.h"

namespace core {

constexpr base::Ticks Ms(int64_t milliseconds) { return std::chrono::milliseconds(milliseconds); }

// A new timer from `factory`, armed as ITimerFactory::Create arms it.
inline std::shared_ptr<ITimer> CreateTimer(ITimerFactory& factory, TimerCallback callback,
                                           int64_t dueTimeMs, int64_t periodMs) {
  return factory.Create(std::move(callback), Ms(dueTimeMs), Ms(periodMs));
}

// Re-arms `timer` as ITimer::Change does.
inline bool ChangeTimer(ITimer& timer, int64_t dueTimeMs, int64_t periodMs) {
  return timer.Change(Ms(dueTimeMs), Ms(periodMs));
}

}  // namespace core
