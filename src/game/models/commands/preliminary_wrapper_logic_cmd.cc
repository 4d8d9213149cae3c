#include "game/models/commands/preliminary_wrapper_logic_cmd.h"

#include "base/exceptions.h"

namespace game::detail {
namespace {

bool IsPreliminaryCancellation(const std::exception_ptr& e) {
  if (!e) return false;
  try {
    std::rethrow_exception(e);
  } catch (const base::OperationCanceledException&) {
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

void PreliminaryWrapperCmdOutcome::OnActionOk() {
  Notifier().OnOk();
  Notifier().OnFinished();
}

void PreliminaryWrapperCmdOutcome::OnActionError(const std::exception_ptr& e) {
  SetException(e);  // the error handlers read it
  Notifier().OnError();
  Notifier().OnFinished();
  if (IsPreliminaryCancellation(e)) {
    // The failure that cancelled the waiting action is reported by the item it came from.
    Log().Warn(CommandName() + ": cancelled before it ran");
    return;
  }
  HandleError(e);
}

}  // namespace game::detail
