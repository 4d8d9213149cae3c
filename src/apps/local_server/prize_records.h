#pragma once

// A prize as the local server writes it: counts of bank goods, reward chest types and ad reward
// types, each by its type id.

#include <cstdint>
#include <optional>

#include "base/dictionary.h"
#include "json/record.h"

namespace local_server {

using PrizeCounts = base::Dictionary<int32_t, int32_t>;

struct PrizeRecord {
  std::optional<PrizeCounts> Items;   // bank goods
  std::optional<PrizeCounts> Chests;  // reward chest types
  std::optional<PrizeCounts> Ads;     // ad reward types
  JSON_RECORD(PrizeRecord, JF(Items, "i"), JF(Chests, "c"), JF(Ads, "a"));
};

}  // namespace local_server
