#pragma once

// The player's data part of the player's alliance membership (UserAllianceData, a part of
// UserGameData). Its module adds the other members; those a reply carries are skipped when read
// until then.

#include <cstdint>
#include <optional>

#include "core/models/guards/hash.h"
#include "json/record.h"

namespace game {

class SpUserWrapper;

struct UserAllianceData final {
  // The player's alliance; none outside an alliance.
  std::optional<int64_t> AllianceId;

  void Update(SpUserWrapper& /*user*/, UserAllianceData& other) { AllianceId = other.AllianceId; }
  int32_t CalcHash() const { return core::Hash::Of(AllianceId); }

  JSON_RECORD_DECL(UserAllianceData, JF(AllianceId, "i"));
};

}  // namespace game
