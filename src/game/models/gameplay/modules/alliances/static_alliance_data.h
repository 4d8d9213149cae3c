#pragma once

// The alliances section of the static data. Its module adds the remaining rows; until then the
// other members the server sends are skipped when read.

#include <cstdint>

#include "json/record.h"

namespace game {

struct StaticAllianceData {
  // The hero level needed to create or join an alliance, and the lowest required member level an
  // alliance may set.
  int32_t MinLevel = 0;
  // The most invitations an alliance may have out at once.
  int32_t MaxInvitations = 0;

  JSON_RECORD(StaticAllianceData, JF(MinLevel, "z"), JF(MaxInvitations, "i"));
};

}  // namespace game
