#pragma once

#include <cstdint>
#include <memory>

#include "json/record.h"

namespace game {

// The public record of an alliance.
struct AllianceNote {
  int64_t Id = 0;         // the alliance id, the cache key
  int32_t SegmentId = 0;  // the segment on which the alliance lives

  JSON_RECORD(AllianceNote, JF(Id, "i"), JF(SegmentId, "g"));
};

// The cache of public alliance records; read under the gameplay model's guard.
class AllianceNotes {
 public:
  virtual ~AllianceNotes() = default;

  // None when no record of that alliance is held.
  virtual std::shared_ptr<const AllianceNote> Get(int64_t allianceId) const = 0;
};

}  // namespace game
