#pragma once

// The factions section of the static data. Its module adds the rows; until then any members the
// server sends are skipped when read.

#include "json/record.h"

namespace game {

struct StaticFactionsData {
  JSON_RECORD(StaticFactionsData);
};

}  // namespace game
