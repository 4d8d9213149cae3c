#pragma once

// Once per UTC day of the server-corrected clock the player's daily updates run on the server
// ("DailyUpdates.Process"), and the reply is merged as any user command's. The first corrected
// tick only records the date, so a fresh sign-in runs nothing; a failed run is retried 5 s after
// its failure while the day is still due.
//
// Threads: TryProcess runs on the user thread under the tick's edit guard; the command's
// callbacks run wherever its reply is handled, so every field they write is an atomic.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "base/atomic_shared_ptr.h"
#include "base/date_time.h"
#include "base/task.h"
#include "core/app/service.h"
#include "core/models/commands/cmd_interfaces.h"
#include "game/models/gameplay/auto_refresh/command_callbacks.h"
#include "game/models/gameplay/time_service.h"

namespace game {

class DailyUpdates : public core::Service {
 public:
  static constexpr int32_t UpdateIntervalDays = 1;
  static constexpr int32_t RetryTimeoutMs = 5000;

  // Makes the command of one run with `callbacks` bound, not executed yet. By default a
  // ProcessDailyUpdatesCmd; tests put a stand-in here before the first tick.
  using CommandFactory =
      std::function<std::shared_ptr<core::ILogicCmd<>>(CommandCallbacks callbacks)>;

  explicit DailyUpdates(std::shared_ptr<ICorrectableTimeService> time);

  // The user thread's turn.
  virtual void TryProcess();
  // Makes the next turn run the daily updates again (the last run moves back a day); nothing
  // before the first corrected turn recorded a date.
  void ForceRefresh();

  CommandFactory createCommand;

 protected:
  // Forgets the command in flight.
  base::Task OnUninitialize() override;

 private:
  static constexpr int32_t kNone = INT32_MIN;  // _updateTime without a reading

  const std::shared_ptr<ICorrectableTimeService> _time;
  std::atomic<int64_t> _lastProcessTime{base::DateTime::MinValue().Ticks()};  // MinValue: unset
  std::atomic<int32_t> _updateTime{kNone};  // base::TickCount() of the last start or failure
  base::AtomicSharedPtr<core::ILogicCmd<>> _command;
};

}  // namespace game
