#pragma once

// The tab of the hero's equipment beside the pockets and backpack (the main activity form's and
// the chest form's inventory tab): a double click or a drop puts an item on or takes it off, a
// drag highlights the equipment slots the item fits, the selected item's information shows, and
// the hero's figure follows its equipment and gender. While active it is the panel's behaviour;
// the base's selection, use, divide and delete stay as they are.
//
// Ownership: the form owns the tab and the panel; the tab holds the panel weakly, and its command
// callbacks hold the tab weakly. Threads: main thread only, as every view model.

#include <memory>

#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/view_models/typed_properties.h"
#include "game/models/common/game_notification_service.h"
#include "game/view_models/modules/actor/actor_equipment_view_model.h"
#include "game/view_models/modules/equipment/equipment_info_view_model.h"
#include "game/view_models/modules/inventory/base_inventory_view_model.h"

namespace game {

class InventoryContentViewModel : public BaseInventoryViewModel {
 public:
  static constexpr const char* BackpackFullKey = "l10n:notification/backpack-full#label";
  static constexpr const char* InventoryFullKey = "l10n:notification/no-space-for-item#label";

  std::shared_ptr<EquipmentInfoViewModel> EquipmentInfo =
      std::make_shared<EquipmentInfoViewModel>();
  std::shared_ptr<ActorEquipmentViewModel> Equipment = std::make_shared<ActorEquipmentViewModel>();
  core::IntProperty GenderId;

  VIEW_MODEL(InventoryContentViewModel, BaseInventoryViewModel, VM_FIELD(EquipmentInfo),
             VM_FIELD(Equipment), VM_FIELD(GenderId))

  InventoryContentViewModel() = default;

  // Makes the panel the tab's and the tab the behaviour of the panel and of the equipment cells,
  // without a player place, and hides put all. The host form calls it whenever the tab shows.
  void Set(const std::shared_ptr<IInventory>& inventory);

  using BaseInventoryViewModel::MoveItem;
  // A double click: off into the pockets and backpack from the equipment, else on.
  void MoveItem(const std::shared_ptr<IItemLocation>& location) override;
  // A drop: with the equipment's slot sound when either side is the equipment.
  void MoveItemTo(const std::shared_ptr<IItemLocation>& from,
                  const std::shared_ptr<IItemLocation>& to) override;
  // The equipment slots the dragged item fits; none clears them.
  void HighlightItem(const std::shared_ptr<IInventoryItem>& item) override;

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  void SendItemToInventory(const std::shared_ptr<IItemLocation>& location);
  void SendItemToEquipment(const std::shared_ptr<IItemLocation>& location);
  // A top toast of the key.
  void Notify(const char* key);

  // False while an equip move started here runs.
  bool _canEquipNext = true;
  core::Dep<IGameNotificationService> _notifications =
      core::PullRequired<IGameNotificationService>();
};

}  // namespace game
