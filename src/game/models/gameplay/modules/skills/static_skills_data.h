#pragma once

// The static-data section of the skills (key "sk"). Its module adds the rows; until then a reply's
// members are skipped when read.

#include "json/record.h"

namespace game {

struct StaticSkillsData final {
  JSON_RECORD(StaticSkillsData);
};

}  // namespace game
