#pragma once

// Invites a player into the player's loaded alliance ("Alliance.AddInvitation"). On a partial
// answer the new member (when the player had asked to join) is added and its request removed,
// then the invitation is added and the invitation-sent notice queued; a full answer brings them
// with the alliance's data and queues nothing.

#include <cstdint>
#include <memory>

#include "game/models/commands/alliance_logic_cmds.h"
#include "game/models/gameplay/modules/alliances/alliance_game_data.h"
#include "game/models/gameplay/modules/alliances/alliance_invitation.h"
#include "json/record.h"

namespace game {

struct AddAllianceInvitationIn {
  int64_t UserId = 0;  // the invited player

  JSON_RECORD(AddAllianceInvitationIn, JF(UserId, "i"));
};

struct AddAllianceInvitationOut {
  std::shared_ptr<AllianceInvitation> Invitation;  // none when a member was added instead
  std::shared_ptr<AllianceMember> Member;          // the player, when it had asked to join

  JSON_RECORD(AddAllianceInvitationOut, JF(Invitation, "i"), JF(Member, "m"));
};

class AddAllianceInvitationCmd final
    : public AllianceLogicCmd<AddAllianceInvitationIn, AddAllianceInvitationOut> {
 public:
  explicit AddAllianceInvitationCmd(int64_t userId);

 protected:
  AddAllianceInvitationIn Start(const IGameplayModelReadonly& model) override;
  void OnOkPartial(IGameplayModel& model, const AddAllianceInvitationIn& input,
                   const AddAllianceInvitationOut& output) override;

 private:
  int64_t _userId;
};

}  // namespace game
