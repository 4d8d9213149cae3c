#pragma once

// The challenges section of the static data. Its module adds the rows; until then any members the
// server sends are skipped when read.

#include "json/record.h"

namespace game {

struct StaticChallengesData {
  // Builds the section's lookup tables; the section has no rows yet, so there is none to build.
  void Cache() {}

  JSON_RECORD(StaticChallengesData);
};

}  // namespace game
