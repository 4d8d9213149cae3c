/*
 * Removes a player's invitation from the loaded alliance once the server agrees. OnOkPartial works
 * from the input that Start built, so the invitation removed is the one named in the request.
 */
#include "game/models/gameplay/modules/alliances/commands/cancel_alliance_invitation_cmd.h"

#include <memory>

#include "game/models/gameplay/modules/alliances/alliance_notifications.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/user_wrapper.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(AllianceCmdFamily, ::game::CancelAllianceInvitationIn, void);

namespace game {

CancelAllianceInvitationCmd::CancelAllianceInvitationCmd(int64_t userId) : _userId(userId) {
  SetServerMethod("Alliance.CancelInvitation");
}

CancelAllianceInvitationIn CancelAllianceInvitationCmd::Start(
    const IGameplayModelReadonly& /*model*/) {
  return {_userId};
}

void CancelAllianceInvitationCmd::OnOkPartial(IGameplayModel& model,
                                              const CancelAllianceInvitationIn& input) {
  LoadedAlliance(model).Membership().Invitations().Remove(input.UserId);
  // The notifications part may be null; the invitation is already gone by then, and only the
  // notice is skipped.
  if (IGameNotificationWrapper* notifications = model.User().Notifications()) {
    notifications->Enqueue(std::make_shared<AllianceInvitationDeleteNotification>());
  }
}

}  // namespace game
