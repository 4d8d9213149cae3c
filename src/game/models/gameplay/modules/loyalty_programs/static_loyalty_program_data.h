#pragma once

// The loyalty programs section of the static data. Its module adds the rows; until then any members
// the server sends are skipped when read.

#include "json/record.h"

namespace game {

struct StaticLoyaltyProgramData {
  JSON_RECORD(StaticLoyaltyProgramData);
};

}  // namespace game
