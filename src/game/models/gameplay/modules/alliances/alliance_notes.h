#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/models/gameplay/modules/alliances/alliance_logo.h"
#include "json/record.h"

namespace game {

// The public record of an alliance.
struct AllianceNote {
  int64_t Id = 0;         // the alliance id, the cache key
  int32_t SegmentId = 0;  // the segment on which the alliance lives
  std::string ShortName;
  std::shared_ptr<AllianceLogo> Logo;  // the emblem; null when the record carries none

  JSON_RECORD(AllianceNote, JF(Id, "i"), JF(SegmentId, "g"), JF(ShortName, "n"), JF(Logo, "f"));
};

}  // namespace game
