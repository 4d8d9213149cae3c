#pragma once

// The item queries of one storage. The item order is that of the storage's item map, the slot
// order that of its slot list. Reads the current records at every call; the model's thread,
// under a read or edit guard.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_slot.h"

namespace game {

class InventoryStorageWrapperReadonly;
struct InventoryItemType;

class IItemsWrapperReadonly {
 public:
  using Item = std::shared_ptr<InventoryItem>;
  using ItemList = std::vector<Item>;
  using ItemPredicate = std::function<bool(const InventoryItem&)>;

  virtual ~IItemsWrapperReadonly() = default;

  // All items; those of the type; those of the type among At(at).
  virtual ItemList All() const = 0;
  virtual ItemList Of(InventoryItemTypeId id) const = 0;
  virtual ItemList Of(InventoryItemTypeId id, SlotTypeId at) const = 0;
  // For each slot of the slot type, in slot order, the item it holds.
  virtual ItemList At(SlotTypeId type) const = 0;
  // Items whose type has a food part; a weapon, resp. armour, equipment part; an equipment part
  // that lists the slot type.
  virtual ItemList Foods() const = 0;
  virtual ItemList Weapons() const = 0;
  virtual ItemList Armors() const = 0;
  virtual ItemList Pieces(SlotTypeId slot) const = 0;
  // The item with the id, the first of the type, the first matching; null when there is none.
  virtual Item One(int32_t id) const = 0;
  virtual Item One(InventoryItemTypeId id) const = 0;
  virtual Item One(const ItemPredicate& predicate) const = 0;
  // The item in the slot with the index, in the first slot of the slot type, or that the slot
  // names (null for a null slot).
  virtual Item OneAt(int32_t index) const = 0;
  virtual Item OneAt(SlotTypeId type) const = 0;
  virtual Item OneAt(const InventorySlot* slot) const = 0;
  // The lookups above, or LogicException of code 0 naming what was not found.
  virtual Item Required(int32_t id) const = 0;
  virtual Item Required(InventoryItemTypeId id) const = 0;
  virtual Item RequiredAt(int32_t index) const = 0;
  virtual Item RequiredAt(SlotTypeId type) const = 0;
  virtual Item RequiredAt(const InventorySlot* slot) const = 0;
  // The index of the first slot holding the item id, or -1.
  virtual int32_t IndexOf(const InventoryItem& item) const = 0;
  virtual int32_t IndexOf(int32_t id) const = 0;
  // The units of Of(id), resp. Of(id, at).
  virtual int32_t CountOf(InventoryItemTypeId id) const = 0;
  virtual int32_t CountOf(InventoryItemTypeId id, SlotTypeId at) const = 0;
  // An item of the type exists; one of a lower, resp. higher, level of the type.
  virtual bool Exists(InventoryItemTypeId id) const = 0;
  virtual bool Exists(const InventoryItemType& type) const = 0;
  virtual bool ExistsLowerLevelOf(InventoryItemTypeId id) const = 0;
  virtual bool ExistsLowerLevelOf(const InventoryItemType& type) const = 0;
  virtual bool ExistsHigherLevelOf(InventoryItemTypeId id) const = 0;
  virtual bool ExistsHigherLevelOf(const InventoryItemType& type) const = 0;
};

class InventoryItemsWrapper final : public IItemsWrapperReadonly {
 public:
  // The storage wrapper owns this object and outlives it.
  explicit InventoryItemsWrapper(const InventoryStorageWrapperReadonly& storage)
      : _storage(storage) {}
  InventoryItemsWrapper(const InventoryItemsWrapper&) = delete;
  InventoryItemsWrapper& operator=(const InventoryItemsWrapper&) = delete;

  ItemList All() const override;
  ItemList Of(InventoryItemTypeId id) const override;
  ItemList Of(InventoryItemTypeId id, SlotTypeId at) const override;
  ItemList At(SlotTypeId type) const override;
  ItemList Foods() const override;
  ItemList Weapons() const override;
  ItemList Armors() const override;
  ItemList Pieces(SlotTypeId slot) const override;
  Item One(int32_t id) const override;
  Item One(InventoryItemTypeId id) const override;
  Item One(const ItemPredicate& predicate) const override;
  Item OneAt(int32_t index) const override;
  Item OneAt(SlotTypeId type) const override;
  Item OneAt(const InventorySlot* slot) const override;
  Item Required(int32_t id) const override;
  Item Required(InventoryItemTypeId id) const override;
  Item RequiredAt(int32_t index) const override;
  Item RequiredAt(SlotTypeId type) const override;
  Item RequiredAt(const InventorySlot* slot) const override;
  int32_t IndexOf(const InventoryItem& item) const override { return IndexOf(item.Id); }
  int32_t IndexOf(int32_t id) const override;
  int32_t CountOf(InventoryItemTypeId id) const override;
  int32_t CountOf(InventoryItemTypeId id, SlotTypeId at) const override;
  bool Exists(InventoryItemTypeId id) const override { return One(id) != nullptr; }
  bool Exists(const InventoryItemType& type) const override;
  bool ExistsLowerLevelOf(InventoryItemTypeId id) const override;
  bool ExistsLowerLevelOf(const InventoryItemType& type) const override;
  bool ExistsHigherLevelOf(InventoryItemTypeId id) const override;
  bool ExistsHigherLevelOf(const InventoryItemType& type) const override;

 private:
  // The items whose type row passes the test; items without a row are left out.
  ItemList WithType(const std::function<bool(const InventoryItemType&)>& test) const;

  const InventoryStorageWrapperReadonly& _storage;
};

}  // namespace game
