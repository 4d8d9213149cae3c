#pragma once

// The public record of a map location, as the location notes cache holds it.

#include <cstdint>
#include <memory>
#include <string>

#include "game/models/common/vec2_int_ref.h"
#include "json/record.h"

namespace game {

struct LocationNote final {
  int64_t Id = 0;         // the location's id, the cache key
  int32_t SegmentId = 0;  // the game-server segment that holds it
  int32_t Hash = 0;       // the server's digest of the record, kept as received
  int64_t Revision = 0;   // the record's revision on the server
  std::string Name;
  std::shared_ptr<Vec2IntRef> Pos;  // its world-map cell; null when unknown

  JSON_RECORD(LocationNote, JF(Id, "i"), JF(SegmentId, "g"), JF(Hash, "h"), JF(Revision, "v"),
              JF(Name, "a"), JF(Pos, "m"));
};

}  // namespace game
