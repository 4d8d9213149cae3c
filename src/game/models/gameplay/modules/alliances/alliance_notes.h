#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/models/gameplay/modules/alliances/alliance_logo.h"
#include "json/record.h"

namespace game {

// The public record of an alliance.
struct AllianceNote {
  int64_t Id = 0;           // the alliance id, the cache key
  int32_t SegmentId = 0;    // the segment on which the alliance lives
  int64_t Revision = 0;     // the record's revision on the server
  int64_t OwnerUserId = 0;  // the alliance's leader
  std::string Name;
  std::string ShortName;
  std::shared_ptr<AllianceLogo> Logo;  // the emblem; null when the record carries none
  int32_t MembersCount = 0;
  int32_t RequestsCount = 0;  // pending join requests

  JSON_RECORD(AllianceNote, JF(Id, "i"), JF(SegmentId, "g"), JF(Revision, "v"),
              JF(OwnerUserId, "o"), JF(Name, "a"), JF(ShortName, "n"), JF(Logo, "f"),
              JF(MembersCount, "m"), JF(RequestsCount, "r"));
};

}  // namespace game
