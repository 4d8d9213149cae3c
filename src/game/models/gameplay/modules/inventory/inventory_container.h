#pragma once

// The container of item storages that the hero, each scene and the transports hold. Its module
// adds the storages and their merge; until then the container is kept as a presence: any members a
// reply carries are skipped when read, a merge keeps the held object, and it adds nothing to the
// hash.

#include <cstdint>

#include "json/record.h"

namespace game {

class SpUserWrapper;

struct InventoryContainer final {
  void Update(SpUserWrapper& /*user*/, InventoryContainer& /*other*/) {}
  int32_t CalcHash() const { return 0; }

  JSON_RECORD(InventoryContainer);
};

}  // namespace game
