#pragma once

// A developer facility that reads reply bodies no faster than a bandwidth shared by all open
// channels, with one random lag per period (Latency). The admin form switches it; it is never
// registered by default. The budget counters change atomically from pool threads; the reset
// timer empties the period's budget on a timer thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "base/atomic_shared_ptr.h"
#include "core/models/network/channel_factory.h"
#include "core/models/timers/timer_interfaces.h"
#include "game/models/network/latency.h"

namespace game {

class BottleneckChannelFactory final : public core::ChannelFactoryBase {
 public:
  // `sleep` serves the waits for budget and the default Latency's lags.
  explicit BottleneckChannelFactory(Latency::Sleeper sleep = Latency::Sleep);

  // A throttled channel when Enabled and Bandwidth > 0, else a DisabledChannel over `source`.
  std::unique_ptr<json::Stream> Create(std::unique_ptr<json::Stream> source,
                                       std::function<bool()> isAborted) override;

  bool Enabled() const noexcept { return _enabled.load(); }
  void SetEnabled(bool value) noexcept { _enabled.store(value); }
  // Bytes per second shared by all channels.
  int64_t Bandwidth() const noexcept { return _bandwidth.load(); }
  void SetBandwidth(int64_t value) noexcept { _bandwidth.store(value); }
  // The budget period, kept in whole milliseconds.
  base::TimeSpan ResetPeriod() const;
  void SetResetPeriod(base::TimeSpan value) noexcept;
  std::shared_ptr<Latency> GetLatency() const { return _latency.load(); }
  void SetLatency(std::shared_ptr<Latency> value) { _latency.store(std::move(value)); }

 protected:
  void GetServices(core::Services& services) override;
  base::Task OnInitialize() override;
  base::Task OnUninitialize() override;

 private:
  class Channel;

  void ArmResetTimer();
  void OnResetTimer() noexcept;
  // Waits for a share of the period's budget, at most `wanted` bytes, and takes it.
  int64_t TakeShare(int64_t wanted);

  const Latency::Sleeper _sleep;
  core::Dep<core::ITimerFactory> _timerFactory;
  std::atomic<int64_t> _readBytes{0};
  std::atomic<int64_t> _channelUsers{0};
  std::atomic<bool> _enabled{false};
  std::atomic<int64_t> _bandwidth{0};
  std::atomic<int64_t> _resetPeriodMs{1000};
  base::AtomicSharedPtr<Latency> _latency;

  std::mutex _syncObject;  // guards _resetTimer
  std::shared_ptr<core::ITimer> _resetTimer;
};

}  // namespace game
