#pragma once

// The free premium effects offered for a rewarded video. "AdPremiumProgramPopup" shows the first
// EffectsToShowCount effects of the static ads effects list, how many more there are and the
// longest effect's duration, and its watch button claims the effects once the video was watched:
// after a claim it closes; after a failure it stays and offers the next video when the video
// closes. "AdsPremiumEffectsPopup" lists every effect. Main thread.

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/app/services.h"
#include "core/view_models/collection.h"
#include "core/view_models/string_property.h"
#include "core/view_models/window_simple_view_model.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/ad_reward_offer/ad_premium_popup_navigation.h"
#include "game/view_models/modules/ad_reward_offer/ad_view_model.h"
#include "game/view_models/modules/main_quest/cells/premium_effect_item_view_model.h"

namespace game {

class AdPremiumPopupViewModel final : public core::WindowSimpleViewModel<AdPremiumPopupNavigation> {
 public:
  static constexpr int32_t EffectsToShowCount = 3;
  static constexpr std::string_view MoreBonusesKey = "l10n:ads-premium-popup/more-bonuses#button";
  static constexpr std::string_view PremiumDurationKey = "l10n:ads-premium-popup/duration#label";

  core::Collection<PremiumEffectItemViewModel> Effects;
  std::shared_ptr<AdViewModel> Ads = std::make_shared<AdViewModel>();
  core::StringProperty MoreBonusesCount;
  core::StringProperty ProgramDuration;

  VIEW_MODEL(AdPremiumPopupViewModel, core::WindowSimpleViewModel<AdPremiumPopupNavigation>,
             VM_FIELD(Effects), VM_FIELD(Ads), VM_FIELD(MoreBonusesCount),
             VM_FIELD(ProgramDuration), VM_COMMAND(OnShowMoreClick))

  // Opens the list of every effect.
  void OnShowMoreClick();

 protected:
  void OnEnabled() override;

 private:
  void OnRewarded();
  void OnVideoClosed();

  bool _rewardClaimed = false;
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
};

class AdPremiumEffectsPopupViewModel final
    : public core::WindowSimpleViewModel<AdPremiumEffectsPopupNavigation> {
 public:
  core::Collection<PremiumEffectItemViewModel> Effects;

  VIEW_MODEL(AdPremiumEffectsPopupViewModel,
             core::WindowSimpleViewModel<AdPremiumEffectsPopupNavigation>, VM_FIELD(Effects))

 protected:
  void OnEnabled() override;

 private:
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
};

}  // namespace game
