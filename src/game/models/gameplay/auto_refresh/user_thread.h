#pragma once

// The user thread: a one-shot 100 ms timer re-armed at the end of each tick, so ticks never
// overlap and come 100 ms after the end of the previous one. Each tick takes the gameplay model's
// edit guard, normalizes the player's state to now in light mode and gives the long poll, the
// activity confirmation, the daily updates and the alliance loader their turn, in that order.
//
// Ownership: the timer's callback holds the service weakly; the service disposes its timer at
// stop. Threads: Start, the pause and resume hooks and uninitialization run on the main thread;
// a tick runs on a thread-pool thread. A stop waits up to 5 s for a tick in flight, so never stop
// or pause while holding the model's guard. A tick that comes after a stop (its timer disposed
// or replaced) touches nothing.
//
// Each step of a tick runs in its own try: one failing step (a bad record the normalizer cannot
// replay, a poller's fault) never holds the others back, a failed normalization asks the next
// long poll for the player's whole state, and each step's failure is logged at most once per
// 10 s.

#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <optional>

#include "base/atomic_shared_ptr.h"
#include "base/reset_event.h"
#include "base/task.h"
#include "core/app/service.h"
#include "core/models/guards/guard_service.h"
#include "core/models/timers/timer_interfaces.h"
#include "game/models/gameplay/activity_confirmer.h"
#include "game/models/gameplay/auto_refresh/daily_updates.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/alliance_loader.h"
#include "game/models/gameplay/normalizer.h"
#include "game/models/gameplay/user_thread.h"
#include "platform/engine/profiler.h"

namespace game {

class UserThread final : public core::Service, public IUserThread {
 public:
  static constexpr int32_t TickMs = 100;
  // A step's failures after a logged one stay unlogged for this long.
  static constexpr int32_t kFailureLogIntervalMs = 10'000;

  UserThread() = default;

  void Start() override;

 protected:
  void GetServices(core::Services& services) override;
  void OnPause() override;
  void OnResume() override;
  base::Task OnUninitialize() override;

 private:
  enum class Step : int32_t { Normalize, AutoRefresh, ActivityConfirmer, DailyUpdates, Alliance };

  void Tick(core::ITimer& self);
  // Runs `step` of the tick, catching and (throttled) logging its failure; true when it passed.
  template <class F>
  bool RunStep(Step step, F&& f);
  void Stop();

  core::Dep<core::ITimerFactory> _timerFactory;
  core::Dep<core::IGuardService<IGameplayModel>> _models;
  core::Dep<INormalizer> _normalizer;
  core::Dep<IAutoRefresh> _autoRefresh;
  core::Dep<IActivityConfirmer> _activityConfirmer;
  core::Dep<DailyUpdates> _dailyUpdates;
  core::Dep<IAllianceLoader> _allianceLoader;
  core::Dep<platform::engine::IProfiler> _profiler;

  // Reset while a tick works, so that a stop can wait for it. Lives as long as the service.
  base::ManualResetEvent _working{true};
  base::AtomicSharedPtr<core::ITimer> _timer;  // none while stopped
  std::atomic<bool> _paused{false};
  // base::TickCount() of each step's last logged failure. Only ticks touch it, one at a time.
  std::array<std::optional<int32_t>, 5> _failureLoggedAt;
};

}  // namespace game
