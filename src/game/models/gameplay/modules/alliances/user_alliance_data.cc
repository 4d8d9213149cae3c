/*
 * Merges a received copy of the player's alliance data into the held one and queues change events
 * on the player's alliance wrapper. Plain fields share one `changed` flag and so at most one
 * event, while requests and invitations queue theirs through callbacks. The received copy is
 * partly moved from and shouldn't be read afterwards.
 */
#include "game/models/gameplay/modules/alliances/user_alliance_data.h"

#include <functional>
#include <utility>

#include "game/models/common/updatable.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::UserAllianceData);

namespace game {

namespace {

void QueueUserAllianceChanged(SpUserWrapper& user) {
  // Without an alliance wrapper the data is still updated, but no event is queued.
  if (SpUserAllianceWrapper* alliance = user.Alliance()) alliance->OnChanged.Enqueue();
}

}  // namespace

void UserAllianceData::Update(SpUserWrapper& user, UserAllianceData& other) {
  bool changed = UpdatableExtensions::Update(AllianceId, other.AllianceId);
  // The call stands left of `||` so that it still runs when `changed` is already true; the other
  // way round, the rank would be skipped.
  changed = UpdatableExtensions::Update(RankId, other.RankId) || changed;
  // Compares pointers, not contents, so an equal but separate object counts as a change.
  if (Missions != other.Missions) {
    Missions = std::move(other.Missions);
    changed = true;
  }
  const auto requestEvent = [](SpUserWrapper& owner,
                               const std::shared_ptr<UserAllianceRequest>& /*request*/) {
    QueueUserAllianceChanged(owner);
  };
  UpdatableExtensions::UpdateAll<SpUserWrapper, UserAllianceRequest>(
      user, Requests, std::move(other.Requests),
      [](const UserAllianceRequest& a, const UserAllianceRequest& b) {
        return a.AllianceId == b.AllianceId;
      },
      requestEvent, requestEvent);
  const auto invitationEvent = [](SpUserWrapper& owner,
                                  const std::shared_ptr<UserAllianceInvitation>& /*invitation*/) {
    QueueUserAllianceChanged(owner);
  };
  UpdatableExtensions::UpdateAll<SpUserWrapper, UserAllianceInvitation>(
      user, Invitations, std::move(other.Invitations),
      [](const UserAllianceInvitation& a, const UserAllianceInvitation& b) {
        return a.AllianceId == b.AllianceId;
      },
      invitationEvent, invitationEvent);
  changed = UpdatableExtensions::Update(JoinDate, other.JoinDate) || changed;
  if (changed) QueueUserAllianceChanged(user);
}

}  // namespace game
