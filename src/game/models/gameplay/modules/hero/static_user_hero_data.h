#pragma once

// The static-data section of the hero: levels and gathering costs (key "h"). Its module adds the
// rows; until then a reply's members are skipped when read.

#include "json/record.h"

namespace game {

struct StaticUserHeroData final {
  JSON_RECORD(StaticUserHeroData);
};

}  // namespace game
