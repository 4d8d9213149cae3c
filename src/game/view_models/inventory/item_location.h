#pragma once

// Where an item cell stands and what it asks of the screen that shows it.
//
// IItemLocation names a slot (container, storage, index) with the slot type the screen assigned,
// the player's place sent with moves issued from the cell, the screen that handles the cell's
// gestures (IInventoryBehaviour) and the drag hook. ItemLocationParams holds plain values;
// InventoryParams adds what the inventory screens pass to their slot cells, and other screens
// derive their own records from either.
//
// Ownership: a form owns its screens, a screen its cells, a cell its record. A record therefore
// holds its behaviour weakly and its hooks capture their screen weakly; a behaviour that has gone
// reads as none.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "game/models/gameplay/ids/crafting/item_recipe_id.h"

namespace game {

class IGameplayModelReadonly;
class IInventoryBehaviour;
class IInventoryItem;
class IInventoryWrapperReadonly;
class InventoryStorageWrapperReadonly;
struct InventoryItemType;
struct SceneObjectPlace;

// Called with the cell concerned, or with none.
using InventoryItemAction = std::function<void(const std::shared_ptr<IInventoryItem>&)>;

class IItemLocation {
 public:
  virtual ~IItemLocation() = default;

  virtual int32_t ContainerId() const = 0;
  virtual IItemLocation& SetContainerId(int32_t value) = 0;
  virtual int32_t StorageId() const = 0;
  virtual IItemLocation& SetStorageId(int32_t value) = 0;
  virtual int32_t Index() const = 0;
  virtual IItemLocation& SetIndex(int32_t value) = 0;
  // A SlotTypeId value; 0 when the screen sets none.
  virtual int32_t SlotTypeId() const = 0;
  virtual IItemLocation& SetSlotTypeId(int32_t value) = 0;
  // Sent with moves issued from the cell; may be none.
  virtual const std::shared_ptr<SceneObjectPlace>& PlayerPlace() const = 0;
  virtual IItemLocation& SetPlayerPlace(std::shared_ptr<SceneObjectPlace> value) = 0;
  // The screen that handles the cell's gestures; none when unset or gone.
  virtual std::shared_ptr<IInventoryBehaviour> MovingBehaviour() const = 0;
  virtual IItemLocation& SetMovingBehaviour(const std::shared_ptr<IInventoryBehaviour>& value) = 0;
  // Called when a drag of the cell's item starts (with the cell) or ends (with none); may be unset.
  virtual const InventoryItemAction& SetHighlitedSlots() const = 0;
  virtual IItemLocation& SetSetHighlitedSlots(InventoryItemAction value) = 0;

  // The container ContainerId among the player's inventories; null when absent.
  const IInventoryWrapperReadonly* Inventory(const IGameplayModelReadonly& model) const;
  // Inventory(model)'s storage StorageId; null when either is absent.
  std::shared_ptr<const InventoryStorageWrapperReadonly> Storage(
      const IGameplayModelReadonly& model) const;
};

// All ids 0 and nothing set until set.
class ItemLocationParams : public IItemLocation {
 public:
  int32_t ContainerId() const override { return _containerId; }
  ItemLocationParams& SetContainerId(int32_t value) override {
    _containerId = value;
    return *this;
  }
  int32_t StorageId() const override { return _storageId; }
  ItemLocationParams& SetStorageId(int32_t value) override {
    _storageId = value;
    return *this;
  }
  int32_t Index() const override { return _index; }
  ItemLocationParams& SetIndex(int32_t value) override {
    _index = value;
    return *this;
  }
  int32_t SlotTypeId() const override { return _slotTypeId; }
  ItemLocationParams& SetSlotTypeId(int32_t value) override {
    _slotTypeId = value;
    return *this;
  }
  const std::shared_ptr<SceneObjectPlace>& PlayerPlace() const override { return _playerPlace; }
  ItemLocationParams& SetPlayerPlace(std::shared_ptr<SceneObjectPlace> value) override {
    _playerPlace = std::move(value);
    return *this;
  }
  std::shared_ptr<IInventoryBehaviour> MovingBehaviour() const override {
    return _movingBehaviour.lock();
  }
  ItemLocationParams& SetMovingBehaviour(
      const std::shared_ptr<IInventoryBehaviour>& value) override {
    _movingBehaviour = value;
    return *this;
  }
  const InventoryItemAction& SetHighlitedSlots() const override { return _setHighlitedSlots; }
  ItemLocationParams& SetSetHighlitedSlots(InventoryItemAction value) override {
    _setHighlitedSlots = std::move(value);
    return *this;
  }

 private:
  int32_t _containerId = 0;
  int32_t _storageId = 0;
  int32_t _index = 0;
  int32_t _slotTypeId = 0;
  std::shared_ptr<SceneObjectPlace> _playerPlace;
  std::weak_ptr<IInventoryBehaviour> _movingBehaviour;
  InventoryItemAction _setHighlitedSlots;
};

// The location of an inventory slot cell.
class InventoryParams : public ItemLocationParams {
 public:
  // The scene object whose inventory the screen shows (a chest, a bench), when any.
  std::optional<int32_t> SceneObjectId;
  // The recipe selected on the screen, for screens that need it.
  std::optional<ItemRecipeId> SelectedRecipeId;
  // Called after a click with the cell when it is selected, else with none; may be unset.
  InventoryItemAction MarkRequired;
};

// An item cell as its screen sees it.
class IInventoryItem {
 public:
  virtual ~IInventoryItem() = default;
  // The location last given to the cell; none before the first.
  virtual std::shared_ptr<IItemLocation> Location() const = 0;
  virtual bool Selected() const = 0;
  virtual void SetSelected(bool value) = 0;
};

// What a cell asks of the screen that shows it; the screen's own buttons come last.
class IInventoryBehaviour {
 public:
  virtual ~IInventoryBehaviour() = default;
  // Whichever of the two types the screen prefers (the better-than-equipped mark).
  virtual std::shared_ptr<const InventoryItemType> GetBetterItem(
      const std::shared_ptr<const InventoryItemType>& itemA,
      const std::shared_ptr<const InventoryItemType>& itemB) = 0;
  // A double click: move that item wherever the screen sends it.
  virtual void MoveItem(const std::shared_ptr<IItemLocation>& location) = 0;
  // A click; `item` is the cell, or none when the click deselects.
  virtual void OnItemSelected(const std::shared_ptr<IInventoryItem>& item) = 0;
  // A drop: move the item at `from` to the slot at `to`.
  virtual void MoveItemTo(const std::shared_ptr<IItemLocation>& from,
                          const std::shared_ptr<IItemLocation>& to) = 0;
  // The drag hook screens hand their cells: highlight where the item may go; none clears.
  virtual void HighlightItem(const std::shared_ptr<IInventoryItem>& item) = 0;
  virtual void OnApplyClick() = 0;
  virtual void OnDivideClick() = 0;
  virtual void OnDeleteClick() = 0;
  virtual void OnPutAllClick() = 0;
};

}  // namespace game
