/*
 * Plays an ads service's events by hand against an ad reward offer and checks what the offer
 * shows, requests and claims. AdjustPlayer puts two pending rewards into the player's data, and
 * Offer binds a view model to one reward type and enables it. A watch then runs from Loaded
 * through OnWatchClick and Rewarded to a claim collected in `claims`, which a test can refuse.
 * Closing the video or failing to load it leads to a new request instead. The last test reaches
 * the same offer through the popup of a claimed prize.
 */
#include "game/view_models/modules/ad_reward_offer/ad_reward_item_view_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/modules/ads/ads_reward.h"
#include "game/models/gameplay/modules/ads/user_ads_data.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/ad_reward_offer/ad_view_model.h"
#include "game/view_models/modules/ad_reward_offer/ads_reward_popup_navigation.h"
#include "game/view_models/modules/ad_reward_offer/ads_reward_popup_view_model.h"
#include "json/json_main.h"
#include "support/recording_user_id_services.h"
#include "support/view_models/rewarded_video_fixture.h"

namespace game {
namespace {

// These ids have to match the "t" fields of the rewards that AdjustPlayer writes, 3 and 4.
constexpr auto kOfferedType = static_cast<AdsRewardTypeId>(3);
constexpr auto kUnshownType = static_cast<AdsRewardTypeId>(4);  // a reward without its prize yet

class AdRewardItemViewModelTest : public test::RewardedVideoFixture {
 protected:
  void AdjustPlayer(UserGameData& data) override {
    // Player data that already has ads keeps its other fields; only the reward list is replaced.
    if (!data.AdsData) data.AdsData = std::make_shared<UserAdsData>();
    // Reward 21 has type 3 and a prize of two goods, good 5 twice and good 6 once. Reward 22 has
    // type 4 and no "p", so its type finds a reward but nothing to offer.
    data.AdsData->Rewards = std::vector<std::shared_ptr<AdsReward>>{
        json::FromJsonStr<std::shared_ptr<AdsReward>>(
            R"({"i":21,"t":3,"p":{"i":{"5":2,"6":1}},"e":4102444800000})"),
        json::FromJsonStr<std::shared_ptr<AdsReward>>(R"({"i":22,"t":4})"),
    };
  }
  std::shared_ptr<AdRewardItemViewModel> Offer(AdsRewardTypeId type) {
    auto offer = std::make_shared<AdRewardItemViewModel>();
    // The type is set before enabling, because enabling already asks for a video on behalf of this
    // offer.
    offer->Set(type);
    offer->Enable();
    Frame();
    return offer;
  }
};

TEST_F(AdRewardItemViewModelTest, OffersThePendingRewardOfItsTypeWithItsFirstGood) {
  const auto offer = Offer(kOfferedType);
  EXPECT_TRUE(offer->ShowAdReward.Value());
  // The prize holds goods 5 and 6; the offer shows one good, the first, with its count of 2.
  EXPECT_EQ(offer->Item->TypeId(), static_cast<BankItemTypeId>(5));
  EXPECT_EQ(offer->Item->Count.Value(), 2);

  // A reward whose prize has not arrived, or a type without a reward: nothing offered; the good
  // shown keeps the earlier one.
  for (const auto type : {kUnshownType, static_cast<AdsRewardTypeId>(99)}) {
    // No frame runs between Set and the checks, so the flag has to change inside the call. Type 99
    // matches neither of the player's two rewards.
    offer->Set(type);
    EXPECT_FALSE(offer->ShowAdReward.Value());
    EXPECT_EQ(offer->Item->TypeId(), static_cast<BankItemTypeId>(5));
  }
}

TEST_F(AdRewardItemViewModelTest, TheStateFollowsTheVideoAndTheClaimThroughItsTable) {
  const auto offer = Offer(kOfferedType);
  EXPECT_EQ(ads->requests, 1) << "enabling asks for a video";
  EXPECT_EQ(offer->RewardCurrentState.Value(), AdRewardItemViewModel::NoVideo);
  ads->Loaded();
  EXPECT_EQ(offer->RewardCurrentState.Value(), AdRewardItemViewModel::VideoReady);

  offer->OnWatchClick();
  EXPECT_EQ(ads->shows, 1);
  ads->Rewarded();
  Frame();
  // An assertion that stops the test, since the next lines index into the claims.
  ASSERT_EQ(claims.size(), 1u);
  ASSERT_NE(claims[0]->input, nullptr) << "the claim passes the model's checks";
  EXPECT_EQ(claims[0]->input->ServerMethod, "Ads.ProcessRewardedVideoUntrusted");
  ASSERT_TRUE(claims[0]->input->Value.Value.Request.Reward.has_value());
  EXPECT_EQ(claims[0]->input->Value.Value.Request.Reward->Id, 21) << "the offered reward";
  EXPECT_EQ(offer->RewardCurrentState.Value(), AdRewardItemViewModel::Claiming);

  // The baseline for both checks below: closing leaves the count as it is, and the refusal raises
  // it by exactly one.
  const int requests = ads->requests;
  ads->Closed();
  EXPECT_EQ(ads->requests, requests) << "closing after the claim started asks for nothing";
  EXPECT_EQ(offer->RewardCurrentState.Value(), AdRewardItemViewModel::Claiming);

  // The refusal is what releases the Claiming state. The request that closing held back is made
  // now, as the watched video is used up.
  Refuse(0);
  Frame();
  EXPECT_EQ(offer->RewardCurrentState.Value(), AdRewardItemViewModel::NoVideo);
  EXPECT_EQ(ads->requests, requests + 1) << "a failed claim asks for the next video";
}

TEST_F(AdRewardItemViewModelTest, ClosingBeforeTheRewardAsksForTheNextVideo) {
  const auto offer = Offer(kOfferedType);
  ads->Loaded();
  offer->OnWatchClick();
  const int requests = ads->requests;
  // No reward came before the close, so the watch ends here and the next video is requested at
  // once. The late Rewarded below must not turn into a claim.
  ads->Closed();
  EXPECT_EQ(ads->requests, requests + 1);
  ads->Rewarded();
  Frame();
  EXPECT_TRUE(claims.empty()) << "the closed video's watch has ended";
}

TEST_F(AdRewardItemViewModelTest, AVideoShownByAnotherButtonIsNotClaimedHere) {
  const auto offer = Offer(kOfferedType);
  // Both view models listen to the same service, so both hear Rewarded. Only the one whose own
  // press showed the video may act on it, or one video would pay twice.
  const auto button = std::make_shared<AdViewModel>();
  button->Enable();
  int claimsByButton = 0;
  button->OnRewarded([&] { ++claimsByButton; });
  ads->Loaded();
  button->OnWatchClick();
  ads->Rewarded();
  Frame();
  EXPECT_TRUE(claims.empty());
  EXPECT_EQ(claimsByButton, 1);
}

TEST_F(AdRewardItemViewModelTest, AFailedLoadIsAskedAgainAtTheNextFrame) {
  const auto offer = Offer(kOfferedType);
  // From here each request fails inside its own call, so a retry made directly from the failure
  // event would recurse.
  ads->onRequest = test_support::RecordingAdsService::OnRequest::Fail;
  const int requests = ads->requests;
  ads->FailedToLoad();
  EXPECT_EQ(ads->requests, requests);
  PumpMainThread();
  EXPECT_EQ(ads->requests, requests + 1);
  // The retry has just failed too, so another one is due at the next frame. Disabling has to drop
  // it as well as the subscriptions, and the count stays at requests + 1.
  offer->Disable();
  EXPECT_FALSE(ads->HasSubscribers());
  PumpMainThread();
  EXPECT_EQ(ads->requests, requests + 1) << "disabled: the failure raised inside was not followed";
}

// The popup of a claimed prize with ad rewards.
TEST_F(AdRewardItemViewModelTest, ThePopupShowsThePrizesRowsAndOffersItsFirstAdReward) {
  // `goods` is the number of rows, `withAds` both adds the ad reward and expects the offer, and
  // `layout` is the expected ShowLayoutView. The limit lies between five and six rows.
  struct Case {
    const char* name;
    int32_t goods;
    bool withAds;
    bool layout;
  };
  const Case cases[] = {
      {"five rows fit", 5, true, false},
      {"six rows take the layout", 6, true, true},
      {"a prize without ad rewards offers none", 1, false, false},
  };
  localization->texts["l10n:ads-reward#title"] = "More rewards";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prize prize;
    prize.Items.emplace();
    // The ids run from 100 upwards, so six goods are 100 to 105 and each Set adds a row of its
    // own.
    for (int32_t i = 0; i < c.goods; ++i) prize.Items->Set(static_cast<BankItemTypeId>(100 + i), 1);
    if (c.withAds) {
      prize.Ads.emplace();
      prize.Ads->Set(kOfferedType, 1);
    }
    auto navigation = std::make_shared<AdsRewardPopupNavigation>(
        "l10n:ads-reward#title", "l10n:ads-reward#text", prize, nullptr);
    navigation->Open();
    PumpMainThread();
    const auto popup = std::make_shared<AdsRewardPopupViewModel>();
    popup->SetNavigation(navigation);
    popup->Enable();
    Frame();
    EXPECT_EQ(popup->Items.Count(), c.goods);
    EXPECT_EQ(popup->ShowLayoutView.Value(), c.layout);
    EXPECT_EQ(popup->Title.Value(), std::optional<std::string>("More rewards"));
    EXPECT_EQ(popup->AdRewardItem->ShowAdReward.Value(), c.withAds);
    if (c.withAds) {
      // Good 5 is not among the prize's own goods, which start at 100. It comes from the player's
      // pending reward 21, found through the type that the prize names.
      EXPECT_EQ(popup->AdRewardItem->Item->TypeId(), static_cast<BankItemTypeId>(5));
    }
    // Each case closes its window and pumps the queue, so the next one does not start with this
    // popup still open.
    popup->Disable();
    navigation->Close();
    PumpMainThread();
  }
}

}  // namespace
}  // namespace game
