#pragma once

// The bank section of the static data. Its module adds the rows; until then any members the
// server sends are skipped when read.

#include "json/record.h"

namespace game {

struct StaticBankData {
  // Builds the section's lookup tables; the section has no rows yet, so there is none to build.
  void Cache() {}

  JSON_RECORD(StaticBankData);
};

}  // namespace game
