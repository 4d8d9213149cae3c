#pragma once

// The session chests section of the static data (key "sc"): the least time between two gifts,
// the gifts a day and the goods a chest can hold.

#include <cstdint>
#include <optional>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/modules/bank_storage/bank_item_type.h"
#include "json/record.h"

namespace game {

struct StaticSessionChestsData {
  base::TimeSpan Period;
  int32_t MaxPerDay = 0;
  // Shown to the player.
  std::optional<std::vector<BankItemTypeId>> PossibleRewards;

  JSON_RECORD_DECL(StaticSessionChestsData, JF(Period, "c"), JF(MaxPerDay, "m"),
                   JF(PossibleRewards, "r"));
};

}  // namespace game
