/*
 * Sends the leave request and adjusts the loaded alliance to the answer. The segment is fixed at
 * construction, while the alliance id is read from the player's record when the command starts. On
 * success the pushes are cancelled first, and then the player's rank in the member list decides
 * what happens to the alliance.
 */
#include "game/models/gameplay/modules/alliances/commands/leave_alliance_cmd.h"

#include <memory>

#include "base/exceptions.h"
#include "game/models/commands/game_logic_cmd_extensions.h"
#include "game/models/gameplay/modules/alliances/alliance_mission_expire_soon_notification.h"
#include "game/models/gameplay/modules/alliances/commands/alliance_cmd_rules.h"
#include "game/models/gameplay/modules/alliances/new_mission_available_notification.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(GameCmdFamily, ::game::LeaveAllianceIn, ::game::LeaveAllianceOut);

namespace game {

LeaveAllianceCmd::LeaveAllianceCmd() {
  SetServerMethod("Alliance.Leave");
  GameLogicCmdExtensions::SetCurrentAllianceSegment(*this, *_models);
}

LeaveAllianceCmd::In LeaveAllianceCmd::OnStart() {
  auto guard = _models->ReadOrUseCurrent();
  const IGameplayModelReadonly& model = *guard.Model();
  const ISpUserAllianceWrapperReadonly* membership =
      model.HasUser() ? model.User().Alliance() : nullptr;
  // A membership record can exist without an id; that counts as being in no alliance, and the
  // check makes the dereference below valid.
  if (!membership || !membership->Id()) {
    throw base::InvalidOperationException("The player is in no alliance.");
  }
  return {*membership->Id()};
}

void LeaveAllianceCmd::CancelMissionPushes(IGameplayModel& model) {
  const SpAllianceWrapper* alliance = model.Alliance();
  const ISpUserAllianceWrapperReadonly* membership =
      model.HasUser() ? model.User().Alliance() : nullptr;
  if (alliance && membership) {
    for (const auto& mission : alliance->Missions().All()) {
      if (mission->Finished) continue;
      if (membership->Missions().Has(mission->Id)) {
        std::make_shared<AllianceMissionExpireSoonNotification>(mission->Id)->Cancel();
      }
      // Only the first unfinished mission is considered, whether or not the player has a record of
      // it. With 1 finished and 2 and 3 running, only the push of 2 can be cancelled.
      break;
    }
  }
  std::make_shared<NewMissionAvailableNotification>()->Cancel();
}

LeaveAllianceCmd::OkStatus LeaveAllianceCmd::OnOk(const Out& output) {
  auto guard = _models->EditOrUseCurrent();
  IGameplayModel& model = *guard.Model();
  SpAllianceWrapper* alliance = model.Alliance();
  // Done before the early return below, so the new-mission push is cancelled even when the
  // alliance is no longer loaded.
  CancelMissionPushes(model);
  if (!alliance || !model.HasUser()) {
    WarnAllianceAnswerPartAbsent("Alliance.Leave", "loaded alliance");
    return OkStatus::Default;
  }
  const auto own = alliance->Membership().Members().One(model.User().Id());
  if (own && own->Rank == AllianceMemberRankId::Leader) {
    // Tested before either setter, so the deletion flag is never set here without its time.
    if (!output.DeletionTime) {
      WarnAllianceAnswerPartAbsent("Alliance.Leave", "deletion time");
      return OkStatus::Default;
    }
    alliance->SetDeletionInProgress(true);
    alliance->SetDeletionTime(output.DeletionTime);
  } else {
    // Also reached when the player is no longer in the member list.
    alliance->TryDisableAutoRefresh();
  }
  return OkStatus::Default;
}

}  // namespace game
