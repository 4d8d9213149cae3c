#pragma once

// The rating records the server sends with a player's data: one player's ratings and the record
// holders. Their members belong to the ratings model; until it is built they are kept as read.

#include "game/models/common/opaque_record.h"

namespace game {

// All ratings of one player, of every rating kind.
using UserRatingsOutput = OpaqueRecord<struct UserRatingsOutputTag>;
// The record holders of the rating kinds.
using RatingsRecords = OpaqueRecord<struct RatingsRecordsTag>;

}  // namespace game
