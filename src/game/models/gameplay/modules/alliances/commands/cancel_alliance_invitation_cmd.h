#pragma once

// Withdraws the loaded alliance's invitation of a player ("Alliance.CancelInvitation"). On a
// partial answer the invitation is removed and the invitation-withdrawn notice queued; a full
// answer brings the alliance's data and queues nothing.

#include <cstdint>

#include "game/models/commands/alliance_logic_cmds.h"
#include "json/record.h"

namespace game {

struct CancelAllianceInvitationIn {
  int64_t UserId = 0;  // the invited player

  JSON_RECORD(CancelAllianceInvitationIn, JF(UserId, "i"));
};

class CancelAllianceInvitationCmd final : public AllianceLogicInputCmd<CancelAllianceInvitationIn> {
 public:
  explicit CancelAllianceInvitationCmd(int64_t userId);

 protected:
  CancelAllianceInvitationIn Start(const IGameplayModelReadonly& model) override;
  void OnOkPartial(IGameplayModel& model, const CancelAllianceInvitationIn& input) override;

 private:
  int64_t _userId;
};

}  // namespace game
