#pragma once

// Several storages of one container used as one (the pockets with the backpack): items searched,
// put and withdrawn across all of them, the first storage first. Built per use by the container
// wrapper's PocketsWithBackpack.
//
// The storage wrappers it is made of are not built yet: the operations declared here, the ones
// the scene rules call, fail with NotSupportedException until they are.

#include <memory>

#include "game/models/gameplay/modules/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/modules/inventory/slot_type_id.h"

namespace game {

class ISharedModel;
struct IngredientsTypeInfo;
template <class TModel>
class IUndoState;

// The item queries across the composite's storages.
class CompositeItemsWrapper final {
 public:
  // Whether some storage holds an item of the type.
  bool Exists(InventoryItemTypeId id) const;
};

class CompositeStorageWrapper final {
 public:
  CompositeItemsWrapper& Items() noexcept { return _items; }
  const CompositeItemsWrapper& Items() const noexcept { return _items; }

  // Takes out what it can of every ingredient of the price from slots of the slot type.
  std::shared_ptr<const IUndoState<ISharedModel>> Withdraw(const IngredientsTypeInfo& price,
                                                           SlotTypeId slotType);

 private:
  CompositeItemsWrapper _items;
};

}  // namespace game
