#pragma once

// A lag generator for bad-network simulation: every period holds exactly one lag of random
// length at a random offset, and a reader that arrives during it waits for its end. The waiting
// happens under the lock, so every reader that asks during a lag waits for it. Any thread.

#include <functional>
#include <mutex>

#include "base/date_time.h"

namespace game {

class Latency {
 public:
  // Blocks the caller for the span; tests drive a clock instead.
  using Sleeper = std::function<void(base::TimeSpan)>;
  static void Sleep(base::TimeSpan span);

  // Plans the first lag from now (UTC).
  Latency(base::TimeSpan period, base::TimeSpan lagMinPeriod, base::TimeSpan lagMaxPeriod,
          Sleeper sleep = Sleep);

  base::TimeSpan Period() const;
  void SetPeriod(base::TimeSpan value);
  base::TimeSpan LagMinPeriod() const;
  void SetLagMinPeriod(base::TimeSpan value);
  base::TimeSpan LagMaxPeriod() const;
  void SetLagMaxPeriod(base::TimeSpan value);

  // Blocks while a lag is running; with a period of zero or less, never.
  void TryWait();

 private:
  // Under the lock.
  void Plan(base::DateTime periodStart);
  void TrySetNext(base::DateTime now);

  const Sleeper _sleep;
  mutable std::mutex _syncObject;  // guards the fields below
  base::TimeSpan _period;
  base::TimeSpan _lagMinPeriod;
  base::TimeSpan _lagMaxPeriod;
  base::DateTime _periodStart;
  base::DateTime _lagStart;
  base::TimeSpan _lagLength;
};

}  // namespace game
