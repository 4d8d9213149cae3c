/*
 * Applies the server's partial answers to the loaded alliance's lists of requests and members and
 * to the block on limit extensions. The constructors only name the server method and keep the user
 * id; the edits wait for OnOkPartial, so a rejection leaves nothing to take back.
 */
#include "game/models/gameplay/modules/alliances/commands/alliance_member_cmds.h"

#include "game/models/gameplay/modules/alliances/commands/alliance_cmd_rules.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(AllianceCmdFamily, ::game::AllianceUserIn, ::game::AcceptAllianceRequestOut);
// Shared by decline and kick, which send the same input and expect no output.
GAME_NETWORK_CMD_FORM(AllianceCmdFamily, ::game::AllianceUserIn, void);
GAME_NETWORK_CMD_FORM(AllianceCmdFamily, void, void);

namespace game {

AcceptAllianceRequestCmd::AcceptAllianceRequestCmd(int64_t userId) : _userId(userId) {
  SetServerMethod("Alliance.AcceptRequest");
}

void AcceptAllianceRequestCmd::OnOkPartial(IGameplayModel& model, const AllianceUserIn& input,
                                           const AcceptAllianceRequestOut& output) {
  SpAllianceMembershipWrapper& membership = LoadedAlliance(model).Membership();
  // The request goes even if the answer lacks the member: accepting user 7 then drops request 7
  // and leaves the member list as it was.
  membership.Requests().Remove(input.UserId);
  if (output.AddedMember) {
    membership.Members().Add(output.AddedMember);
  } else {
    WarnAllianceAnswerPartAbsent("Alliance.AcceptRequest", "added member");
  }
}

DeclineAllianceRequestCmd::DeclineAllianceRequestCmd(int64_t userId) : _userId(userId) {
  SetServerMethod("Alliance.DeclineRequest");
}

void DeclineAllianceRequestCmd::OnOkPartial(IGameplayModel& model, const AllianceUserIn& input) {
  LoadedAlliance(model).Membership().Requests().Remove(input.UserId);
}

KickFromAllianceCmd::KickFromAllianceCmd(int64_t userId) : _userId(userId) {
  SetServerMethod("Alliance.Kick");
}

void KickFromAllianceCmd::OnOkPartial(IGameplayModel& model, const AllianceUserIn& input) {
  LoadedAlliance(model).Membership().Members().Remove(input.UserId);
}

ExtendAllianceCmd::ExtendAllianceCmd() { SetServerMethod("Alliance.Extend"); }

void ExtendAllianceCmd::OnOkPartial(IGameplayModel& model) {
  // The answer has no body, so there is no new limit to apply here.
  LoadedAlliance(model).Membership().Members().SetLimitExtensionsBlocked(true);
}

}  // namespace game
