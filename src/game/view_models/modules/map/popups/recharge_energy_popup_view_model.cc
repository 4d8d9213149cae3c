/*
 * Copies the player's energy, crystals and refill price from the guarded model into bound
 * properties, then acts on a press. Subscribe picks the wrappers whose changes matter and Refresh
 * rewrites the properties from them. OnRechargeClick trusts the IsEnough left by the last Refresh
 * but reads the price again through EnergyRestoreCost.
 */
#include "game/view_models/modules/map/popups/recharge_energy_popup_view_model.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "base/format.h"
#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper_readonly.h"
#include "game/models/gameplay/modules/ads/sp_ads_wrapper.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/map/static_map_data.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/bank/navigation/minibank_popup_navigation.h"

namespace game {
Resources RechargeEnergyPopupViewModel::EnergyRestoreCost() const {
  const auto data = _staticData->Data();
  return data && data->Map ? data->Map->EnergyRestoreCost : Resources();
}

void RechargeEnergyPopupViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                             core::GuardRef<IGameplayModelReadonly> guard) {
  WindowGameplayRefreshableViewModel::Subscribe(subscriber, guard);
  const ISpUserWrapperReadonly& user = guard.Model()->User();
  if (const ISpAccountWrapperReadonly* account = user.Account()) {
    subscriber.Enable(account->OnChanged);
  }
  if (const ISpAdsWrapperReadonly* ads = user.Ads()) subscriber.Enable(ads->OnChanged);
  if (const SpMapWrapperReadonly* map = user.Map()) subscriber.Enable(map->OnChanged);
}

void RechargeEnergyPopupViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const ISpUserWrapperReadonly& user = guard.Model()->User();
  const SpMapWrapperReadonly* map = user.Map();
  // Without map state nothing is set, so the properties keep their previous values.
  if (!map) return;
  // Both pools are cut to whole numbers before the subtraction below, so the offer matches the
  // text: 12.7 of 50 shows "12/50" and offers 38.
  const int32_t energy = TruncateToInt32(map->EnergyPool());
  const int32_t max = TruncateToInt32(map->FullEnergyPool());
  CurrentEnergy.Set(base::Format("{0}/{1}", energy, max));
  const ISpAccountWrapperReadonly* account = user.Account();
  CurrentCrystals.Set(account ? TruncateToInt32(account->Resources().Crystals) : 0);
  RewardVideoAvailable.Set(false);
  EnergyForCrystal.Set(max - energy);
  EnergyForRewardVideo.Set(0);
  const Resources price = EnergyRestoreCost();
  Price.Set(TruncateToInt32(price.Crystals));
  // A missing account counts as unable to pay, which sends a press to the mini-bank.
  IsEnough.Set(account && account->HasEnough(price));
}

void RechargeEnergyPopupViewModel::OnRechargeClick() {
  if (_answered) return;
  if (IsEnough.Value()) {
    // Set before Click and Close, so a press arriving while they run stops at the check above.
    _answered = true;
    Navigation()->Click(RechargePopupDialogResult::RestoreForCrystal);
    Close();
    return;
  }
  // _answered stays false here, so the player can press again once a refresh has raised IsEnough.
  std::make_shared<MinibankPopupNavigation>(EnergyRestoreCost(), PurchaseReason::NotEnoughEnergy())
      ->Open();
}

}  // namespace game
