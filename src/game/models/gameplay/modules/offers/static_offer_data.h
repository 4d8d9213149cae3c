#pragma once

// The offers section of the static data. Its module adds the rows; until then any members the
// server sends are skipped when read.

#include "json/record.h"

namespace game {

struct StaticOfferData {
  JSON_RECORD(StaticOfferData);
};

}  // namespace game
