#pragma once

// The preliminary-action part of the player's data: the id of the last action applied to it. The
// client raises it by one for each action it queues or replays. Replaced, never merged, by a
// full update.

#include <cstdint>

#include "json/record.h"

namespace game {

struct UserPreliminaryData final {
  int32_t LastAppliedId = 0;

  int32_t CalcHash() const { return LastAppliedId; }

  JSON_RECORD_DECL(UserPreliminaryData, JF(LastAppliedId, "r"));
};

}  // namespace game
