#pragma once

// The alliances section of the static data. Its module adds the rows; until then any members the
// server sends are skipped when read.

#include "json/record.h"

namespace game {

struct StaticAllianceData {
  JSON_RECORD(StaticAllianceData);
};

}  // namespace game
