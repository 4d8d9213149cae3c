#pragma once

// The static-data section of the effects (key "ef"). Its module adds the rows; until then a reply's
// members are skipped when read.

#include "json/record.h"

namespace game {

struct StaticEffectData final {
  JSON_RECORD(StaticEffectData);
};

}  // namespace game
