#pragma once

// The view model of the window "TraderForm": the player's pockets and backpack beside a trader's
// products. The form is the inventory cells' moving behaviour; it has no trader storage, so a
// double tap or a drop puts the stack into the pockets and then the backpack, and every command
// carries the navigation's collector place as the player's place. A form whose trader has left
// the current scene closes.
// Threads: main thread only; command callbacks hold the form weakly.

#include <cstdint>
#include <memory>
#include <optional>

#include "game/view_models/modules/crafting/navigation/trader_form_navigation.h"
#include "game/view_models/modules/inventory/base_inventory_form_view_model.h"
#include "game/view_models/modules/inventory/inventory_view_model.h"
#include "game/view_models/modules/trader/trader_view_model.h"

namespace game {

class TraderFormViewModel final : public BaseInventoryFormViewModel<TraderFormNavigation> {
  using Base = BaseInventoryFormViewModel<TraderFormNavigation>;

 public:
  std::shared_ptr<InventoryViewModel> Inventory = std::make_shared<InventoryViewModel>();
  std::shared_ptr<TraderViewModel> Trader = std::make_shared<TraderViewModel>();

  VIEW_MODEL(TraderFormViewModel, Base, VM_FIELD(Inventory), VM_FIELD(Trader))

  TraderFormViewModel() = default;

  // Puts the stack into the pockets and then the backpack.
  void MoveItem(const std::shared_ptr<IItemLocation>& location) override;
  // A selected stack of the pockets or backpack goes to the first free regular slot of the
  // pockets, else of the backpack; a stack elsewhere to its own storage's first free regular slot.
  void OnDivideClick() override;

 protected:
  void OnEnabled() override;
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void MoveItem(const std::shared_ptr<IItemLocation>& location, int32_t containerId,
                int32_t storageId, int32_t slot) override;
  void MoveItemToEquipment(const std::shared_ptr<IItemLocation>& location, int32_t containerId,
                           int32_t storageId, int32_t slot, int32_t slotTypeId) override;
  void ApplyItem(const std::shared_ptr<IItemLocation>& location,
                 std::optional<int32_t> itemTypeId) override;

 private:
  // The navigation's collector place; none without a navigation.
  std::shared_ptr<SceneObjectPlace> CollectorPlace() const;
};

}  // namespace game
