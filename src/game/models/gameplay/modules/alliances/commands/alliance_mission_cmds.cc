/*
 * Claims mission rewards and marks outros as watched in the player's alliance missions. Validate
 * reads the missions through MissionsOf, and the edits look them up again through MissionsToEdit,
 * since the model can change before the answer arrives. The two claims touch the model only in
 * Edit, inside ApplyServerReply; the outro is changed in PreEdit and stays reversible through
 * _undo.
 */
#include "game/models/gameplay/modules/alliances/commands/alliance_mission_cmds.h"

#include "base/exceptions.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/commands/bank_cmd_steps.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::AllianceMissionIn,
                      ::game::AllianceMissionClaimRewardOut);
GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::AllianceMissionIn, void);

namespace game {
namespace {

// A null alliance part throws here, before any mission rule is checked. MissionsToEdit does the
// same for the editable model.
const ISpUserAllianceMissionsWrapperReadonly& MissionsOf(const IGameplayModelReadonly& model) {
  const ISpUserAllianceWrapperReadonly* alliance = model.User().Alliance();
  if (!alliance) throw base::InvalidOperationException("The player has no alliance module.");
  return alliance->Missions();
}

SpUserAllianceMissionsWrapper& MissionsToEdit(IGameplayModel& model) {
  SpUserAllianceWrapper* alliance = model.User().Alliance();
  if (!alliance) throw base::InvalidOperationException("The player has no alliance module.");
  return alliance->Missions();
}

}  // namespace

AllianceMissionClaimRewardCmd::AllianceMissionClaimRewardCmd(int32_t missionId) {
  _input.MissionId = missionId;
  SetServerMethod("AllianceMissions.ClaimReward");
}

void AllianceMissionClaimRewardCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  MissionsOf(model).EnsureCanClaimReward(input.MissionId);
}

void AllianceMissionClaimRewardCmd::Edit(IGameplayModel& model, const In& input,
                                         const Out& output) {
  ApplyServerReply(_autoRefresh.Get().get(), [&] {
    SpUserAllianceMissionsWrapper& missions = MissionsToEdit(model);
    (void)missions.Required(input.MissionId);
    // The mission and the bank are both looked up before the first change, so a lookup that throws
    // leaves the mission unclaimed and no prize given.
    SpBankStorageWrapper& bank = BankToEdit(model);
    missions.ClaimReward(input.MissionId);
    // Queued ahead of the prize. An answer without a prize hands Give an empty Prize instead of
    // null, so the mission still ends up claimed.
    missions.OnChanged.Enqueue();
    (void)bank.Give(output.Prize ? output.Prize : std::make_shared<game::Prize>(),
                    /*report=*/true);
    bank.OnChanged.Enqueue();
  });
}

AllianceMissionWatchOutroCmd::AllianceMissionWatchOutroCmd(int32_t missionId) {
  _input.MissionId = missionId;
  SetServerMethod("AllianceMissions.WatchOutro");
}

void AllianceMissionWatchOutroCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  MissionsOf(model).EnsureCanWatchOutro(input.MissionId);
}

void AllianceMissionWatchOutroCmd::PreEdit(IGameplayModel& model, const In& input) {
  SpUserAllianceMissionsWrapper& missions = MissionsToEdit(model);
  // The new undo step is combined with the state already held, which starts as the empty one and
  // not as null; Undo relies on that when it dereferences _undo unchecked.
  _undo = UndoState::With(_undo, missions.WatchOutro(input.MissionId));
  missions.OnChanged.Enqueue();
}

void AllianceMissionWatchOutroCmd::Undo(IGameplayModel& model, const In& /*input*/) {
  _undo->Undo(model);
  // Back to the empty state, so a repeated Undo does not revert the same step twice.
  _undo = UndoState::EmptyGameplay();
  // Unlike MissionsToEdit, a null alliance part is tolerated: the state is already reverted and
  // only the event would be left out.
  if (SpUserAllianceWrapper* alliance = model.User().Alliance()) {
    alliance->Missions().OnChanged.Enqueue();
  }
}

AllianceMissionsClaimMissedRewardsCmd::AllianceMissionsClaimMissedRewardsCmd() {
  SetServerMethod("AllianceMissions.ClaimMissedRewards");
}

void AllianceMissionsClaimMissedRewardsCmd::Validate(const IGameplayModelReadonly& model) {
  MissionsOf(model).EnsureCanClaimMissedRewards();
}

void AllianceMissionsClaimMissedRewardsCmd::Edit(IGameplayModel& model) {
  // The missions are looked up inside the lambda, so a missing alliance part throws within
  // ApplyServerReply and not ahead of it.
  ApplyServerReply(_autoRefresh.Get().get(), [&] { MissionsToEdit(model).ClaimMissedRewards(); });
}

}  // namespace game
