#pragma once

// Several storages used as one (the pockets with the backpack, and for some checks the
// equipment): items searched, put and withdrawn across all of them. The list's order is the
// priority: within each phase of a plan the first storage is searched, filled and emptied first.
// Every check and change plans on one simulation per storage (AsSimulations), so all the plans of
// one call see each other's movements; a change then applies the simulations storage by storage
// under one joined undo state, all or nothing.
//
// Built per use (PocketsWithBackpack, AsComposite, With) and held by its user within one guard
// scope; it keeps the storage wrappers alive, never the records, so it reads the current items.
// The items and slots queries share the composite's list, so storages added later are seen too.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/dictionary.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/ids/inventory/storage_type_id.h"
#include "game/models/gameplay/modules/inventory/composite_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/composite_slots_wrapper.h"
#include "game/models/gameplay/modules/inventory/put_distribution.h"
#include "game/models/gameplay/undo_state.h"

namespace game {

class InventoryStorageWrapper;
class MovementSimulation;
struct IngredientTypeInfo;
struct IngredientsTypeInfo;
struct InventoryItem;
struct ResourceLootInfo;
template <class TModel>
class UndoSink;

class InventoryStorageWrapperReadonly;

// What readers see of a composite: its queries and fit checks, giving the storages' read views.
// With adds a storage to the same composite.
class ICompositeStorageWrapperReadonly {
 public:
  using ReadonlyStoragePtr = std::shared_ptr<const InventoryStorageWrapperReadonly>;

  virtual ~ICompositeStorageWrapperReadonly() = default;

  const ICompositeItemsWrapperReadonly& Items() const { return ItemsImpl(); }
  const ICompositeSlotsWrapperReadonly& Slots() const { return SlotsImpl(); }
  // The storages in priority order.
  std::vector<ReadonlyStoragePtr> All() const { return AllImpl(); }
  ReadonlyStoragePtr One(int32_t id) const { return OneImpl(id); }
  ReadonlyStoragePtr One(StorageTypeId id) const { return OneImpl(id); }
  // Appends the storage (a null one is skipped) and returns this composite.
  ICompositeStorageWrapperReadonly& With(const ReadonlyStoragePtr& storage) {
    return WithImpl(storage);
  }

  virtual bool CanPut(const InventoryItem& item) const = 0;
  virtual bool CanPut(InventoryItemTypeId id, int32_t count) const = 0;
  virtual bool CanPut(const std::vector<std::pair<int32_t, int32_t>>& items) const = 0;
  virtual bool CanPutAny(const InventoryItem& item) const = 0;
  virtual bool CanPutAny(InventoryItemTypeId id) const = 0;
  virtual bool CanPutAny(const std::vector<std::shared_ptr<InventoryItem>>& items) const = 0;
  virtual bool CanPutAny(
      const base::Dictionary<int32_t, std::shared_ptr<ResourceLootInfo>>& loot) const = 0;
  virtual bool CanWithdraw(const IngredientsTypeInfo& price, SlotTypeId from) const = 0;
  virtual bool CanWithdraw(const IngredientTypeInfo& ingredient) const = 0;

 protected:
  virtual const ICompositeItemsWrapperReadonly& ItemsImpl() const = 0;
  virtual const ICompositeSlotsWrapperReadonly& SlotsImpl() const = 0;
  virtual std::vector<ReadonlyStoragePtr> AllImpl() const = 0;
  virtual ReadonlyStoragePtr OneImpl(int32_t id) const = 0;
  virtual ReadonlyStoragePtr OneImpl(StorageTypeId id) const = 0;
  virtual ICompositeStorageWrapperReadonly& WithImpl(const ReadonlyStoragePtr& storage) = 0;
};

class CompositeStorageWrapper final : public ICompositeStorageWrapperReadonly {
 public:
  using StoragePtr = std::shared_ptr<InventoryStorageWrapper>;
  using StorageList = std::vector<StoragePtr>;
  using UndoPtr = UndoStatePtr<ISharedModel>;

  // An empty composite.
  CompositeStorageWrapper();
  CompositeStorageWrapper(const CompositeStorageWrapper&) = delete;
  CompositeStorageWrapper& operator=(const CompositeStorageWrapper&) = delete;

  CompositeItemsWrapper& Items() noexcept { return _items; }
  const CompositeItemsWrapper& Items() const noexcept { return _items; }
  const CompositeSlotsWrapper& Slots() const noexcept { return _slots; }

  // Appends the storage; a null storage is skipped. Returns this composite.
  CompositeStorageWrapper& With(StoragePtr storage);
  const StorageList& All() const noexcept { return *_storages; }
  // The first storage with the storage id, resp. whose static type has the id; null when none.
  // The type form fails where a storage's type row is missing.
  StoragePtr One(int32_t id) const;
  StoragePtr One(StorageTypeId id) const;

  // A put of the units into Regular slots would place them all; for the pairs (type, count),
  // planned one after another in one plan, each would be placed whole.
  bool CanPut(const InventoryItem& item) const override;
  bool CanPut(InventoryItemTypeId id, int32_t count) const override;
  bool CanPut(const std::vector<std::pair<int32_t, int32_t>>& items) const override;
  // A put of 1 unit of the type would be placed; for several items or loot keys, each tried alone,
  // for at least one of them.
  bool CanPutAny(const InventoryItem& item) const override;
  bool CanPutAny(InventoryItemTypeId id) const override;
  bool CanPutAny(const std::vector<std::shared_ptr<InventoryItem>>& items) const override;
  bool CanPutAny(
      const base::Dictionary<int32_t, std::shared_ptr<ResourceLootInfo>>& loot) const override;
  // Every ingredient, planned one after another in one plan, could be withdrawn whole from slots
  // of the slot type; one ingredient from Regular slots.
  bool CanWithdraw(const IngredientsTypeInfo& price, SlotTypeId from) const override;
  bool CanWithdraw(const IngredientTypeInfo& ingredient) const override;

  // The changes that take an UndoSink put their states there instead of answering them; an empty
  // sink records nothing beyond what taking back a failed storage needs.
  //
  // Places up to `count` units into slots of `to` (Regular by default); `result` tells how many
  // and where. Units without room are neither placed nor an error.
  UndoPtr Put(InventoryItemTypeId typeId, int32_t count, SlotTypeId to, PutResult& result);
  void Put(InventoryItemTypeId typeId, int32_t count, SlotTypeId to, PutResult& result,
           UndoSink<ISharedModel>& undo);
  UndoPtr Put(InventoryItemTypeId typeId, int32_t count, PutResult& result) {
    return Put(typeId, count, SlotTypeId::Regular, result);
  }
  UndoPtr Put(InventoryItemTypeId typeId, int32_t count) {
    PutResult result;
    return Put(typeId, count, SlotTypeId::Regular, result);
  }
  // Takes out what it can of every ingredient from slots of the slot type; callers check first
  // with CanWithdraw.
  UndoPtr Withdraw(const IngredientsTypeInfo& price, SlotTypeId slotType);
  // Takes out every (type, count) pair whole, or nothing: false with `state` the empty undo state
  // as soon as one pair falls short.
  bool TryWithdraw(const base::Dictionary<int32_t, int32_t>& items, SlotTypeId from,
                   UndoPtr& state);
  bool TryWithdraw(const base::Dictionary<int32_t, int32_t>& items, SlotTypeId from,
                   UndoSink<ISharedModel>& undo);

  // One fresh movement simulation per storage, in list order.
  std::vector<MovementSimulation> AsSimulations() const;

 protected:
  const ICompositeItemsWrapperReadonly& ItemsImpl() const override { return _items; }
  const ICompositeSlotsWrapperReadonly& SlotsImpl() const override { return _slots; }
  std::vector<ReadonlyStoragePtr> AllImpl() const override;
  ReadonlyStoragePtr OneImpl(int32_t id) const override;
  ReadonlyStoragePtr OneImpl(StorageTypeId id) const override;
  // A read view of one of the storage wrappers: the wrapper itself joins the list.
  ICompositeStorageWrapperReadonly& WithImpl(const ReadonlyStoragePtr& storage) override;

 private:
  // The static data service of the storages; the composite must hold one.
  const IStaticDataService& StaticService() const;
  // Applies the simulations in list order, all or nothing, their joined undo state into `undo`.
  void ApplyAll(std::vector<MovementSimulation>& simulations, UndoSink<ISharedModel>& undo) const;

  const std::shared_ptr<StorageList> _storages;
  CompositeItemsWrapper _items;
  CompositeSlotsWrapper _slots;
};

}  // namespace game
