#pragma once

// The static-data section of the scenes and their object types (key "s"). Its module adds the rows;
// until then a reply's members are skipped when read.

#include "json/record.h"

namespace game {

struct StaticUserSceneData final {
  JSON_RECORD(StaticUserSceneData);
};

}  // namespace game
