#pragma once

// The ratings section of the static data. Its module adds the rows; until then any members the
// server sends are skipped when read.

#include "json/record.h"

namespace game {

struct StaticRatingData {
  JSON_RECORD(StaticRatingData);
};

}  // namespace game
