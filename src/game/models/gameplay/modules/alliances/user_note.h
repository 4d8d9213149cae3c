#pragma once

// The public record of another player, as the user notes cache holds it. Its module adds the
// record's other members; until then a reply's other members are skipped when read.

#include <cstdint>

#include "json/record.h"

namespace game {

struct UserNote final {
  int64_t Id = 0;  // the player's user id, the cache key

  JSON_RECORD(UserNote, JF(Id, "i"));
};

}  // namespace game
