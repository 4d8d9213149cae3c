// The rewarded-video popups opened through their navigations in the assembled client signed in to
// the stand-in: each shipped template carries its window component, which makes the popup's view
// model and hands it the opened navigation, and the view model fills what the navigation and the
// static data name.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "core/app/services.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/ad_reward_offer/ad_premium_popup_navigation.h"
#include "game/view_models/modules/ad_reward_offer/ad_premium_popup_view_model.h"
#include "game/view_models/modules/ad_reward_offer/ads_reward_popup_navigation.h"
#include "game/view_models/modules/ad_reward_offer/ads_reward_popup_view_model.h"
#include "game/views/modules/ad_reward_offer/ad_premium_popup.h"
#include "game/views/modules/ad_reward_offer/ad_reward_popup.h"
#include "platform/engine/game_object.h"
#include "support/signed_in_windows_fixture.h"

namespace game::test {
namespace {

using AdWindowsE2eTest = SignedInWindowsFixture;

// The static ads effects the client loaded from the stand-in.
int32_t AdsEffectsCount() {
  const auto data = core::PullRequired<IStaticDataService>()->Data();
  if (!data || !data->Ads || !data->Ads->Effects || !data->Ads->Effects->All) return 0;
  return static_cast<int32_t>(data->Ads->Effects->All->size());
}

TEST_F(AdWindowsE2eTest, ThePremiumPopupShowsTheFirstEffectsAndItsMoreButtonOpensTheWholeList) {
  const int32_t effects = AdsEffectsCount();
  ASSERT_GT(effects, 0) << "the stand-in's static data offers no ads effects";

  const auto premium = Opened<AdPremiumPopup, AdPremiumPopupViewModel>(
      std::make_shared<AdPremiumPopupNavigation>(), "AdPremiumProgramPopup");
  ASSERT_NE(premium.second, nullptr);
  EXPECT_EQ(premium.second->Effects.Count(),
            std::min(effects, AdPremiumPopupViewModel::EffectsToShowCount));
  EXPECT_FALSE(premium.second->ProgramDuration.Value().value_or("").empty());

  premium.second->OnShowMoreClick();
  const auto list = Shown("AdsPremiumEffectsPopup");
  ASSERT_TRUE(list);
  auto* all = ViewModelOf<AdPremiumEffectsPopup, AdPremiumEffectsPopupViewModel>(*list);
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all->Effects.Count(), effects);

  CloseThrough(*all, *list);
  EXPECT_TRUE(run.RunFramesUntil([&] { return premium.first->ActiveSelf(); }))
      << "the premium popup did not come back under the closed list";
  CloseThrough(*premium.second, *premium.first);
}

TEST_F(AdWindowsE2eTest, TheRewardPopupShowsThePrizeItsNavigationCarries) {
  Prize prize;
  prize.Items.emplace();
  prize.Items->Set(static_cast<BankItemTypeId>(1), 5);
  prize.Items->Set(static_cast<BankItemTypeId>(2), 1);
  prize.Ads.emplace();
  prize.Ads->Set(static_cast<AdsRewardTypeId>(3), 1);
  const auto opened = Opened<AdRewardPopup, AdsRewardPopupViewModel>(
      std::make_shared<AdsRewardPopupNavigation>("l10n:ads-reward#title", "l10n:ads-reward#text",
                                                 prize, nullptr),
      "AdRewardPopup");
  ASSERT_NE(opened.second, nullptr);
  EXPECT_EQ(opened.second->Items.Count(), 2);
  EXPECT_FALSE(opened.second->ShowLayoutView.Value());
  // A new player has no pending reward of the prize's ad type: the offer stays hidden.
  EXPECT_FALSE(opened.second->AdRewardItem->ShowAdReward.Value());
  CloseThrough(*opened.second, *opened.first);
}

}  // namespace
}  // namespace game::test
