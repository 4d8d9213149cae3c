#pragma once

// One item container (the hero's, a scene's) as the rules shared with the server see it. The
// hero's is SpInventoryWrapper.

#include <memory>
#include <utility>

#include "game/models/gameplay/gameplay_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_container.h"
#include "game/models/gameplay/modules/inventory/storage_type_id.h"

namespace game {

class CompositeStorageWrapper;
class ISharedModel;
class InventoryStorageWrapper;
template <class TModel>
class IUndoState;

class IInventoryWrapperReadonly {
 public:
  virtual ~IInventoryWrapperReadonly() = default;
};

class InventoryWrapper : public GameplayWrapper<ISharedModel>,
                         public virtual IInventoryWrapperReadonly {
 public:
  // The wrapped container; absent for a wrapper built without one.
  const std::shared_ptr<InventoryContainer>& Inventory() const noexcept { return _inventory; }

  // A new composite of the pockets, then the backpack (left out when there is none).
  std::shared_ptr<CompositeStorageWrapper> PocketsWithBackpack() const;

  // The storage wrappers are not built yet: these fail with NotSupportedException.
  //
  // The storage wrapper for the storage id, or null.
  InventoryStorageWrapper* Storage(int32_t id) const;
  // The storage of type Equipment, or null.
  InventoryStorageWrapper* Equipment() const;
  // A new empty storage of the type under the container's NextStorageId; its undo is added to
  // `undo` (run before what `undo` held).
  InventoryStorageWrapper& NewStorage(StorageTypeId typeId,
                                      std::shared_ptr<const IUndoState<ISharedModel>>& undo);
  // Removes the storage with its items; null when the container has no such storage.
  std::shared_ptr<const IUndoState<ISharedModel>> RemoveStorage(int32_t id);

 protected:
  InventoryWrapper(ISharedModel& model, std::shared_ptr<InventoryContainer> inventory)
      : GameplayWrapper(model), _inventory(std::move(inventory)) {}

 private:
  const std::shared_ptr<InventoryContainer> _inventory;
};

}  // namespace game
