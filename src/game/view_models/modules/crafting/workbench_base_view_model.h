#pragma once

// The base of a bench's craft panel: while the bench form shows the craft tab it is the moving
// behaviour of the pockets and backpack panel and of the bench's ingredient cells. Every drop and
// double tap ends in MoveItemTo, which sends the item into the player's pockets and backpack or,
// by the derived panel's rules, into the bench (SendItemToWorkbench). Every command carries the
// player's place the form was opened with.
//
// The raid bench's panel derives from it with its own bench side; keep the virtual operations in
// this order.
// Threads: main thread only.

#include <cstdint>
#include <memory>

#include "core/models/guards/guard.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/view_models/inventory/item_location.h"
#include "game/view_models/modules/inventory/base_inventory_view_model.h"
#include "game/view_models/modules/inventory/inventory_view_model.h"

namespace game {

class WorkbenchBaseViewModel : public BaseInventoryViewModel {
 public:
  VIEW_MODEL(WorkbenchBaseViewModel, BaseInventoryViewModel)

  // Binds the panel to the bench and takes the inventory panel over: this panel becomes its cells'
  // moving behaviour, receives their selection through HighlightCorrectIngredient and shows
  // put-all.
  virtual void Set(std::shared_ptr<SceneObjectPlace> playerPlace, int32_t sceneObjectId,
                   const std::shared_ptr<IInventory>& inventory);

  using BaseInventoryViewModel::MoveItem;
  // MoveItemTo(location, none).
  void MoveItem(const std::shared_ptr<IItemLocation>& location) override;
  // Into the player's inventory when the target lies there, or without a target when the item
  // lies outside it; into the bench otherwise.
  void MoveItemTo(const std::shared_ptr<IItemLocation>& from,
                  const std::shared_ptr<IItemLocation>& to) override;

  // The bench object in the current scene; 0 until Set.
  int32_t ObjectId = 0;
  // Sent with every command; none until Set.
  std::shared_ptr<SceneObjectPlace> PlayerPlace;

 protected:
  WorkbenchBaseViewModel() = default;

  // The bench side of a move; `toLocation` may be none.
  virtual void SendItemToWorkbench(core::GuardRef<IGameplayModelReadonly> guard,
                                   const std::shared_ptr<IItemLocation>& fromItemLocation,
                                   const std::shared_ptr<IItemLocation>& toLocation) = 0;
  // The player selected an inventory cell (none: deselected); nothing here.
  virtual void HighlightCorrectIngredient(const std::shared_ptr<IInventoryItem>& item);

  // A move into the player's pockets and backpack: into the target slot when it is empty or holds
  // a stack of the same type with room left; spread over the pockets and backpack without a
  // target or onto a full stack; nothing onto another type. A stack in the worn backpack's own
  // slot moves only when the backpack is empty and the pockets take some of it.
  static void SendItemToInventory(core::GuardRef<IGameplayModelReadonly> guard,
                                  const std::shared_ptr<SceneObjectPlace>& playerPlace,
                                  const std::shared_ptr<IItemLocation>& fromState,
                                  const std::shared_ptr<IItemLocation>& toLocation,
                                  const IStaticDataService& statics);

  // A stack of the panel's building towards the first free regular slot of the pockets and
  // backpack: the split popup for more than 2 items, else half of it moved there.
  void SplitToInventory(core::GuardRef<IGameplayModelReadonly> guard,
                        const std::shared_ptr<IItemLocation>& itemLocation);

  // The item at a location of the player's containers; none for an empty slot.
  static std::shared_ptr<InventoryItem> GetItem(core::GuardRef<IGameplayModelReadonly> guard,
                                                const IItemLocation& location);
};

}  // namespace game
