#pragma once

// The view model of the window "IterativeCraftForm": the player's pockets and backpack beside a
// workstation's assembly panel. It closes itself when the server has accepted the assembly's
// upgrade, and when the workstation has left the current scene.
// Threads: main thread only.

#include <memory>

#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/crafting/iterative_craft_view_model.h"
#include "game/view_models/modules/crafting/navigation/iterative_craft_form_navigation.h"
#include "game/view_models/modules/inventory/inventory_view_model.h"

namespace game {

class IterativeCraftFormViewModel final
    : public WindowGameplayRefreshableViewModel<IterativeCraftFormNavigation> {
  using Base = WindowGameplayRefreshableViewModel<IterativeCraftFormNavigation>;

 public:
  std::shared_ptr<InventoryViewModel> Inventory = std::make_shared<InventoryViewModel>();
  std::shared_ptr<IterativeCraftViewModel> IterativeCraft =
      std::make_shared<IterativeCraftViewModel>();

  VIEW_MODEL(IterativeCraftFormViewModel, Base, VM_FIELD(Inventory), VM_FIELD(IterativeCraft))

  IterativeCraftFormViewModel() = default;

  // Closes the form while its navigation is open.
  void OnCompleteUpdate();

 protected:
  void OnEnabled() override;
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
};

}  // namespace game
