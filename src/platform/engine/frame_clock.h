#pragma once

#include <chrono>
#include <memory>

namespace platform::engine {

// The host's time source and sleep; tests inject a clock they drive.
class IFrameClock {
 public:
  virtual ~IFrameClock() = default;
  virtual std::chrono::steady_clock::time_point Now() = 0;
  virtual void SleepUntil(std::chrono::steady_clock::time_point time) = 0;
};

// The real steady clock and a real sleep.
std::shared_ptr<IFrameClock> SteadyFrameClock();

}  // namespace platform::engine
