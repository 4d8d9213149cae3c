#pragma once

// The whole-millisecond forms of the timer operations.

#include <chrono>
#include <cstdint>
#include <memory>
#include <utility>

#include "core/models/timers/timer_interfaces.h"

namespace core {

constexpr base::Ticks Ms(int64_t milliseconds) { return std::chrono::milliseconds(milliseconds); }

inline std::shared_ptr<ITimer> Create(ITimerFactory& factory, TimerCallback callback,
                                      int64_t dueTimeMs, int64_t periodMs) {
  return factory.Create(std::move(callback), Ms(dueTimeMs), Ms(periodMs));
}

inline bool Change(ITimer& timer, int64_t dueTimeMs, int64_t periodMs) {
  return timer.Change(Ms(dueTimeMs), Ms(periodMs));
}

}  // namespace core
