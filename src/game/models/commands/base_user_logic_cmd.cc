/*
 * Runs the steps of a user command that do not depend on its record types, switching the
 * normalizer's mode and driving the command queue. Enqueue takes its own guard; the other steps
 * work on the model or guard their caller passes in. Two flags link steps across calls: the
 * caller's `light` tells AbandonRequest whether there is a mode to leave, and _leftRunningSlot
 * tells TakeFailure that the running item may no longer be this command.
 */
#include "game/models/commands/base_user_logic_cmd.h"

#include "base/exceptions.h"
#include "game/models/gameplay/normalizer.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game::detail {

UserLogicCmdSteps::UserLogicCmdSteps()
    : _modelService(core::PullRequired<core::IGuardService<IGameplayModel>>()),
      _normalizer(core::PullRequired<INormalizer>()),
      _cmdQueue(core::PullRequired<IUserLogicCmdQueue>()) {}

UserLogicCmdSteps::~UserLogicCmdSteps() = default;

void UserLogicCmdSteps::Enqueue(const std::shared_ptr<IUserLogicCmdQueueable>& cmd) {
  auto guard = _modelService->EditOrUseCurrent();
  _cmdQueue->ExecuteCommand(guard, cmd);
}

void UserLogicCmdSteps::RestoreFullMode(IGameplayModel& model) {
  _normalizer->SetMode(model, NormalizationMode::Full, true);
}

void UserLogicCmdSteps::NormalizeBeforeRequest(IGameplayModel& model) {
  _normalizer->Normalize(model, false);
}

void UserLogicCmdSteps::EnterLightMode(IGameplayModel& model, bool& light) {
  _normalizer->SetMode(model, NormalizationMode::Light, true);
  // Set between the two calls: if Normalize throws, the caller's catch passes true to
  // AbandonRequest, which restores full mode; if SetMode throws, it stays false.
  light = true;
  _normalizer->Normalize(model, false);
}

void UserLogicCmdSteps::AbandonRequest(GameplayGuard guard, IGameplayModel& model, bool light) {
  if (light) _normalizer->SetMode(model, NormalizationMode::Full, true);
  LeaveRunningSlot(guard);
}

ResponseKind UserLogicCmdSteps::TakeReply(IGameplayModel& model, const UserRequestDto<>& request,
                                          UserResponseDto<>& reply) {
  SpUserWrapper& user = model.User();
  if (request.UserChanges) user.ChangesSent(*request.UserChanges, reply.UserChangesResponse);
  ResponseKind kind = user.ProcessResponse(reply);
  switch (kind) {
    case ResponseKind::Partial:
      _normalizer->SetMode(model, NormalizationMode::Full, true);
      break;
    case ResponseKind::Full:
      // A full reply has replaced the player's state, so the values saved on entering light mode
      // are stale and are not put back, unlike after a partial one.
      _normalizer->SetMode(model, NormalizationMode::Full, false);
      break;
    default:
      throw base::InvalidOperationException("Unknown response kind");
  }
  return kind;
}

void UserLogicCmdSteps::ConfirmActivity(IGameplayModel& model) {
  model.User().UpdateLastActivityTime();
}

void UserLogicCmdSteps::FinishReply(GameplayGuard guard, IGameplayModel& model) {
  _normalizer->Normalize(model, false);
  _cmdQueue->ExecutePendingCommand(guard);
}

void UserLogicCmdSteps::TakeFailure(GameplayGuard guard, IGameplayModel& model,
                                    const UserRequestDto<>* request, const std::exception_ptr& e) {
  if (!_leftRunningSlot || !_cmdQueue->IsCommandRunning(guard)) _cmdQueue->UndoCommands(guard);
  // The request is null when the build failed before it produced a record.
  if (request) model.User().ProcessError(*request, e);
}

void UserLogicCmdSteps::LeaveRunningSlot(GameplayGuard guard) {
  // Set before the cancellation, so it already holds while cancelled items' handlers run.
  _leftRunningSlot = true;
  _cmdQueue->CancelCommands(guard);
}

}  // namespace game::detail
