#pragma once

// An item kind's use rule ("apply": eat, read, learn, hand in). The player's container set holds
// one applier per usable kind; the use coordinator asks each whether it matches the item and lets
// every matching one act.

#include <cstdint>

#include "base/date_time.h"

namespace game {

struct InventoryItem;

// The address of one use: the slot and how many items.
struct ItemApplyingState {
  int32_t InventoryId = 0;
  int32_t StorageId = 0;
  int32_t SlotIndex = 0;
  int32_t Count = 0;
};

class IItemApplierReadonly {
 public:
  virtual ~IItemApplierReadonly() = default;

  // This applier handles `count` of the item.
  virtual bool Match(const InventoryItem& item, int32_t count) const = 0;
  // Throws a LogicException when the use is not allowed.
  virtual void Validate(base::DateTime time, const ItemApplyingState& state) const = 0;
};

class IItemApplier : public IItemApplierReadonly {
 public:
  virtual void Apply(base::DateTime time, const ItemApplyingState& state) = 0;
};

}  // namespace game
