#pragma once

// The popup "AdRewardPopup" of a claimed prize that carries ad rewards: the title, the text, one
// bank item row per good of the prize (blueprints the claim taught marked learnt), and the offer
// to watch a video for the prize's first ad reward. Filled once per enabling. Main thread.

#include <cstdint>

#include "core/app/services.h"
#include "core/view_models/collection.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/window_simple_view_model.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/ad_reward_offer/ad_reward_item_view_model.h"
#include "game/view_models/modules/ad_reward_offer/ads_reward_popup_navigation.h"
#include "game/view_models/modules/bank/bank_item_view_model.h"

namespace game {

class AdsRewardPopupViewModel final : public core::WindowSimpleViewModel<AdsRewardPopupNavigation> {
 public:
  // The rows that fit without the scrolling layout.
  static constexpr int32_t LayoutViewItemsCount = 5;

  core::Collection<BankItemViewModel> Items;
  // Hidden when the prize has no ad reward.
  std::shared_ptr<AdRewardItemViewModel> AdRewardItem = std::make_shared<AdRewardItemViewModel>();
  core::BoolProperty ShowLayoutView;
  core::StringProperty Title;
  core::StringProperty Description;

  VIEW_MODEL(AdsRewardPopupViewModel, core::WindowSimpleViewModel<AdsRewardPopupNavigation>,
             VM_FIELD(Items), VM_FIELD(AdRewardItem), VM_FIELD(ShowLayoutView), VM_FIELD(Title),
             VM_FIELD(Description))

 protected:
  void OnEnabled() override;

 private:
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
};

}  // namespace game
