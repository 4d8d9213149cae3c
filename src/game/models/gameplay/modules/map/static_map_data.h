#pragma once

// The static-data section of the world map (key "m"). Its module adds the rows; until then a
// reply's members are skipped when read.

#include "json/record.h"

namespace game {

struct StaticMapData final {
  JSON_RECORD(StaticMapData);
};

}  // namespace game
