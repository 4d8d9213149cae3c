#pragma once

// A slot that a plan touched: the storage, the slot index and the units planned there. The item
// in the slot is looked up at the first call of InventoryRepresentation (after the plan is
// applied, the item that received or lost the units) and kept.

#include <cstdint>
#include <memory>
#include <utility>

#include "game/models/gameplay/modules/inventory/inventory_item.h"

namespace game {

class InventoryStorageWrapperReadonly;

class AffectedItem final {
 public:
  AffectedItem(std::shared_ptr<const InventoryStorageWrapperReadonly> storage, int32_t index,
               int32_t count)
      : _storage(std::move(storage)), _index(index), _count(count) {}

  const InventoryStorageWrapperReadonly& Storage() const noexcept { return *_storage; }
  const std::shared_ptr<const InventoryStorageWrapperReadonly>& StoragePtr() const noexcept {
    return _storage;
  }
  int32_t Index() const noexcept { return _index; }
  int32_t Count() const noexcept { return _count; }
  // The item in the slot at Index; null when the slot is empty at the first call.
  const std::shared_ptr<InventoryItem>& InventoryRepresentation() const;

 private:
  std::shared_ptr<const InventoryStorageWrapperReadonly> _storage;
  int32_t _index;
  int32_t _count;
  mutable bool _looked = false;
  mutable std::shared_ptr<InventoryItem> _item;
};

}  // namespace game
