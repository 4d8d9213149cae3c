#pragma once

// The player's part of the alliance membership (UserAllianceData, "ld" of UserGameData): the
// alliance and rank, the pending join requests, the invitations held and the missions part.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/date_time.h"
#include "core/models/guards/hash.h"
#include "game/models/gameplay/ids/alliances/alliance_member_rank_id.h"
#include "game/models/gameplay/modules/alliances/alliance_missions_data.h"
#include "json/record.h"

namespace game {

class SpUserWrapper;

// A join request the player has sent and that is still pending.
struct UserAllianceRequest final {
  int64_t AllianceId = 0;
  base::DateTime Date;  // UTC

  void Update(SpUserWrapper& /*user*/, UserAllianceRequest& other) {
    AllianceId = other.AllianceId;
    Date = other.Date;
  }
  int32_t CalcHash() const { return core::Hash::Of(AllianceId).With(Date); }

  JSON_RECORD(UserAllianceRequest, JF(AllianceId, "i"), JF(Date, "d"));
};

// An invitation the player holds.
struct UserAllianceInvitation final {
  int64_t AllianceId = 0;     // the inviting alliance
  int64_t InviterUserId = 0;  // the member who invited
  base::DateTime Date;        // UTC

  void Update(SpUserWrapper& /*user*/, UserAllianceInvitation& other) {
    AllianceId = other.AllianceId;
    InviterUserId = other.InviterUserId;
    Date = other.Date;
  }
  int32_t CalcHash() const { return core::Hash::Of(AllianceId).With(InviterUserId).With(Date); }

  JSON_RECORD(UserAllianceInvitation, JF(AllianceId, "i"), JF(InviterUserId, "u"), JF(Date, "d"));
};

struct UserAllianceData final {
  // The player's alliance; none outside an alliance.
  std::optional<int64_t> AllianceId;
  // The player's rank in it; none outside an alliance.
  std::optional<AllianceMemberRankId> RankId;
  std::optional<std::vector<std::shared_ptr<UserAllianceRequest>>> Requests;
  std::optional<std::vector<std::shared_ptr<UserAllianceInvitation>>> Invitations;
  std::shared_ptr<UserAllianceMissionsData> Missions;
  std::optional<base::DateTime> JoinDate;  // UTC

  // The server's copy into the held record: the id and rank taken, the missions part replaced
  // unless both are the same object, the requests and invitations merged by alliance id (an
  // OnChanged of the player's alliance wrapper per removal and per addition), the join date
  // taken; one more OnChanged when the id, rank, missions or join date changed.
  void Update(SpUserWrapper& user, UserAllianceData& other);
  // Every field but Missions.
  int32_t CalcHash() const {
    return core::Hash::Of(AllianceId).With(RankId).With(Requests).With(Invitations).With(JoinDate);
  }

  JSON_RECORD_DECL(UserAllianceData, JF(AllianceId, "i"), JF(RankId, "r"), JF(Requests, "a"),
                   JF(Invitations, "n"), JF(Missions, "m"), JF(JoinDate, "j"));
};

}  // namespace game
