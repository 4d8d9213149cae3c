#pragma once

// The storage tab of the chest form: one container object of the current scene (a chest, a
// treasure) beside the player's pockets and backpack. It moves items between the container and
// the player, takes all out, puts all in, divides a stack, and for a locked treasure puts keys
// into its keyholes (one a gesture, or the missing ones by put all). Every command it sends
// carries the player's place at the container. A container that has gone from the current scene
// shows nothing to take and reads as empty to the take-all close.
//
// Ownership: the form owns the tab and the panel; the tab holds the panel weakly, its commands'
// callbacks hold it weakly, and the form's take-all callback must not hold the form strongly.
// Threads: main thread only, as every view model. Gestures read the model under a read guard and
// issue their commands after releasing it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/view_models/typed_properties.h"
#include "game/view_models/modules/chest/chest_view_model.h"
#include "game/view_models/modules/chest/locked_chest_view_model.h"
#include "game/view_models/modules/inventory/base_inventory_view_model.h"

namespace game {

class IInventoryWrapperReadonly;
class ISpSceneWrapperReadonly;
struct SceneObjectType;

class InventorySectorViewModel : public BaseInventoryViewModel {
 public:
  std::shared_ptr<ChestViewModel> Chest = std::make_shared<ChestViewModel>();
  std::shared_ptr<LockedChestViewModel> LockedChest = std::make_shared<LockedChestViewModel>();
  core::BoolProperty CanTakeItem;
  core::BoolProperty IsLockedChest;

  VIEW_MODEL(InventorySectorViewModel, BaseInventoryViewModel, VM_FIELD(Chest),
             VM_FIELD(LockedChest), VM_FIELD(CanTakeItem), VM_FIELD(IsLockedChest),
             VM_COMMAND(OnTakeClick))

  InventorySectorViewModel() = default;

  // The container object of the current scene and the player's place at it; the tab becomes the
  // behaviour of the panel, the grid and the key panel, and put all shows.
  void Set(const std::shared_ptr<IInventory>& inventory, int32_t soId,
           std::shared_ptr<SceneObjectPlace> collectorPlace);
  // Called when a take-all has left no item in the container's regular slots.
  void SetOnTakeAllCallback(std::function<void()> callback) {
    _onTakeAllCallback = std::move(callback);
  }

  // Take all: the container's regular slots into the pockets, then the backpack.
  void OnTakeClick();

  using BaseInventoryViewModel::MoveItem;
  // A double click: out of the container to the player; else one key into a keyhole of a locked
  // treasure, or the stack into the container.
  void MoveItem(const std::shared_ptr<IItemLocation>& location) override;
  // A drop: the whole stack to that slot.
  void MoveItemTo(const std::shared_ptr<IItemLocation>& from,
                  const std::shared_ptr<IItemLocation>& to) override;
  // Half of a stack of 2 into a free slot (the container's own for a stack in it), or the split
  // popup for a larger one.
  void OnDivideClick() override;
  // The missing keys into a locked treasure's keyholes, else the pockets and backpack into the
  // container.
  void OnPutAllClick() override;

 protected:
  void MoveItem(const std::shared_ptr<IItemLocation>& location, int32_t containerId,
                int32_t storageId, int32_t slot) override;
  void MoveItemToEquipment(const std::shared_ptr<IItemLocation>& location, int32_t containerId,
                           int32_t storageId, int32_t slot, int32_t slotTypeId) override;
  void ApplyItem(const std::shared_ptr<IItemLocation>& location,
                 std::optional<int32_t> itemTypeId) override;
  void LearnBlueprint(const std::shared_ptr<IItemLocation>& location,
                      std::optional<int32_t> itemTypeId) override;
  void OpenTreasureMap(const std::shared_ptr<IItemLocation>& location) override;

  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  // The container as the current scene holds it now; each part null when absent.
  struct Container {
    const ISpSceneWrapperReadonly* Scene = nullptr;
    const IInventoryWrapperReadonly* SceneInventory = nullptr;
    std::shared_ptr<SceneObject> Object;
    std::shared_ptr<const SceneObjectType> Type;
    std::shared_ptr<const InventoryStorageWrapperReadonly> Storage;
  };
  Container FindContainer(const IGameplayModelReadonly& model) const;
  static bool IsLocked(const Container& container);
  bool HasAnyKeys(const IGameplayModelReadonly& model, const Container& container) const;
  bool CanSendItemToSlot(const Container& container, const InventoryItemType& itemType) const;
  // The keyhole of the first key cell that shows no key; none without one.
  std::optional<int32_t> FreeKeyhole(const Container& container) const;
  void CloseOnTakeAll();

  std::shared_ptr<SceneObjectPlace> _collectorPlace;
  int32_t _chestId = 0;
  std::function<void()> _onTakeAllCallback;
};

}  // namespace game
