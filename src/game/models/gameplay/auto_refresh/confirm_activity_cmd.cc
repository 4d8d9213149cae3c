/*
 * Builds a request from the freshly normalized model, then settles it against the reply or the
 * failure. On success the sent changes are acknowledged whatever the long-poll service's state,
 * but the reply's player data is merged only while that service is allowed.
 */
#include "game/models/gameplay/auto_refresh/confirm_activity_cmd.h"

#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(GameCmdFamily, ::game::UserRequestDto<>, ::game::UserResponseDto<>);

namespace game {

ConfirmActivityCmd::ConfirmActivityCmd() {
  SetServerMethod("ConfirmActivity");
  SetFailover(false);
}

UserRequestDto<> ConfirmActivityCmd::OnStart() {
  auto guard = _models->EditOrUseCurrent();
  IGameplayModel& model = *guard.Model();
  // Normalized first, so the request is filled from up-to-date state under the same guard.
  _normalizer->Normalize(model, false);
  UserRequestDto<> dto;
  model.User().SetRequest(dto, UserChanges());
  return dto;
}

ConfirmActivityCmd::OkStatus ConfirmActivityCmd::OnOk(const UserResponseDto<>& output) {
  auto guard = _models->Edit();
  IGameplayModel& model = *guard.Model();
  const UserRequestDto<>& request = Input()->Value;
  if (request.UserChanges)
    model.User().ChangesSent(*request.UserChanges, output.UserChangesResponse);
  if (!_autoRefresh->Allowed()) {
    Log().Warn("ConfirmActivity: user update rejected, other command in progress.");
  } else {
    UserResponseDto<> response = output;  // the merge takes the reply's records
    if (model.User().ProcessResponse(response) != ResponseKind::Full) {
      model.User().UpdateLastActivityTime();
    }
  }
  _normalizer->Normalize(model, false);
  return OkStatus::Default;
}

void ConfirmActivityCmd::OnError(const std::exception_ptr& e) {
  // Without an input the command failed before its request was built, so the player's model has no
  // request to take back.
  if (Input()) {
    auto guard = _models->Edit();
    guard.Model()->User().ProcessError(Input()->Value, e);
  }
  GameLogicCmd::OnError(e);
}

}  // namespace game
