/*
 * Sends the daily command once enough calendar days lie between the last process time and now, one
 * command at a time and with a pause between attempts. The last process time, the tick reading of
 * the last attempt or failure, and the running command carry the state from call to call. The
 * callbacks update them, and the next TryProcess acts on the result.
 */
#include "game/models/gameplay/auto_refresh/daily_updates.h"

#include <string>
#include <utility>

#include "base/clock.h"
#include "game/models/gameplay/auto_refresh/process_daily_updates_cmd.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& DailyUpdatesLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("DailyUpdates");
  return log;
}

std::shared_ptr<core::ILogicCmd<>> CreateProcessDailyUpdatesCmd(CommandCallbacks callbacks) {
  auto cmd = std::make_shared<ProcessDailyUpdatesCmd>();
  cmd->IfOk(std::move(callbacks.onOk))
      .IfError(std::move(callbacks.onError))
      .IfFinished(std::move(callbacks.onFinished));
  return cmd;
}

}  // namespace

DailyUpdates::DailyUpdates(std::shared_ptr<ICorrectableTimeService> time)
    : createCommand(CreateProcessDailyUpdatesCmd), _time(std::move(time)) {}

void DailyUpdates::TryProcess() {
  if (!_time->IsCorrected()) return;
  base::DateTime now = _time->UtcNow();
  // MinValue stands for no time yet. The first call with a corrected clock takes now as the start,
  // so the date difference below is 0 days.
  if (_lastProcessTime.load() == base::DateTime::MinValue().Ticks()) {
    _lastProcessTime.store(now.Ticks());
    DailyUpdatesLog().Info("Initialized DailyUpdates service with date [ " + now.ToString() +
                           " ].");
  }
  base::DateTime last(_lastProcessTime.load());
  // Dates are compared, not elapsed hours: from 23:50 to 00:10 the next day counts as 1 day though
  // only 20 minutes have passed.
  if ((now.Date() - last.Date()).Days() < UpdateIntervalDays || _command.load()) return;
  int32_t updateTime = _updateTime.load();
  // A success clears this reading and a failure renews it, so a retry waits RetryTimeoutMs from
  // the failure.
  if (updateTime != kNone) {
    int32_t sinceMs = base::TickCountDifference(base::TickCount(), updateTime);
    if (sinceMs >= 0 && sinceMs < RetryTimeoutMs) return;
  }
  DailyUpdatesLog().Info("Processing daily updates. Last process time: " + last.ToString() +
                         ". Now: " + now.ToString() + ".");

  // The callbacks hold the service weakly: a reply after a restart finds nothing to update.
  std::weak_ptr<DailyUpdates> weak = std::static_pointer_cast<DailyUpdates>(shared_from_this());
  CommandCallbacks callbacks{[weak] {
                               if (auto self = weak.lock()) {
                                 self->_updateTime.store(kNone);
                                 self->_lastProcessTime.store(self->_time->UtcNow().Ticks());
                               }
                             },
                             [weak] {
                               if (auto self = weak.lock())
                                 self->_updateTime.store(base::TickCount());
                             },
                             [weak] {
                               if (auto self = weak.lock()) self->_command.store(nullptr);
                             }};
  std::shared_ptr<core::ILogicCmd<>> cmd = createCommand(std::move(callbacks));
  // Both fields are set before Execute, so that callbacks run inside it have the last word.
  _updateTime.store(base::TickCount());
  _command.store(cmd);
  cmd->Execute();
}

// Moves the last process time back by one interval, so the next TryProcess finds the interval
// passed. A running command or a retry pause still holds it back.
void DailyUpdates::ForceRefresh() {
  int64_t last = _lastProcessTime.load();
  // MinValue is left alone, as nothing can be subtracted from it. If another thread changes the
  // time in between, the failed exchange reloads last and the shift is computed again from the new
  // value.
  while (last != base::DateTime::MinValue().Ticks()) {
    int64_t earlier = (base::DateTime(last) - base::TimeSpan::FromDays(UpdateIntervalDays)).Ticks();
    if (_lastProcessTime.compare_exchange_weak(last, earlier)) return;
  }
}

base::Task DailyUpdates::OnUninitialize() {
  _command.store(nullptr);
  return Service::OnUninitialize();
}

}  // namespace game
