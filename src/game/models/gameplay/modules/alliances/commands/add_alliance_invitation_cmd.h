#pragma once

// Invites a player into the player's loaded alliance ("Alliance.AddInvitation"). The server
// answers with the invitation, or with the new member when the player had asked to join; on
// success the invitation-sent notice is queued.

#include <cstdint>
#include <memory>

#include "game/models/commands/alliance_logic_cmds.h"
#include "game/models/gameplay/modules/alliances/alliance_invitation.h"
#include "json/record.h"

namespace game {

struct AddAllianceInvitationIn {
  int64_t UserId = 0;  // the invited player

  JSON_RECORD(AddAllianceInvitationIn, JF(UserId, "i"));
};

struct AddAllianceInvitationOut {
  std::shared_ptr<AllianceInvitation> Invitation;  // null when a member was added instead

  JSON_RECORD(AddAllianceInvitationOut, JF(Invitation, "i"));
};

class AddAllianceInvitationCmd final
    : public AllianceLogicCmd<AddAllianceInvitationIn, AddAllianceInvitationOut> {
 public:
  explicit AddAllianceInvitationCmd(int64_t userId);

 protected:
  AddAllianceInvitationIn Start(const IGameplayModelReadonly& model) override;
  void OnOkPartial(IGameplayModel& model, const AddAllianceInvitationIn& input,
                   const AddAllianceInvitationOut& output) override;
  void OnOkFull(IGameplayModel& model, const AddAllianceInvitationIn& input,
                const AddAllianceInvitationOut& output) override;

 private:
  int64_t _userId;
};

}  // namespace game
