#pragma once

// A lag generator for bad-network simulation: every period holds exactly one lag of random
// length at a random offset, and a reader that arrives during it waits for its end. The waiting
// happens under the lock, so every reader that asks during a lag waits for it. Any thread.

#include <functional>
#include <mutex>

#include "core/system/date_time.h"

namespace game {

class Latency {
 public:
  // Blocks the caller for the span; tests drive a clock instead.
  using Sleeper = std::function<void(core::TimeSpan)>;
  static void Sleep(core::TimeSpan span);

  // Plans the first lag from now (UTC).
  Latency(core::TimeSpan period, core::TimeSpan lagMinPeriod, core::TimeSpan lagMaxPeriod,
          Sleeper sleep = Sleep);

  core::TimeSpan Period() const;
  void SetPeriod(core::TimeSpan value);
  core::TimeSpan LagMinPeriod() const;
  void SetLagMinPeriod(core::TimeSpan value);
  core::TimeSpan LagMaxPeriod() const;
  void SetLagMaxPeriod(core::TimeSpan value);

  // Blocks while a lag is running; with a period of zero or less, never.
  void TryWait();

 private:
  // Under the lock.
  void Plan(core::DateTime periodStart);
  void TrySetNext(core::DateTime now);

  const Sleeper _sleep;
  mutable std::mutex _syncObject;  // guards the fields below
  core::TimeSpan _period;
  core::TimeSpan _lagMinPeriod;
  core::TimeSpan _lagMaxPeriod;
  core::DateTime _periodStart;
  core::DateTime _lagStart;
  core::TimeSpan _lagLength;
};

}  // namespace game
