/*
 * Decides what the HUD button offers and keeps its two countdowns running. Enabling reads the
 * server settings into two flags, which steer what Subscribe follows and what Refresh computes.
 * Refresh picks the button state, then starts or stops each countdown, and an expiring countdown
 * marks the view model dirty. CanOpenSessionChest and SecondsToNextChest work as a pair: Refresh
 * asks for the seconds only after the first has said no.
 */
#include "game/view_models/modules/ad_reward_offer/ads_hud_button_view_model.h"

#include <algorithm>
#include <optional>

#include "game/models/gameplay/modules/ads/ads_settings.h"
#include "game/models/gameplay/modules/ads/ads_type.h"
#include "game/models/gameplay/modules/ads/sp_ads_wrapper.h"
#include "game/models/gameplay/modules/ads/static_ads_data.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "game/models/gameplay/modules/session_chests/session_chests_settings.h"
#include "game/models/gameplay/modules/session_chests/sp_session_chests_wrapper.h"
#include "game/models/gameplay/modules/session_chests/static_session_chests_data.h"
#include "game/models/gameplay/modules/user_normalization/user_normalization_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/ad_reward_offer/ad_premium_popup_navigation.h"
#include "game/view_models/modules/main_quest/navigation/main_quest_form_navigation.h"

namespace game {

void AdsHudButtonViewModel::OnClick() {
  std::make_shared<MainQuestFormNavigation>(MainQuestFormTabs::SessionChests)->Open();
}

void AdsHudButtonViewModel::OnPremiumClick() {
  std::make_shared<AdPremiumPopupNavigation>()->Open();
}

void AdsHudButtonViewModel::OnEnabled() {
  GameplayRefreshableViewModel::OnEnabled();
  const auto ads = _serverSettings->Get<AdsSettings>();
  // Free premium is on by default: missing settings or a missing list disable nothing, and only
  // Effects in the list turns it off. Session chests are the reverse and need settings that enable
  // them.
  _isFreePremiumEnabled = !ads || !ads->DisabledTypes ||
                          std::find(ads->DisabledTypes->begin(), ads->DisabledTypes->end(),
                                    AdsType::Effects) == ads->DisabledTypes->end();
  const auto chests = _serverSettings->Get<SessionChestsSettings>();
  _isSessionChestEnabled = chests && chests->Enabled;
  IsEnabled.Set(_isSessionChestEnabled);
}

void AdsHudButtonViewModel::OnDisabled() {
  _nextSessionExpired.Reset();
  _nextFreeEffectExpired.Reset();
  GameplayRefreshableViewModel::OnDisabled();
}

void AdsHudButtonViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                      core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  if (!model.HasUser()) return;
  if (const auto* ads = model.User().Ads()) subscriber.Enable(ads->OnChanged);
  if (_isSessionChestEnabled) {
    if (const auto* chests = model.User().SessionChests()) subscriber.Enable(chests->OnChanged);
  }
}

void AdsHudButtonViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  if (!model.HasUser()) return;
  // One time serves the whole refresh, so the state and both countdowns agree on what has expired.
  const base::DateTime now = model.User().Normalization()->Time();
  ButtonState.Set(static_cast<int32_t>(State(model, now)));
  const auto markDirty = [this] { MarkAsDirty(); };
  if (_isFreePremiumEnabled) {
    const auto data = _static->Data();
    // Empty means no cooldown is configured, which stops the countdown below; a configured 0 is
    // still a value.
    std::optional<int32_t> cooldown;
    if (data && data->Ads && data->Ads->Cooldowns) {
      const auto& cooldowns = *data->Ads->Cooldowns;
      if (const auto found = cooldowns.find(AdsType::Effects); found != cooldowns.end()) {
        cooldown = found->second;
      }
    }
    const auto* ads = model.User().Ads();
    const std::optional<base::DateTime> watched =
        ads ? ads->LastWatchedTime(AdsType::Effects) : std::nullopt;
    if (watched && cooldown) {
      // Watched at 12:00:00 with a cooldown of 3600, this leaves 1200 seconds at 12:40:00.
      const double left = (*watched + base::TimeSpan::FromSeconds(*cooldown) - now).TotalSeconds();
      TimeToNextFreeEffect->Start(left, core::DateFormatSize::Two, std::nullopt);
      _nextFreeEffectExpired = TimeToNextFreeEffect->TimerExpired.SubscribeScoped(markDirty);
    } else {
      // Reset before Stop, so that nothing Stop may raise reaches markDirty.
      _nextFreeEffectExpired.Reset();
      TimeToNextFreeEffect->Stop();
    }
  }
  if (!_isSessionChestEnabled) return;
  const bool canOpen = CanOpenSessionChest(model, *_static, now);
  CanOpenChest.Set(canOpen);
  if (canOpen) {
    _nextSessionExpired.Reset();
    TimeToNextSession->Stop();
  } else {
    TimeToNextSession->Start(SecondsToNextChest(model, now), core::DateFormatSize::Two,
                             std::nullopt);
    _nextSessionExpired = TimeToNextSession->TimerExpired.SubscribeScoped(markDirty);
  }
}

// Free premium wins over the session chest whenever it can be watched. A purchased offer of a
// status type in bank storage holds it back, and the button then falls to the chest, or to None
// with chests off.
AdButtonState AdsHudButtonViewModel::State(const IGameplayModelReadonly& model,
                                           base::DateTime now) const {
  const ISpUserWrapperReadonly& user = model.User();
  const auto* ads = user.Ads();
  bool statusWaiting = false;
  if (const auto* bank = user.BankStorage()) {
    for (const auto& offer : bank->PurchasedOffers()) {
      const auto type = offer ? offer->Type(*_static) : nullptr;
      if (type && type->IsStatus()) statusWaiting = true;
    }
  }
  if (_isFreePremiumEnabled && ads && ads->CanWatch(AdsType::Effects, now) && !statusWaiting) {
    return AdButtonState::ShowFreePremium;
  }
  return _isSessionChestEnabled ? AdButtonState::ShowSessionChest : AdButtonState::None;
}

// A held chest opens at once, whatever the period and the daily limit say. Otherwise the period
// must be over: given at 10:00 with a period of 4 hours, 13:59 is refused and 14:00 passes, since
// the comparison is strict. Without static data the period counts as zero.
bool CanOpenSessionChest(const IGameplayModelReadonly& model, const IStaticDataService& statics,
                         base::DateTime now) {
  const auto* chests = model.User().SessionChests();
  if (!chests) return false;
  if (chests->Exists()) return true;
  const auto data = statics.Data();
  const base::TimeSpan period =
      data && data->SessionChests ? data->SessionChests->Period : base::TimeSpan();
  if (const auto given = chests->LastGivenTime(); given && *given + period > now) return false;
  return !chests->IsDailyLimitReached();
}

double AdsHudButtonViewModel::SecondsToNextChest(const IGameplayModelReadonly& model,
                                                 base::DateTime now) const {
  const auto* chests = model.User().SessionChests();
  if (chests && chests->IsDailyLimitReached()) {
    // Runs to the next midnight of the model's clock: 5400 seconds at 22:30. The limit is checked
    // before the period, which could end earlier the same day while the limit still holds.
    return ((now + base::TimeSpan::FromDays(1)).Date() - now).TotalSeconds();
  }
  const auto data = _static->Data();
  const base::TimeSpan period =
      data && data->SessionChests ? data->SessionChests->Period : base::TimeSpan();
  const std::optional<base::DateTime> given = chests ? chests->LastGivenTime() : std::nullopt;
  // Given at 10:00 with a period of 4 hours, this is 3600 at 13:00. Refresh gets here only after
  // CanOpenSessionChest refused, so the period of a known giving is still running.
  return given ? (*given + period - now).TotalSeconds() : 0.0;
}

}  // namespace game
