#pragma once

// The alliances section of the static data. Its module adds the other rows; until then those the
// server sends are skipped when read.

#include <cstdint>

#include "json/record.h"

namespace game {

struct StaticAllianceData {
  // The most invitations an alliance may have out at once.
  int32_t MaxInvitations = 0;

  JSON_RECORD(StaticAllianceData, JF(MaxInvitations, "i"));
};

}  // namespace game
