#pragma once

// The raids section of the static data. Its module adds the other rows; until then the members
// the server sends beside these are skipped when read.

#include <cstdint>

#include "json/record.h"

namespace game {

struct StaticRaidsData {
  int32_t PlayerChestsLimit = 0;  // the most PvP chests a player may carry

  JSON_RECORD(StaticRaidsData, JF(PlayerChestsLimit, "c"));
};

}  // namespace game
