#pragma once

// The player's statistics (UserStatsData, key "st" of UserGameData): deaths by reason, moves into
// scenes by scene type, and how often the hero's gender was changed.

#include <cstdint>
#include <utility>

#include "base/dictionary.h"
#include "core/models/guards/hash.h"
#include "json/record.h"

namespace game {

class SpUserWrapper;

struct UserStatsData final {
  using Counts = base::Dictionary<int32_t, int32_t>;

  Counts Deaths;          // death reason id -> count
  Counts SceneMovements;  // scene type id -> count
  int32_t GenderChanges = 0;

  // A full update: takes the three from the incoming record; raises nothing.
  void Update(SpUserWrapper& /*user*/, UserStatsData& other) {
    Deaths = std::move(other.Deaths);
    SceneMovements = std::move(other.SceneMovements);
    GenderChanges = other.GenderChanges;
  }
  // Deaths, then SceneMovements; GenderChanges is not hashed.
  int32_t CalcHash() const { return core::Hash::Of(Deaths).With(SceneMovements); }

  JSON_RECORD_DECL(UserStatsData, JF(Deaths, "t"), JF(SceneMovements, "m"), JF(GenderChanges, "g"));
};

}  // namespace game
