#pragma once

// Sends "ConfirmActivity" when the player's state has been normalized to within 15 s of the bound
// of its time-driven statistics (last activity plus the server's delta) and nothing else talks to
// the server: no confirmation in flight, no user command running or waiting. The reply moves the
// bound on. Attempts wait 2 s after a success and 4, 8, 16, 32, then 64 s after failures.
//
// Threads: TryConfirm runs on the user thread under the tick's edit guard; the command's
// callbacks on the reply's thread, so the fields they write are atomics.

#include <functional>
#include <memory>

#include "base/atomic_shared_ptr.h"
#include "base/date_time.h"
#include "base/task.h"
#include "core/app/service.h"
#include "core/models/commands/cmd_interfaces.h"
#include "game/models/commands/user_logic_cmd_queue.h"
#include "game/models/gameplay/activity_confirmer.h"
#include "game/models/gameplay/auto_refresh/command_callbacks.h"
#include "game/models/gameplay/auto_refresh/dynamic_timeout.h"

namespace game {

class ActivityConfirmer final : public core::Service, public IActivityConfirmer {
 public:
  // How close to the bound a confirmation goes out.
  static base::TimeSpan Delta() { return base::TimeSpan::FromSeconds(15); }

  // The player's normalization time and the bound of its time-driven statistics, read under the
  // guard from the player's normalization part.
  struct NormalizationTimes {
    base::DateTime Time;
    base::DateTime StatsNormalizationBoundTime;
  };
  using TimesReader = std::function<NormalizationTimes(IGameplayModel& model)>;
  // Makes the command of one confirmation with `callbacks` bound, not executed yet. By default a
  // ConfirmActivityCmd; tests put a stand-in here.
  using CommandFactory = std::function<std::shared_ptr<core::ILogicCmd<>>(CommandCallbacks)>;

  // Reads the signed-in player's model: the normalization part's time and bound (sign-in filed
  // the server's normalization settings and built the common part's last activity time).
  explicit ActivityConfirmer(std::shared_ptr<IUserLogicCmdQueue> cmdQueue);
  ActivityConfirmer(std::shared_ptr<IUserLogicCmdQueue> cmdQueue, TimesReader readTimes);

  // The player's times as the default reader takes them. InvalidOperationException before the
  // player's model has its normalization part; the bound's own errors (no normalization
  // settings, no common part) go to the caller.
  static NormalizationTimes ReadPlayerTimes(IGameplayModel& model);

  void TryConfirm(GameplayGuard guard) override;

  CommandFactory createCommand;

 protected:
  // Forgets the confirmation in flight.
  base::Task OnUninitialize() override;

 private:
  const std::shared_ptr<IUserLogicCmdQueue> _cmdQueue;
  const TimesReader _readTimes;
  base::AtomicSharedPtr<core::ILogicCmd<>> _cmd;
  DynamicTimeout _timeout{2000, [](int32_t ms) { return ms * 2 > 64000 ? 64000 : ms * 2; }};
};

}  // namespace game
