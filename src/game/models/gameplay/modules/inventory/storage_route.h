#pragma once

// The address of a storage in the player's containers (container, storage).

#include <cstdint>
#include <memory>

#include "core/models/guards/hash.h"
#include "json/record.h"

namespace game {

class IGameplayModel;
class IInventoryWrapperReadonly;
class InventoryStorageWrapper;
class InventoryStorageWrapperReadonly;

struct StorageRoute final {
  int32_t ContainerId = 0;
  int32_t StorageId = 0;

  StorageRoute() = default;
  StorageRoute(int32_t containerId, int32_t storageId)
      : ContainerId(containerId), StorageId(storageId) {}
  StorageRoute(const IInventoryWrapperReadonly& container,
               const InventoryStorageWrapperReadonly& storage);

  // The mutable storage at the address, through the player's containers; LogicException of code
  // 0 when the container or the storage is missing.
  std::shared_ptr<InventoryStorageWrapper> Storage(IGameplayModel& model) const;

  int32_t CalcHash() const { return core::Hash::Of(ContainerId).With(StorageId); }

  JSON_RECORD(StorageRoute, JF(ContainerId, "c"), JF(StorageId, "s"));
};

}  // namespace game
