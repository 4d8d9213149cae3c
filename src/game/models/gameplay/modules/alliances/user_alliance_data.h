#pragma once

// The player's data part of the player's alliance membership (UserAllianceData, a part of
// UserGameData). Its module adds the other members; those a reply carries are skipped when read
// until then.

#include <cstdint>
#include <optional>

#include "core/models/guards/hash.h"
#include "game/models/gameplay/ids/alliances/alliance_member_rank_id.h"
#include "json/record.h"

namespace game {

class SpUserWrapper;

struct UserAllianceData final {
  // The player's alliance; none outside an alliance.
  std::optional<int64_t> AllianceId;
  // The player's rank in it; none outside an alliance.
  std::optional<AllianceMemberRankId> RankId;

  void Update(SpUserWrapper& /*user*/, UserAllianceData& other) {
    AllianceId = other.AllianceId;
    RankId = other.RankId;
  }
  int32_t CalcHash() const { return core::Hash::Of(AllianceId).With(RankId); }

  JSON_RECORD_DECL(UserAllianceData, JF(AllianceId, "i"), JF(RankId, "r"));
};

}  // namespace game
