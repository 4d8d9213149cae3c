#pragma once

// The public record of a map location, as the location notes cache holds it. Its module adds the
// record's other members; until then a reply's other members are skipped when read.

#include <cstdint>
#include <memory>

#include "game/models/common/vec2_int_ref.h"
#include "json/record.h"

namespace game {

struct LocationNote final {
  int64_t Id = 0;                   // the location's id, the cache key
  std::shared_ptr<Vec2IntRef> Pos;  // its world-map cell; null when unknown

  JSON_RECORD(LocationNote, JF(Id, "i"), JF(Pos, "m"));
};

}  // namespace game
