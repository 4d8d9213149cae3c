#include "game/view_models/modules/ad_reward_offer/ad_view_model.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/recording_user_id_services.h"
#include "support/scoped_service.h"
#include "support/view_models/view_queue_slots.h"

namespace game {
namespace {

class AdViewModelTest : public ::testing::Test {
 protected:
  std::shared_ptr<test_support::RecordingAdsService> ads =
      std::make_shared<test_support::RecordingAdsService>();

 private:
  core::test::ViewQueueSlots _queues;
  core::test::ScopedService<plugins::IAdsService> _adsSlot{ads};

 protected:
  std::shared_ptr<AdViewModel> button = std::make_shared<AdViewModel>();
};

TEST_F(AdViewModelTest, EnabledItFollowsTheServicesLoadedFlagAndEvents) {
  ads->loaded = true;
  button->Enable();
  EXPECT_TRUE(button->IsAdButtonActive.Value());

  ads->loaded = false;
  ads->failedToLoad.Raise();  // asks again at once
  EXPECT_EQ(ads->requests, 1);
  EXPECT_FALSE(button->IsAdButtonActive.Value());
  ads->videoLoaded.Raise();
  EXPECT_TRUE(button->IsAdButtonActive.Value());

  button->Disable();
  EXPECT_FALSE(button->IsAdButtonActive.Value());
  ads->videoLoaded.Raise();
  ads->failedToLoad.Raise();
  EXPECT_FALSE(button->IsAdButtonActive.Value());
  EXPECT_EQ(ads->requests, 1);
  EXPECT_TRUE(ads->closed.IsEmpty());
  EXPECT_TRUE(ads->rewarded.IsEmpty());
}

TEST_F(AdViewModelTest, RequestsOnlyWithoutALoadedVideo) {
  button->TryRequestRewardVideo();
  ads->loaded = true;
  button->TryRequestRewardVideo();
  EXPECT_EQ(ads->requests, 1);
}

TEST_F(AdViewModelTest, TheServicesRewardClaimsOnlyForTheButtonsOwnWatch) {
  int rewards = 0;
  int closes = 0;
  button->Enable();
  button->OnRewarded([&] { ++rewards; });
  button->OnClose([&] { ++closes; });

  ads->rewarded.Raise();  // a video watched for another placement
  EXPECT_EQ(rewards, 0);
  ads->loaded = true;
  button->OnWatchClick();
  EXPECT_EQ(ads->shows, 1);
  ads->rewarded.Raise();
  ads->closed.Raise();
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(closes, 1);
}

TEST(AdViewModelWithoutAdsTest, StaysInactiveAndAsksForNothing) {
  core::test::ViewQueueSlots queues;
  core::test::ScopedService<plugins::IAdsService> none{nullptr};
  auto button = std::make_shared<AdViewModel>();
  button->Enable();
  button->TryRequestRewardVideo();
  button->OnWatchClick();
  EXPECT_FALSE(button->IsAdVideoLoaded());
  EXPECT_FALSE(button->IsAdButtonActive.Value());
}

}  // namespace
}  // namespace game
