#pragma once

// An item kind's use rule ("apply": eat, read, learn, hand in). The player's container set holds
// one applier per usable kind; the use coordinator asks each whether it matches the item and lets
// every matching one act.

#include <cstdint>
#include <memory>

#include "base/date_time.h"
#include "core/app/services.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {

class InventoriesWrapper;
class InventoryStorageWrapper;
struct InventoryItem;
struct InventoryItemType;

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

namespace Appliers {

// The base of the appliers: the static data, and no checks of its own (Validate does nothing).
class ItemApplier : public IItemApplier {
 public:
  void Validate(base::DateTime /*time*/, const ItemApplyingState& /*state*/) const override {}

 protected:
  // The static row of the item's type; null without one (or without static data).
  std::shared_ptr<const InventoryItemType> TypeOf(const InventoryItem& item) const;

  // The addressed storage and the item in its slot: the containers' Required lookups, which
  // throw LogicException naming what is missing.
  struct AddressedItem {
    std::shared_ptr<InventoryStorageWrapper> storage;
    std::shared_ptr<InventoryItem> item;
  };
  static AddressedItem RequiredItem(InventoriesWrapper& inventories,
                                    const ItemApplyingState& state);

  // Optional: without static data no item matches.
  core::Dep<IStaticDataService> Static = core::Pull<IStaticDataService>();
};

}  // namespace Appliers
}  // namespace game
