/*
 * Implements the frame clock on the standard steady clock and thread sleep; a wait until a time
 * already past returns at once, and the clock holds no state.
 */
#include "platform/engine/frame_clock.h"

#include <thread>

namespace platform::engine {
namespace {

class SteadyClock final : public IFrameClock {
 public:
  std::chrono::steady_clock::time_point Now() override { return std::chrono::steady_clock::now(); }
  void SleepUntil(std::chrono::steady_clock::time_point time) override {
    std::this_thread::sleep_until(time);
  }
};

}  // namespace

std::shared_ptr<IFrameClock> SteadyFrameClock() { return std::make_shared<SteadyClock>(); }

}  // namespace platform::engine
