/*
 * Imitates a slow connection by blocking callers during one randomly placed lag in each period.
 * Plan draws the lag's length and start, TrySetNext draws again once the period is over, and
 * TryWait sleeps out the rest of a lag under way. One mutex guards the settings and the plan.
 */
#include "game/models/network/latency.h"

#include <algorithm>
#include <random>
#include <thread>
#include <utility>

#include "logging/log_manager.h"

namespace game {

using base::DateTime;
using base::TimeSpan;

namespace {

logging::ILog& LatencyLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("Latency");
  return log;
}

// Uniform in [min, max] whole milliseconds (an empty range gives min).
int64_t DrawMilliseconds(int64_t min, int64_t max) {
  // uniform_int_distribution requires min not to exceed max, so a reversed range must not reach
  // it.
  if (max <= min) return min;
  std::mt19937_64 random{std::random_device{}()};
  return std::uniform_int_distribution<int64_t>(min, max)(random);
}

int64_t WholeMilliseconds(TimeSpan span) { return span.Ticks() / TimeSpan::TicksPerMillisecond; }

}  // namespace

void Latency::Sleep(TimeSpan span) {
  if (span > TimeSpan()) std::this_thread::sleep_for(span.AsTicks());
}

Latency::Latency(TimeSpan period, TimeSpan lagMinPeriod, TimeSpan lagMaxPeriod, Sleeper sleep)
    : _sleep(std::move(sleep)),
      _period(period),
      _lagMinPeriod(lagMinPeriod),
      _lagMaxPeriod(lagMaxPeriod) {
  Plan(DateTime::UtcNow());
}

TimeSpan Latency::Period() const {
  std::lock_guard lock(_syncObject);
  return _period;
}

void Latency::SetPeriod(TimeSpan value) {
  std::lock_guard lock(_syncObject);
  // The current lag stays as planned; the setters influence its length and place only from the
  // next Plan on.
  _period = value;
}

TimeSpan Latency::LagMinPeriod() const {
  std::lock_guard lock(_syncObject);
  return _lagMinPeriod;
}

void Latency::SetLagMinPeriod(TimeSpan value) {
  std::lock_guard lock(_syncObject);
  _lagMinPeriod = value;
}

TimeSpan Latency::LagMaxPeriod() const {
  std::lock_guard lock(_syncObject);
  return _lagMaxPeriod;
}

void Latency::SetLagMaxPeriod(TimeSpan value) {
  std::lock_guard lock(_syncObject);
  _lagMaxPeriod = value;
}

void Latency::TryWait() {
  // Held through the sleep as well, so other callers, getters and setters wait until the lag ends.
  std::lock_guard lock(_syncObject);
  // A zero or negative period turns the lag off and also keeps TrySetNext from dividing by zero.
  if (_period <= TimeSpan()) return;
  auto now = DateTime::UtcNow();
  TrySetNext(now);
  const auto lagEnd = _lagStart + _lagLength;
  if (now < _lagStart || now >= lagEnd) return;
  LatencyLog().Debug("Lag starting...");
  // Only the remainder is slept: in a lag from second 2 to second 5, a call at second 4 waits one
  // second.
  _sleep(lagEnd - now);
  LatencyLog().Debug("Lag end.");
}

void Latency::Plan(DateTime periodStart) {
  const int64_t lag =
      DrawMilliseconds(WholeMilliseconds(_lagMinPeriod), WholeMilliseconds(_lagMaxPeriod));
  // The offset leaves room for the whole lag: a period of 10000 ms and a lag of 3000 ms give 0 to
  // 7000. A lag longer than the period starts at once.
  const int64_t offset =
      DrawMilliseconds(0, std::max<int64_t>(0, WholeMilliseconds(_period) - lag));
  _periodStart = periodStart;
  _lagStart = periodStart + TimeSpan::FromMilliseconds(offset);
  _lagLength = TimeSpan::FromMilliseconds(lag);
}

void Latency::TrySetNext(DateTime now) {
  if (now < _periodStart + _period) return;
  // Idle periods are skipped in one step and the grid is kept: with a 10 s period and 37 s passed,
  // the new period starts at 30 s.
  const int64_t periods = (now - _periodStart).Ticks() / _period.Ticks();
  Plan(_periodStart + TimeSpan::FromTicks(periods * _period.Ticks()));
}

}  // namespace game
