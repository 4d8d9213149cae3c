#pragma once

// The player's data part of the player's transports (UserTransportData, a part of UserGameData).
// Its module adds the members and their merge; until then the part is kept as a presence: any
// members a reply carries are skipped when read, a merge keeps the held object, and it adds nothing
// to the hash.

#include <cstdint>

#include "json/record.h"

namespace game {

class SpUserWrapper;

struct UserTransportData final {
  void Update(SpUserWrapper& /*user*/, UserTransportData& /*other*/) {}
  int32_t CalcHash() const { return 0; }

  JSON_RECORD(UserTransportData);
};

}  // namespace game
