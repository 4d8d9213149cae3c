/*
 * Checks a rewarded-video button against an ads service whose events the tests raise themselves.
 * Several buttons can listen to one service, so the tests follow which button showed a video,
 * which callbacks run and in what order. `calls` collects the callback runs, while the service
 * counts requests and shows. Retries after a failed load wait for the main thread, so
 * PumpMainThread stands for the next frame.
 */
#include "game/view_models/modules/ad_reward_offer/ad_view_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/recording_user_id_services.h"
#include "support/scoped_service.h"
#include "support/view_models/view_model_test_app.h"

namespace game {
namespace {

using OnRequest = test_support::RecordingAdsService::OnRequest;

class AdViewModelTest : public core::test::ViewModelTestApp {
 protected:
  // A button enabled as its owner's view would, with callbacks that note their runs in `calls`.
  std::shared_ptr<AdViewModel> Button(const std::string& name) {
    auto button = std::make_shared<AdViewModel>();
    // Enabling comes before the callbacks are set, since disabling drops them and each enabled
    // period needs its own.
    button->Enable();
    button->OnRewarded([this, name] { calls.push_back(name + ":Rewarded"); });
    button->OnClose([this, name] { calls.push_back(name + ":Closed"); });
    return button;
  }

  std::shared_ptr<test_support::RecordingAdsService> ads =
      std::make_shared<test_support::RecordingAdsService>();
  core::test::ScopedService<plugins::IAdsService> adsSlot{ads};
  std::vector<std::string> calls;
};

TEST_F(AdViewModelTest, TheActiveFlagFollowsTheServiceWhileEnabled) {
  const auto button = Button("a");
  EXPECT_FALSE(button->IsAdButtonActive.Value());
  EXPECT_EQ(ads->requests, 0) << "no video asked for by itself";
  button->TryRequestRewardVideo();
  EXPECT_EQ(ads->requests, 1);
  ads->Loaded();
  EXPECT_TRUE(button->IsAdButtonActive.Value());
  EXPECT_TRUE(button->IsAdVideoLoaded());
  button->TryRequestRewardVideo();
  EXPECT_EQ(ads->requests, 1) << "a loaded video is not asked for again";

  button->OnWatchClick();
  EXPECT_EQ(ads->shows, 1);
  EXPECT_FALSE(button->IsAdButtonActive.Value()) << "the video is showing";

  // A second video is loaded so that the service has one ready while the button is off. The flag
  // must fall with Disable and return with Enable, although no new Loaded event is raised.
  ads->Loaded();
  button->Disable();
  EXPECT_FALSE(button->IsAdButtonActive.Value());
  EXPECT_FALSE(ads->HasSubscribers());
  button->Enable();
  EXPECT_TRUE(button->IsAdButtonActive.Value()) << "read from the service at enabling";
}

TEST_F(AdViewModelTest, OnlyTheButtonThatShowedTheVideoClaimsItAndOnlyOnce) {
  // `bench` is enabled first, so it also hears Closed first, which fixes the order of the last two
  // entries expected below.
  const auto bench = Button("bench");
  const auto popup = Button("popup");
  ads->Loaded();
  popup->OnWatchClick();
  ads->Rewarded();
  ads->Rewarded();  // a repeated event of the same video
  ads->Closed();
  // Rewarded goes to the button that showed the video and is used up by the first event; Closed
  // reaches both buttons.
  EXPECT_EQ(calls, (std::vector<std::string>{"popup:Rewarded", "bench:Closed", "popup:Closed"}));

  // A press without a loaded video shows nothing and claims nothing.
  calls.clear();
  // The loaded video was spent by the popup's press, so this one has nothing to show, and the
  // Rewarded after it belongs to no watch.
  bench->OnWatchClick();
  ads->Rewarded();
  EXPECT_TRUE(calls.empty());
}

TEST_F(AdViewModelTest, DisablingDropsTheCallbacksAndReEnablingSubscribesOnce) {
  const auto button = Button("a");
  button->Disable();
  button->Enable();
  button->Disable();
  button->Enable();
  ads->Loaded();
  button->OnWatchClick();
  ads->Rewarded();
  ads->Closed();
  EXPECT_TRUE(calls.empty()) << "the callbacks went with the first disabling";

  // The callback is set anew because the earlier ones are gone, and a single entry shows that two
  // rounds of disabling and enabling left one subscription.
  button->OnRewarded([this] { calls.push_back("Rewarded"); });
  ads->Loaded();
  button->OnWatchClick();
  ads->Rewarded();
  EXPECT_EQ(calls, std::vector<std::string>{"Rewarded"}) << "one subscription, one run";
}

TEST_F(AdViewModelTest, AFailedLoadIsAskedAgainAtTheNextFrameOnly) {
  const auto button = Button("a");
  ads->onRequest = OnRequest::Fail;  // the service fails inside each request
  // Writing the field raises no event, so the button hears only of the failure that follows.
  ads->loaded = true;
  ads->FailedToLoad();
  EXPECT_FALSE(button->IsAdButtonActive.Value());
  EXPECT_EQ(ads->requests, 0) << "never inside the service's own event";
  PumpMainThread();
  EXPECT_EQ(ads->requests, 1);
  PumpMainThread();
  EXPECT_EQ(ads->requests, 2) << "one request a frame while the loads fail";

  // The last failure has already scheduled a retry. This time the request loads a video, which
  // makes it the third and ends the chain.
  ads->onRequest = OnRequest::Load;
  PumpMainThread();
  EXPECT_EQ(ads->requests, 3);
  EXPECT_TRUE(button->IsAdButtonActive.Value());
  PumpMainThread();
  EXPECT_EQ(ads->requests, 3) << "loaded: no more requests";

  ads->onRequest = OnRequest::Fail;
  ads->FailedToLoad();
  // Disabled between the failure and the frame that would retry, so the scheduled request has to
  // be dropped and the count stays at 3.
  button->Disable();
  PumpMainThread();
  EXPECT_EQ(ads->requests, 3) << "a disabled button asks for nothing";
}

TEST_F(AdViewModelTest, ACallbackMayCloseItsOwnerAndReleaseTheButton) {
  auto button = std::make_shared<AdViewModel>();
  button->Enable();
  // The callback releases the last owner of the button while the button is still handling the
  // event, so the handler must keep the view model alive until it returns. Capturing by reference
  // avoids a cycle, as the callback is held by the button itself.
  button->OnRewarded([&] {
    button->Disable();
    button.reset();
  });
  ads->Loaded();
  button->OnWatchClick();
  ads->Rewarded();
  EXPECT_EQ(button, nullptr);
  EXPECT_FALSE(ads->HasSubscribers());
  // A close after the release must find no handler left from the destroyed button.
  ads->Closed();
}

}  // namespace
}  // namespace game
