/*
 * Fills both popups from a flattened copy of the static effects and runs the claim for the first
 * one. Enabling that popup sets its labels, then hooks the ad button's two events: a rewarded
 * video sends the claim command, and a closed one requests another video unless the claim has
 * already succeeded. The two paths share _rewardClaimed, which the command's success callback
 * sets.
 */
#include "game/view_models/modules/ad_reward_offer/ad_premium_popup_view_model.h"

#include <algorithm>
#include <vector>

#include "core/view_models/collection_setters.h"
#include "game/models/gameplay/modules/ads/advertisement.h"
#include "game/models/gameplay/modules/ads/commands/process_rewarded_video_cmd.h"
#include "game/models/gameplay/modules/ads/static_ads_data.h"
#include "game/models/gameplay/static_data.h"

namespace game {

namespace {

// The static ads effects list, in list order; empty without one.
std::vector<AdsEffects::Effect> AdsEffectsList(const IStaticDataService& statics) {
  std::vector<AdsEffects::Effect> effects;
  const auto data = statics.Data();
  if (!data || !data->Ads || !data->Ads->Effects || !data->Ads->Effects->All) return effects;
  for (const auto& effect : *data->Ads->Effects->All) {
    // Null entries are dropped here, so counts taken from the result cover only effects that can
    // be shown.
    if (effect) effects.push_back(*effect);
  }
  return effects;
}

}  // namespace

void AdPremiumPopupViewModel::OnEnabled() {
  WindowSimpleViewModel::OnEnabled();
  const std::vector<AdsEffects::Effect> effects = AdsEffectsList(*_static);
  const auto count = static_cast<int32_t>(effects.size());
  const std::vector<AdsEffects::Effect> shown(
      effects.begin(), effects.begin() + std::min(count, EffectsToShowCount));
  core::CollectionSetterExtensions::Set(Effects, shown);
  // With 5 effects, 3 are shown and the label gets 5 - 3 = 2.
  MoreBonusesCount.SetLocalizedValue(MoreBonusesKey, count - EffectsToShowCount);
  // The first of the longest; an empty list has none and shows no duration.
  const auto longest = std::max_element(
      effects.begin(), effects.end(), [](const AdsEffects::Effect& a, const AdsEffects::Effect& b) {
        return a.Duration < b.Duration;
      });
  if (longest == effects.end()) {
    ProgramDuration.Set(std::string());
  } else {
    ProgramDuration.SetLocalizedValue(PremiumDurationKey, longest->Duration.TotalHours());
  }
  // Ads stores the callbacks and this popup owns Ads, so they hold the popup weakly: a shared
  // pointer would make a cycle. They are set at each enabling because AdViewModel drops them when
  // disabled.
  std::weak_ptr<ViewModel> weak = weak_from_this();
  const auto self = [weak] {
    return std::static_pointer_cast<AdPremiumPopupViewModel>(weak.lock());
  };
  Ads->OnClose([self] {
    if (const auto popup = self()) popup->OnVideoClosed();
  });
  Ads->OnRewarded([self] {
    if (const auto popup = self()) popup->OnRewarded();
  });
  if (!Ads->IsAdVideoLoaded()) Ads->TryRequestRewardVideo();
}

void AdPremiumPopupViewModel::OnShowMoreClick() {
  std::make_shared<AdPremiumEffectsPopupNavigation>()->Open();
}

void AdPremiumPopupViewModel::OnRewarded() {
  std::weak_ptr<ViewModel> weak = weak_from_this();
  std::make_shared<ProcessRewardedVideoUntrustedCmd>(AdsRequest::ForEffects())
      ->IfOk([weak] {
        const auto popup = std::static_pointer_cast<AdPremiumPopupViewModel>(weak.lock());
        if (!popup) return;
        // The claim counts even if the popup was disabled meanwhile; only closing needs it still
        // enabled and open.
        popup->_rewardClaimed = true;
        const auto& navigation = popup->Navigation();
        if (popup->Enabled() && navigation && navigation->IsOpened()) popup->Close();
      })
      .Execute();
}

void AdPremiumPopupViewModel::OnVideoClosed() {
  // A close that comes before the claim's answer still finds the flag false and requests a video.
  if (!_rewardClaimed) Ads->TryRequestRewardVideo();
}

void AdPremiumEffectsPopupViewModel::OnEnabled() {
  WindowSimpleViewModel::OnEnabled();
  core::CollectionSetterExtensions::Set(Effects, AdsEffectsList(*_static));
}

}  // namespace game
