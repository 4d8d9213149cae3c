#include "core/models/timers/timer_schedule.h"

#include <chrono>
#include <exception>
#include <thread>
#include <utility>

#include "base/exceptions.h"
#include "base/thread_pool_executor.h"
#include "core/models/timers/custom_timer.h"
#include "logging/boundary.h"
#include "logging/log_manager.h"

namespace core {

namespace {

logging::ILog& TimerScheduleLog() {
  static logging::ILog& log = logging::LogManager::GetLogger<TimerSchedule>();
  return log;
}

}  // namespace

TimerSchedule::TimerSchedule(Clock nowTicks, base::IExecutor& executor)
    : _nowTicks(std::move(nowTicks)), _executor(executor) {
  _passBuffer.reserve(64);
}

TimerSchedule& TimerSchedule::Process() {
  static TimerSchedule* const schedule = [] {
    auto* created = new TimerSchedule(
        [] { return base::TickCount64() * base::TicksPerMillisecond; }, *base::ProcessExecutor());
    std::thread([created] { created->RunForever(); }).detach();
    return created;
  }();
  return *schedule;
}

int64_t TimerSchedule::RunPass() {
  std::vector<std::shared_ptr<CustomTimer>> due;
  int64_t wait = -1;
  {
    std::lock_guard lock(_mutex);
    const int64_t now = _nowTicks();
    // Only entries present at the start are visited: re-armed timers go back in after the loop.
    while (!_timers.empty() && _timers.begin()->first <= now) {
      auto first = _timers.begin();
      CustomTimer& timer = *first->second;
      due.push_back(std::move(first->second));
      _timers.erase(first);
      timer._period = timer._nextPeriod;
      if (timer._period > base::Ticks::zero()) {
        _passBuffer.push_back(due.back());
      } else {  // a period of zero too: one run, never a busy re-run
        timer._willBeInvokedAt = kNotScheduled;
      }
    }
    _running->fetch_add(due.size(), std::memory_order_relaxed);
    for (auto& timer : _passBuffer) Insert(std::move(timer), _nowTicks());
    _passBuffer.clear();
    _wakesBy = std::numeric_limits<int64_t>::max();
    if (!_timers.empty()) {
      // Rounded up: waking before the first entry is due would only spin through empty passes.
      _wakesBy = _timers.begin()->first;
      const int64_t ahead = _wakesBy - now;
      wait = (ahead + base::TicksPerMillisecond - 1) / base::TicksPerMillisecond;
    }
  }
  for (auto& timer : due) {
    _executor.Post([timer = std::move(timer), running = _running] {
      timer->Run();
      running->fetch_sub(1, std::memory_order_release);
    });
  }
  return wait;
}

bool TimerSchedule::Settled() {
  std::lock_guard lock(_mutex);
  if (!_timers.empty() && _timers.begin()->first <= _nowTicks()) {
    _sleep.Set();
    return false;
  }
  // A run that has returned made its re-arm under this lock before: it is among the entries.
  return _running->load(std::memory_order_acquire) == 0;
}

void TimerSchedule::Change(const std::shared_ptr<CustomTimer>& timer, base::Ticks dueTime,
                           base::Ticks period) {
  std::lock_guard lock(_mutex);
  // Checked under the lock, so a Dispose racing with this Change always unschedules last.
  if (timer->_disposed.load())
    throw base::ObjectDisposedException("CustomTimer", "Object disposed");
  Unschedule(*timer);
  timer->_period = dueTime;
  timer->_nextPeriod = period;
  if (dueTime < base::Ticks::zero()) {  // stopped, as the system timer is by an infinite due time
    timer->_willBeInvokedAt = kNotScheduled;
    return;
  }
  Insert(timer, _nowTicks());
  // A timer stopped since the last pass leaves the scheduler waking for nothing, and a pass then
  // finds the later entries: only an entry due before that wakes the scheduler now.
  if (timer->_willBeInvokedAt < _wakesBy) {
    _wakesBy = timer->_willBeInvokedAt;
    _sleep.Set();
  }
}

void TimerSchedule::Remove(CustomTimer& timer) {
  std::lock_guard lock(_mutex);
  Unschedule(timer);
  timer._willBeInvokedAt = kNotScheduled;
}

void TimerSchedule::Unschedule(CustomTimer& timer) {
  if (timer._willBeInvokedAt != kNotScheduled) _timers.erase(timer._willBeInvokedAt);
}

void TimerSchedule::Insert(std::shared_ptr<CustomTimer> timer, int64_t now) {
  int64_t key = now + timer->_period.count();
  // Equal due times never collide: a later arrival takes the first free tick after them.
  auto next = _timers.lower_bound(key);
  while (next != _timers.end() && next->first == key) {
    ++key;
    ++next;
  }
  timer->_willBeInvokedAt = key;
  _timers.emplace_hint(next, key, std::move(timer));
}

void TimerSchedule::RunForever() {
  for (;;) {
    int64_t wait = -1;
    logging::CatchAndLog(
        TimerScheduleLog(), [&] { wait = RunPass(); }, "Timer schedule pass failed");
    _sleep.WaitOne(std::chrono::milliseconds(wait));
  }
}

}  // namespace core
