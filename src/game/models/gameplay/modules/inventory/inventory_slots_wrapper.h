#pragma once

// The slot queries of one storage: its occupied slots by index and slot type, the first free
// index of a slot type, and which item types a slot accepts. The slot type of a slot is the
// storage type's SlotTypeAt(Index); a slot outside every range fails that lookup with 110. Reads
// the current records at every call; the model's thread, under a read or edit guard.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_slot.h"

namespace game {

class InventoryStorageWrapperReadonly;
struct InventoryItem;
struct InventoryItemType;

class ISlotsWrapperReadonly {
 public:
  using Slot = std::shared_ptr<InventorySlot>;
  using SlotList = std::vector<Slot>;
  using SlotPredicate = std::function<bool(const InventorySlot&)>;

  virtual ~ISlotsWrapperReadonly() = default;

  // The storage's slot list, in its order.
  virtual const SlotList& All() const = 0;
  // The slots of the slot type; of those, the ones whose item is of the item type.
  virtual SlotList Of(SlotTypeId type) const = 0;
  virtual SlotList Of(SlotTypeId type, InventoryItemTypeId with) const = 0;
  // The slots whose item is of the item type.
  virtual SlotList With(InventoryItemTypeId item) const = 0;
  // The slots whose slot type is none of the given.
  virtual SlotList Except(const std::vector<SlotTypeId>& types) const = 0;
  // The slot with the index, the first of the slot type, the first matching, the one holding the
  // item (by id; null for a null item); null when there is none.
  virtual Slot One(int32_t index) const = 0;
  virtual Slot One(SlotTypeId type) const = 0;
  virtual Slot One(const SlotPredicate& predicate) const = 0;
  virtual Slot One(const InventoryItem* with) const = 0;
  // One, or LogicException of code 0 "Slot with index '{0}' was not found.", resp. "Slot of type
  // '{0}' was not found.".
  virtual Slot Required(int32_t index) const = 0;
  virtual Slot Required(SlotTypeId type) const = 0;
  // A slot with the index, resp. of the slot type, is occupied.
  virtual bool Exists(int32_t index) const = 0;
  virtual bool Exists(SlotTypeId type) const = 0;
  // The first index of the slot type, in the storage type's free-slot order, that no slot
  // occupies; none when all are.
  virtual std::optional<int32_t> FreeIndex(SlotTypeId type) const = 0;
  virtual bool FreeExists(SlotTypeId type) const = 0;
  // FreeIndex; `index` is 0 when there is none.
  virtual bool TryGetFreeIndex(SlotTypeId type, int32_t& index) const = 0;
  // Whether the slot at the index accepts the item type: the exception to raise, or none.
  virtual std::optional<core::LogicException> Validate(InventoryItemTypeId id,
                                                       int32_t index) const = 0;
  virtual std::optional<core::LogicException> Validate(const InventoryItemType& item,
                                                       int32_t index) const = 0;
};

class InventorySlotsWrapper final : public ISlotsWrapperReadonly {
 public:
  // The storage wrapper owns this object and outlives it.
  explicit InventorySlotsWrapper(const InventoryStorageWrapperReadonly& storage)
      : _storage(storage) {}
  InventorySlotsWrapper(const InventorySlotsWrapper&) = delete;
  InventorySlotsWrapper& operator=(const InventorySlotsWrapper&) = delete;

  const SlotList& All() const override;
  SlotList Of(SlotTypeId type) const override;
  SlotList Of(SlotTypeId type, InventoryItemTypeId with) const override;
  SlotList With(InventoryItemTypeId item) const override;
  SlotList Except(const std::vector<SlotTypeId>& types) const override;
  Slot One(int32_t index) const override;
  Slot One(SlotTypeId type) const override;
  // The first slot of the slot type holding the item type.
  Slot One(SlotTypeId type, InventoryItemTypeId id) const;
  Slot One(const SlotPredicate& predicate) const override;
  Slot One(const InventoryItem* with) const override;
  Slot Required(int32_t index) const override;
  Slot Required(SlotTypeId type) const override;
  bool Exists(int32_t index) const override { return One(index) != nullptr; }
  bool Exists(SlotTypeId type) const override { return One(type) != nullptr; }
  std::optional<int32_t> FreeIndex(SlotTypeId type) const override;
  bool FreeExists(SlotTypeId type) const override { return FreeIndex(type).has_value(); }
  // FreeIndex, or LogicException of code 0 "Free slot of type '{0}' was not found.".
  int32_t RequiredFreeIndex(SlotTypeId type) const;
  bool TryGetFreeIndex(SlotTypeId type, int32_t& index) const override;
  std::optional<core::LogicException> Validate(InventoryItemTypeId id,
                                               int32_t index) const override;
  std::optional<core::LogicException> Validate(const InventoryItemType& item,
                                               int32_t index) const override;

 private:
  // Whether the slot's item is of the item type.
  bool Holds(const InventorySlot& slot, InventoryItemTypeId id) const;

  const InventoryStorageWrapperReadonly& _storage;
};

}  // namespace game
