/*
 * Adds and withdraws the player's join requests, at different moments. AddAllianceRequestCmd
 * changes nothing until the answer brings the request, and takes the edit guard itself because
 * OnOk is given no model. CancelAllianceRequestCmd is handed the model: Validate looks for the
 * request, PreEdit removes it and keeps the undo state, and Undo puts it back.
 */
#include "game/models/gameplay/modules/alliances/commands/alliance_request_cmds.h"

#include <algorithm>
#include <utility>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/commands/game_logic_cmd_extensions.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/network/network_cmd_forms.h"
#include "game/models/protocol/error_codes.h"

GAME_NETWORK_CMD_FORM(GameCmdFamily, ::game::AddAllianceRequestIn, ::game::AddAllianceRequestOut);
GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::CancelAllianceRequestIn,
                      ::game::CancelAllianceRequestOut);

namespace game {

AddAllianceRequestCmd::AddAllianceRequestCmd(int64_t allianceId)
    : _request{.AllianceId = allianceId} {
  SetServerMethod("Alliance.AddRequest");
  // Needs _models, which its member initializer has filled before this body runs.
  GameLogicCmdExtensions::SetSegment(*this, *_models, allianceId);
}

AddAllianceRequestCmd::OkStatus AddAllianceRequestCmd::OnOk(const Out& output) {
  // Tested before the guard is taken, so an answer without a request opens no edit.
  if (!output.Request) return OkStatus::Default;
  auto guard = _models->EditOrUseCurrent();
  SpUserAllianceWrapper* alliance = guard.Model()->User().Alliance();
  if (!alliance) throw base::InvalidOperationException("The player's model has no alliance part");
  alliance->AddRequest(output.Request);
  return OkStatus::Default;
}

CancelAllianceRequestCmd::CancelAllianceRequestCmd(int64_t allianceId) {
  _input.AllianceId = allianceId;
  SetServerMethod("Alliance.CancelRequest");
}

void CancelAllianceRequestCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  const ISpUserAllianceWrapperReadonly* alliance = model.User().Alliance();
  // Null entries are skipped, and a player without an alliance part counts as holding no request.
  // With a null entry and one for alliance 12, withdrawing 12 passes and 13 is refused.
  const bool held =
      alliance && std::any_of(alliance->Requests().begin(), alliance->Requests().end(),
                              [&input](const std::shared_ptr<UserAllianceRequest>& request) {
                                return request && request->AllianceId == input.AllianceId;
                              });
  if (!held) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Alliance_RequestNotFound),
                               "Request not found");
  }
}

void CancelAllianceRequestCmd::PreEdit(IGameplayModel& model, const In& input) {
  SpUserAllianceWrapper* alliance = model.User().Alliance();
  // Validate refuses a null alliance part, so meeting one here means that check did not run on
  // this state of the model.
  if (!alliance) throw base::InvalidOperationException("The withdrawal was not validated.");
  _undo = alliance->RemoveRequest(input.AllianceId);
}

void CancelAllianceRequestCmd::Undo(IGameplayModel& model, const In& /*input*/) {
  // The exchange empties _undo before reverting, so a second call does nothing, as does a call
  // when PreEdit stored no state.
  if (auto undo = std::exchange(_undo, nullptr)) undo->Undo(model);
}

}  // namespace game
