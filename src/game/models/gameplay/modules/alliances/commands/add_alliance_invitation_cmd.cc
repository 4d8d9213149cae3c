/*
 * Sends the invited player's id and writes a partial answer into the loaded alliance's membership.
 * The id is fixed at construction, Start reads nothing from the model, and OnOkPartial takes the
 * id from the input again to find the join request.
 */
#include "game/models/gameplay/modules/alliances/commands/add_alliance_invitation_cmd.h"

#include "game/models/gameplay/modules/alliances/alliance_notifications.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/user_wrapper.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(AllianceCmdFamily, ::game::AddAllianceInvitationIn,
                      ::game::AddAllianceInvitationOut);

namespace game {

AddAllianceInvitationCmd::AddAllianceInvitationCmd(int64_t userId) : _userId(userId) {
  SetServerMethod("Alliance.AddInvitation");
}

AddAllianceInvitationIn AddAllianceInvitationCmd::Start(const IGameplayModelReadonly& /*model*/) {
  return {_userId};
}

void AddAllianceInvitationCmd::OnOkPartial(IGameplayModel& model,
                                           const AddAllianceInvitationIn& input,
                                           const AddAllianceInvitationOut& output) {
  SpAllianceMembershipWrapper& membership = LoadedAlliance(model).Membership();
  // The two parts are tested separately, so an answer with neither changes nothing.
  if (output.Member) {
    membership.Members().Add(output.Member);
    membership.Requests().Remove(input.UserId);
  }
  if (output.Invitation) {
    membership.Invitations().Add(output.Invitation);
    // Without a notification wrapper the invitation is still stored and only the notice is
    // dropped.
    if (IGameNotificationWrapper* notifications = model.User().Notifications()) {
      notifications->Enqueue(std::make_shared<AllianceInvitationSentNotification>());
    }
  }
}

}  // namespace game
