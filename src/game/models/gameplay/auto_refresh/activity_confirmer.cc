/*
 * Decides on each call whether to send one confirmation, and ties that command's outcome to the
 * pacing of the next attempt. The in-flight slot, the timeout and the command queue are tested
 * first, then the player's times, and a command is built only when all of them allow it. The
 * finish callback empties the slot, while success and failure reset or lengthen the wait.
 */
#include "game/models/gameplay/auto_refresh/activity_confirmer.h"

#include <utility>

#include "base/exceptions.h"
#include "game/models/gameplay/auto_refresh/confirm_activity_cmd.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {
namespace {

std::shared_ptr<core::ILogicCmd<>> CreateConfirmActivityCmd(CommandCallbacks callbacks) {
  auto cmd = std::make_shared<ConfirmActivityCmd>();
  cmd->IfOk(std::move(callbacks.onOk))
      .IfError(std::move(callbacks.onError))
      .IfFinished(std::move(callbacks.onFinished));
  return cmd;
}

}  // namespace

ActivityConfirmer::ActivityConfirmer(std::shared_ptr<IUserLogicCmdQueue> cmdQueue)
    : ActivityConfirmer(std::move(cmdQueue), ReadPlayerTimes) {}

ActivityConfirmer::ActivityConfirmer(std::shared_ptr<IUserLogicCmdQueue> cmdQueue,
                                     TimesReader readTimes)
    : createCommand(CreateConfirmActivityCmd),
      _cmdQueue(std::move(cmdQueue)),
      _readTimes(std::move(readTimes)) {
  // The checks read the members because the parameters have been moved from by now.
  if (!_cmdQueue) throw base::ArgumentNullException("cmdQueue");
  if (!_readTimes) throw base::ArgumentNullException("readTimes");
}

ActivityConfirmer::NormalizationTimes ActivityConfirmer::ReadPlayerTimes(IGameplayModel& model) {
  const SpUserNormalizationWrapper* normalization =
      model.HasUser() ? model.User().Normalization() : nullptr;
  if (!normalization) {
    throw base::InvalidOperationException("The player's model has no normalization part");
  }
  return NormalizationTimes{normalization->Time(), normalization->StatsNormalizationBoundTime()};
}

void ActivityConfirmer::TryConfirm(GameplayGuard guard) {
  // In this order: an expired timeout restarts even when the queue then holds the confirmation.
  if (_cmd.load() || !_timeout.Expired() || _cmdQueue->IsCommandRunning(guard) ||
      _cmdQueue->GetPendingCount(guard) > 0) {
    return;
  }
  // With the bound at 12:10:00, a time of 12:09:40 leaves 20 s and nothing is sent. At 12:09:45
  // the 15 s left are not more than Delta, so the confirmation goes out, as it does once the bound
  // has passed.
  NormalizationTimes times = _readTimes(*guard.Model());
  // Still more than Delta before the bound (a span, so no bound is out of the time range).
  if (times.StatsNormalizationBoundTime - times.Time > Delta()) return;

  // The confirmer holds the command and the command holds its callbacks, so a strong pointer here
  // would close an ownership cycle.
  std::weak_ptr<ActivityConfirmer> weak =
      std::static_pointer_cast<ActivityConfirmer>(shared_from_this());
  CommandCallbacks callbacks{[weak] {
                               if (auto self = weak.lock()) self->_timeout.Reset();
                             },
                             [weak] {
                               if (auto self = weak.lock()) self->_timeout.Increase();
                             },
                             [weak] {
                               if (auto self = weak.lock()) self->_cmd.store(nullptr);
                             }};
  std::shared_ptr<core::ILogicCmd<>> cmd = createCommand(std::move(callbacks));
  // Stored before Execute: if the command finished inside that call, a later store would put a
  // finished command back and block further attempts.
  _cmd.store(cmd);
  cmd->Execute();
}

base::Task ActivityConfirmer::OnUninitialize() {
  _cmd.store(nullptr);
  return Service::OnUninitialize();
}

}  // namespace game
