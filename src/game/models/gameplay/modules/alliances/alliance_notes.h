#pragma once

#include <cstdint>

#include "json/record.h"

namespace game {

// The public record of an alliance.
struct AllianceNote {
  int64_t Id = 0;         // the alliance id, the cache key
  int32_t SegmentId = 0;  // the segment on which the alliance lives

  JSON_RECORD(AllianceNote, JF(Id, "i"), JF(SegmentId, "g"));
};

}  // namespace game
