#pragma once

#include <cstdint>
#include <memory>

namespace game {

// The public record of an alliance.
struct AllianceNote {
  int32_t SegmentId = 0;  // the segment on which the alliance lives
};

// The cache of public alliance records; read under the gameplay model's guard.
class AllianceNotes {
 public:
  virtual ~AllianceNotes() = default;

  // None when no record of that alliance is held.
  virtual std::shared_ptr<const AllianceNote> Get(int64_t allianceId) const = 0;
};

}  // namespace game
