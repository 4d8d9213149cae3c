#pragma once

// The address of a slot in the player's containers (container, storage, slot index), as commands
// and saved orders name the place of an item.

#include <cstdint>

#include "core/models/guards/hash.h"
#include "json/record.h"

namespace game {

struct ItemRoute final {
  int32_t ContainerId = 0;
  int32_t StorageId = 0;
  int32_t Index = 0;  // the slot index; -1 for an item that lies in no slot

  ItemRoute() = default;
  ItemRoute(int32_t containerId, int32_t storageId, int32_t index)
      : ContainerId(containerId), StorageId(storageId), Index(index) {}

  int32_t CalcHash() const { return core::Hash::Of(ContainerId).With(StorageId).With(Index); }

  JSON_RECORD(ItemRoute, JF(ContainerId, "c"), JF(StorageId, "s"), JF(Index, "i"));
};

}  // namespace game
