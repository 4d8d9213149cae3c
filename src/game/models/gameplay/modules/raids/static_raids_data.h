#pragma once

// The raids section of the static data. Its module adds the rows; until then any members the
// server sends are skipped when read.

#include "json/record.h"

namespace game {

struct StaticRaidsData {
  JSON_RECORD(StaticRaidsData);
};

}  // namespace game
