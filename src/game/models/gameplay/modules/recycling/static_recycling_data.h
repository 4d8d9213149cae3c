#pragma once

// The recycling section of the static data ("re").

#include "game/models/gameplay/modules/account/resources.h"
#include "json/record.h"

namespace game {

struct StaticRecyclingData {
  Resources OffersRefreshPrice;  // rolling a new offer list

  JSON_RECORD_DECL(StaticRecyclingData, JF(OffersRefreshPrice, "o"));
};

}  // namespace game
