/*
 * Runs the gameplay model's periodic work from a one-shot timer. Start stores the timer and then
 * arms it; Tick checks that it was raised by the stored timer, runs its steps under the model's
 * guard and arms whatever timer is stored by then. Stop clears the stored timer and waits on
 * _working, so _timer tells a tick whether it is current and _working tells a stop whether a tick
 * is still busy.
 */
#include "game/models/gameplay/auto_refresh/user_thread.h"

#include <chrono>
#include <memory>
#include <utility>

#include "base/clock.h"
#include "base/exceptions.h"
#include "core/models/timers/timer_extensions.h"
#include "logging/boundary.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& UserThreadLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("UserThread");
  return log;
}

}  // namespace

void UserThread::GetServices(core::Services& services) {
  Service::GetServices(services);
  services.PullRequired(_timerFactory);
  services.PullRequired(_models);
  services.PullRequired(_normalizer);
  services.PullRequired(_autoRefresh);
  services.PullRequired(_activityConfirmer);
  services.PullRequired(_dailyUpdates);
  services.PullRequired(_profiler);
  services.PullRequired(_allianceLoader);
}

void UserThread::Start() {
  std::weak_ptr<UserThread> weak = std::static_pointer_cast<UserThread>(shared_from_this());
  // Made unarmed and stored before it is armed, so that the first tick finds itself current.
  std::shared_ptr<core::ITimer> timer = core::CreateTimer(
      *_timerFactory,
      [weak](core::ITimer& self) {
        if (auto thread = weak.lock()) thread->Tick(self);
      },
      -1, -1);
  _timer.store(timer);
  core::ChangeTimer(*timer, TickMs, -1);
}

void UserThread::Tick(core::ITimer& self) {
  // Reset must come before the _timer check: a stop that clears _timer just after the check then
  // finds the event reset and waits for this tick.
  _working.Reset();
  if (_timer.load().get() != &self) {  // stopped (or started anew) since this run was due
    _working.Set();
    return;
  }
  std::shared_ptr<platform::engine::IProfiler> profiler = _profiler.Get();
  // The guard lives inside this lambda, so it is released before _working is set. A failure of
  // Edit() itself ends up here, since RunStep covers only the steps.
  logging::CatchAndLog(
      UserThreadLog(),
      [&] {
        if (profiler) profiler->Start("User thread", "User thread");
        auto guard = _models->Edit();
        IGameplayModel& model = *guard.Model();
        if (!RunStep(Step::Normalize, [&] { _normalizer->Normalize(model, true); })) {
          _autoRefresh->SetForceRefreshRequired(true);
        }
        RunStep(Step::AutoRefresh, [&] { _autoRefresh->TryStart(); });
        RunStep(Step::ActivityConfirmer, [&] { _activityConfirmer->TryConfirm(guard); });
        RunStep(Step::DailyUpdates, [&] { _dailyUpdates->TryProcess(); });
        RunStep(Step::Alliance, [&] { _allianceLoader->TryLoad(guard); });
      },
      "User thread exception");
  _working.Set();  // every path gets here: the try above lets nothing out
  // Read again, because a stop during the steps leaves null here and nothing is armed.
  if (auto timer = _timer.load()) {
    try {
      core::ChangeTimer(*timer, TickMs, -1);
    } catch (const base::ObjectDisposedException&) {
      // A stop disposed it meanwhile: nothing is re-armed.
    }
  }
  if (profiler) profiler->Stop();
}

template <class F>
bool UserThread::RunStep(Step step, F&& f) {
  try {
    f();
    return true;
  } catch (...) {
    std::optional<int32_t>& loggedAt = _failureLoggedAt[static_cast<size_t>(step)];
    int32_t now = base::TickCount();
    // Failures at 1000, 1100 and 11000 ms are logged at the first and the last: 100 is below
    // 10000, 10000 is not. A negative difference, possible once the counter has run far enough,
    // counts as elapsed.
    if (!loggedAt || base::TickCountDifference(now, *loggedAt) >= kFailureLogIntervalMs ||
        base::TickCountDifference(now, *loggedAt) < 0) {
      loggedAt = now;
      UserThreadLog().Error("User thread exception", std::current_exception());
    }
    return false;
  }
}

void UserThread::Stop() {
  if (std::shared_ptr<core::ITimer> timer = _timer.exchange(nullptr)) timer->Dispose();
  if (!_working.WaitOne(std::chrono::milliseconds(5000)))
    UserThreadLog().Error("User thread stop timeout");
}

void UserThread::OnPause() {
  // Only a running timer sets _paused, so a resume never starts a thread that was not started
  // before the pause.
  if (_timer.load()) {
    Stop();
    _paused.store(true);
  }
}

void UserThread::OnResume() {
  if (_paused.exchange(false)) Start();
}

base::Task UserThread::OnUninitialize() {
  Stop();
  return Service::OnUninitialize();
}

}  // namespace game
