/*
 * Sends the loaded alliance's id and, on success, clears the deletion flag and time of that same
 * alliance. OnStart keeps the id in _allianceId and releases its read guard on return, so OnOk has
 * to fetch the alliance again and compare ids before editing.
 */
#include "game/models/gameplay/modules/alliances/commands/cancel_alliance_deletion_cmd.h"

#include "base/exceptions.h"
#include "game/models/commands/game_logic_cmd_extensions.h"
#include "game/models/gameplay/modules/alliances/commands/alliance_cmd_rules.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(GameCmdFamily, int64_t, void);

namespace game {

CancelAllianceDeletionCmd::CancelAllianceDeletionCmd() {
  SetServerMethod("Alliance.CancelDeletion");
  GameLogicCmdExtensions::SetCurrentAllianceSegment(*this, *_models);
}

int64_t CancelAllianceDeletionCmd::OnStart() {
  auto guard = _models->ReadOrUseCurrent();
  const ISpAllianceWrapperReadonly* alliance =
      static_cast<const IGameplayModelReadonly&>(*guard.Model()).Alliance();
  if (!alliance) throw base::InvalidOperationException("Alliance not found");
  _allianceId = alliance->Id();
  return _allianceId;
}

CancelAllianceDeletionCmd::OkStatus CancelAllianceDeletionCmd::OnOk() {
  auto guard = _models->EditOrUseCurrent();
  SpAllianceWrapper* alliance = guard.Model()->Alliance();
  // If the command went out for alliance 5 and alliance 8 is loaded by now, the answer is dropped
  // with a warning and 8 keeps its own deletion state.
  if (!alliance || alliance->Id() != _allianceId) {
    WarnAllianceAnswerPartAbsent("Alliance.CancelDeletion", "loaded alliance of the request");
    return OkStatus::Default;
  }
  alliance->SetDeletionInProgress(false);
  alliance->SetDeletionTime(std::nullopt);
  return OkStatus::Default;
}

}  // namespace game
