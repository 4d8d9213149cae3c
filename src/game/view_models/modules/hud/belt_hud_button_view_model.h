#pragma once

// The belt button beside the attack button of the location HUD, a child of the HUD root made
// with it: the belt item with its wear and, when it can be used, its count. A tap uses the belt
// item, or swaps the belt and the weapon. Main thread.

#include <memory>

#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/typed_properties.h"
#include "game/models/common/game_notification_service.h"
#include "game/models/common/sound/sound_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/inventory/inventory_item_view_model.h"

namespace game {

class BeltHudButtonViewModel final : public GameplayRefreshableViewModel {
 public:
  // The belt or the weapon slot holds an item.
  core::BoolProperty Active;
  // The belt item's type; Empty when the belt is empty.
  std::shared_ptr<InventoryItemViewModel> BeltIconId = std::make_shared<InventoryItemViewModel>();
  // 0 when the belt item has none or the belt is empty.
  core::DoubleProperty DurabilityBeltItem;
  core::DoubleProperty MaxDurabilityBeltItem;
  // The belt stack's count when the item can be used, else 0.
  core::IntProperty CountBeltItems;

  VIEW_MODEL(BeltHudButtonViewModel, GameplayRefreshableViewModel, VM_FIELD(Active),
             VM_FIELD(BeltIconId), VM_FIELD(DurabilityBeltItem), VM_FIELD(MaxDurabilityBeltItem),
             VM_FIELD(CountBeltItems), VM_COMMAND(OnSecondaryAttack))

  BeltHudButtonViewModel() = default;

  // Uses one belt item when the last refresh found it usable (not while the hero is dead), else
  // moves the belt item to the weapon slot, or the weapon to the belt. A mounted hero is told
  // that he is mounted.
  void OnSecondaryAttack();

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  // Outside a scene the members keep their values.
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  // As the last refresh found it; a tap acts on it.
  bool _applicable = false;
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _modelService =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<IGameNotificationService> _notifications =
      core::PullRequired<IGameNotificationService>();
  core::Dep<ISoundService> _sounds = core::PullRequired<ISoundService>();
};

}  // namespace game
