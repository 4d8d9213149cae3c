#pragma once

// The repair tab of the main activity form: the workshop panel beside the pockets and backpack
// panel. Equipment goes into the workshop's item slot, toolboxes into its toolbox slot, and
// whatever leaves the workshop goes back to the pockets and backpack; a selected toolbox's use
// puts it into the workshop. Everything else is the base's. No command of the tab carries a
// player place.
//
// Ownership: the form owns the tab and the panel; the tab holds the panel weakly. Threads: main
// thread only, as every view model. Gestures read the model under a read guard and issue their
// commands after releasing it.

#include <functional>
#include <memory>

#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "game/models/common/game_notification_service.h"
#include "game/view_models/modules/inventory/base_inventory_view_model.h"
#include "game/view_models/modules/repair/workshop_info_view_model.h"

namespace game {

class RepairViewModel : public BaseInventoryViewModel {
 public:
  static constexpr const char* BackpackFullKey = "l10n:notification/backpack-full#label";
  static constexpr const char* InventoryFullKey = "l10n:notification/no-space-for-item#label";

  std::shared_ptr<WorkshopInfoViewModel> WorkshopInfo = std::make_shared<WorkshopInfoViewModel>();

  VIEW_MODEL(RepairViewModel, BaseInventoryViewModel, VM_FIELD(WorkshopInfo))

  RepairViewModel() = default;

  // Makes the panel the tab's, and the tab the behaviour of the panel's and the workshop's cells.
  void Set(const std::shared_ptr<IInventory>& inventory);

  using BaseInventoryViewModel::MoveItem;
  // A double click: out of the workshop into the pockets and backpack, else into the workshop.
  void MoveItem(const std::shared_ptr<IItemLocation>& location) override;
  // A drop, by the workshop's slot rules; then a whole-stack move to that slot.
  void MoveItemTo(const std::shared_ptr<IItemLocation>& from,
                  const std::shared_ptr<IItemLocation>& to) override;
  // The workshop slots that take the dragged item; none darkens them.
  void HighlightItem(const std::shared_ptr<IInventoryItem>& item) override;
  // A selected toolbox goes into the workshop; anything else is the base's use.
  void OnApplyClick() override;

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  // The base's states; for a selected toolbox use (unless it is in the workshop) and delete.
  void UpdateButtonState(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  using Action = std::function<void()>;
  // What the gesture does once the guard is released; none when nothing moves.
  Action MoveItemToInventory(core::GuardRef<IGameplayModelReadonly> guard,
                             const std::shared_ptr<IItemLocation>& location);
  Action MoveItemToWorkshop(core::GuardRef<IGameplayModelReadonly> guard,
                            const std::shared_ptr<IItemLocation>& location);
  // A backpack leaves the workshop only while the worn backpack is empty or none is worn.
  static bool CanMoveBackpack(const IGameplayModelReadonly& model, const InventoryItem& itemToMove);
  bool SlotsAvailable(const IGameplayModelReadonly& model, const InventoryItem& itemToMove) const;

  core::Dep<IGameNotificationService> _notifications =
      core::PullRequired<IGameNotificationService>();
};

}  // namespace game
