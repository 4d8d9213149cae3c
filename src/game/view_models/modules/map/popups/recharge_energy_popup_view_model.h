#pragma once

// The popup that offers to refill the energy a journey's speed-up lacks: the energy and its
// maximum, the player's crystals, the refill's crystal price and whether the player can pay it.
// Its one action answers the opener with RestoreForCrystal and closes, or opens the mini-bank
// when the crystals fall short. Refreshes when opened and when the account, the rewarded-video
// data or the map state change. Main thread.

#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/map/navigation/recharge_energy_popup_navigation.h"

namespace game {

class RechargeEnergyPopupViewModel final
    : public WindowGameplayRefreshableViewModel<RechargeEnergyPopupNavigation> {
 public:
  core::StringProperty CurrentEnergy;
  core::IntProperty CurrentCrystals;
  core::BoolProperty IsEnough;
  core::IntProperty Price;
  core::BoolProperty RewardVideoAvailable;
  core::IntProperty EnergyForCrystal;
  core::IntProperty EnergyForRewardVideo;

  VIEW_MODEL(RechargeEnergyPopupViewModel,
             WindowGameplayRefreshableViewModel<RechargeEnergyPopupNavigation>,
             VM_FIELD(CurrentEnergy), VM_FIELD(CurrentCrystals), VM_FIELD(IsEnough),
             VM_FIELD(Price), VM_FIELD(RewardVideoAvailable), VM_FIELD(EnergyForCrystal),
             VM_FIELD(EnergyForRewardVideo), VM_COMMAND(OnRechargeClick))

  // Answers RestoreForCrystal and closes when the player can pay; else opens the mini-bank for
  // the price and stays open. A second press before the popup has closed answers nothing more.
  void OnRechargeClick();

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  // The served map section's refill price; nothing before the static data arrives.
  Resources EnergyRestoreCost() const;

  bool _answered = false;
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
};

}  // namespace game
