#pragma once

// The address of a slot in the player's containers (container, storage, slot index), as commands
// and saved orders name the place of an item.

#include <cstdint>
#include <memory>

#include "core/models/guards/hash.h"
#include "json/record.h"

namespace game {

class IGameplayModel;
class IGameplayModelReadonly;
class IInventoryWrapperReadonly;
class InventoryStorageWrapper;
class InventoryStorageWrapperReadonly;
struct InventoryItem;

struct ItemRoute final {
  int32_t ContainerId = 0;
  int32_t StorageId = 0;
  int32_t Index = 0;  // the slot index; -1 for an item that lies in no slot

  ItemRoute() = default;
  ItemRoute(int32_t containerId, int32_t storageId, int32_t index)
      : ContainerId(containerId), StorageId(storageId), Index(index) {}
  // The address of the item in the storage of the container; Index -1 when it lies in no slot.
  ItemRoute(const IInventoryWrapperReadonly& container,
            const InventoryStorageWrapperReadonly& storage, const InventoryItem& item);

  // The item at the address, through the player's containers; LogicException of code 0 when the
  // container, the storage or the slot's item is missing.
  std::shared_ptr<InventoryItem> Item(const IGameplayModelReadonly& model) const;
  // The mutable storage at the address; the same failures for the container and the storage.
  std::shared_ptr<InventoryStorageWrapper> Storage(IGameplayModel& model) const;

  int32_t CalcHash() const { return core::Hash::Of(ContainerId).With(StorageId).With(Index); }

  JSON_RECORD(ItemRoute, JF(ContainerId, "c"), JF(StorageId, "s"), JF(Index, "i"));
};

}  // namespace game
