#pragma once

// One storage of a container, read and changed only through its wrapper, which the container's
// wrapper creates and caches. Only what the scene rules read of it is here yet.

#include <cstdint>
#include <memory>
#include <utility>

#include "game/models/gameplay/modules/inventory/inventory_storage.h"

namespace game {

class InventoryStorageWrapper final {
 public:
  explicit InventoryStorageWrapper(std::shared_ptr<InventoryStorage> storage)
      : _storage(std::move(storage)) {}

  int32_t Id() const noexcept { return _storage->Id; }
  // No items and no slots.
  bool IsEmpty() const noexcept { return _storage->Items.empty() && _storage->Slots.empty(); }
  // The wrapped storage record.
  const InventoryStorage& Data() const noexcept { return *_storage; }

 private:
  const std::shared_ptr<InventoryStorage> _storage;
};

}  // namespace game
