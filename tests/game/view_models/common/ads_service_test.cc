/*
 * Runs the ads service against a scripted SDK and, at the end, a local ad network, checking when
 * videos load and what their events touch. A request loads at once or waits for a delay that Loop
 * counts down frame by frame. An SDK answer updates the loaded flag during delivery, while
 * subscriber callbacks, the AI pause and the sound changes are posted to the main-thread queue.
 * Tests therefore deliver an answer, look at the queue or the untouched state, and then call Drain
 * to let the posted steps run.
 */
#include "game/view_models/common/ads_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/exceptions.h"
#include "platform/ads/local_ad_network.h"
#include "support/fake_main_thread.h"
#include "support/log_capture.h"
#include "support/recording_sound_service.h"
#include "support/scoped_service.h"
#include "support/scripted_mobile_ads_sdk.h"

namespace game {
namespace {

using logging::LoggingLevel;
using platform::ads::IRewardedVideoListener;
using platform::ads::test::ScriptedMobileAdsSdk;
using platform::ads::test::ScriptedRewardedVideo;

// Holds the pause flag in a plain public field, so a test can set the state before a video and
// read what the service did to it. The V2 switch plays no part here: it reads false and ignores
// writes.
class PausingAiService final : public IAiService {
 public:
  bool IsPaused() const override { return paused; }
  void SetIsPaused(bool value) override { paused = value; }
  bool UseV2() const override { return false; }
  void SetUseV2(bool) override {}
  bool paused = false;
};

class AdsServiceTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the main-thread events, sound and AI services
  // are already registered when Initialize looks for them.
  AdsServiceTest() { service->Initialize().Wait(); }
  // Runs before the members are destroyed, so the service is stopped while its dependencies are
  // still registered.
  ~AdsServiceTest() override { service->Uninitialize().Wait(); }

  // Counts the raises of an event and notes whether each came on the main thread.
  struct Heard {
    int count = 0;
    bool offMainThread = false;
  };
  // The thread that calls Listen is taken as the main thread, so tests must subscribe from their
  // own thread. The handler keeps a reference to the Heard it was given, which must outlive any
  // later raise of the event or be unsubscribed first.
  base::HandlerId Listen(plugins::IAdsService::AdEvent& event, Heard& heard) {
    return event.Subscribe([&heard, main = std::this_thread::get_id()] {
      ++heard.count;
      if (std::this_thread::get_id() != main) heard.offMainThread = true;
    });
  }

  size_t Loads() const { return video->Loads().size(); }
  void Deliver(const ScriptedRewardedVideo::Answer& answer) { video->Deliver(answer); }

  std::shared_ptr<ScriptedMobileAdsSdk> sdk = std::make_shared<ScriptedMobileAdsSdk>();
  // The same object the SDK hands to the service, so it must be declared after sdk.
  std::shared_ptr<ScriptedRewardedVideo> video = sdk->video;
  std::shared_ptr<core::test::FakeMainThread> mainThread =
      std::make_shared<core::test::FakeMainThread>();
  std::shared_ptr<core::test::FakeMainThreadEvents> events =
      std::make_shared<core::test::FakeMainThreadEvents>(mainThread);
  std::shared_ptr<test::RecordingSoundService> sound =
      std::make_shared<test::RecordingSoundService>();
  std::shared_ptr<PausingAiService> ai = std::make_shared<PausingAiService>();

 private:
  // Each slot registers its fake for the fixture's lifetime. They come after the fakes they take
  // and before the service, because members are built in the order they are declared and destroyed
  // in reverse.
  core::test::ScopedService<core::IMainThreadEvents> _eventsSlot{events};
  core::test::ScopedService<ISoundService> _soundSlot{sound};
  core::test::ScopedService<IAiService> _aiSlot{ai};

 protected:
  std::shared_ptr<AdsService> service = std::make_shared<AdsService>(sdk, "a1b2-c3d4");
};

TEST_F(AdsServiceTest, StartsTheSdkAndKeepsTheTestDeviceIdInUpperCase) {
  EXPECT_EQ(sdk->applicationIds, std::vector<std::string>{std::string(AdsService::kApplicationId)});
  EXPECT_NE(video->Listener(), nullptr);
  EXPECT_EQ(service->TestDeviceId(), "A1B2-C3D4");
}

TEST_F(AdsServiceTest, ThreeRequestsInOneFrameLoadOnceKeepOneWaitingAndDropTheThird) {
  for (int i = 0; i < 3; ++i) service->RequestRewardVideo();
  EXPECT_EQ(video->Loads(),
            std::vector<std::string>{std::string(AdsService::kRewardedVideoUnitId)});
  // Three seconds of frames use the delay up; the next frame ends it and runs the waiting one.
  for (int i = 0; i < 3; ++i) service->Loop(1.0f);
  // Using the delay up is not enough: the waiting request runs in the frame after the one that
  // reaches zero.
  EXPECT_EQ(Loads(), 1u);
  service->Loop(1.0f);
  EXPECT_EQ(Loads(), 2u);
  // The waiting load started a delay of its own; the dropped third never loads.
  service->RequestRewardVideo();
  // This request falls into the second load's delay, so it becomes the waiting one.
  EXPECT_EQ(Loads(), 2u);
  // Three frames use the delay up and the fourth runs the waiting request, giving the third load.
  for (int i = 0; i < 4; ++i) service->Loop(1.0f);
  EXPECT_EQ(Loads(), 3u);
  // Eight frames are enough for another delay to run out twice over; the count stays at 3 because
  // nothing is waiting.
  for (int i = 0; i < 8; ++i) service->Loop(1.0f);
  EXPECT_EQ(Loads(), 3u);
}

TEST_F(AdsServiceTest, ARequestDuringTheDelayRunsAtItsEndNotAtOnce) {
  service->RequestRewardVideo();
  // Part of the delay is left after 2.5 seconds, so the next request has to wait. The following
  // second brings the total to 3.5 and uses it up, and even a frame of 0.016 seconds is then
  // enough to load.
  service->Loop(2.5f);
  service->RequestRewardVideo();
  EXPECT_EQ(Loads(), 1u);
  service->Loop(1.0f);  // used up: the next frame ends the delay
  EXPECT_EQ(Loads(), 1u);
  service->Loop(0.016f);
  EXPECT_EQ(Loads(), 2u);
}

TEST_F(AdsServiceTest, ARequestAfterTheDelayLoadsAtOnce) {
  service->RequestRewardVideo();
  // The fourth frame ends the delay with nothing waiting, which leaves the service free to load on
  // the next request.
  for (int i = 0; i < 4; ++i) service->Loop(1.0f);
  service->RequestRewardVideo();
  EXPECT_EQ(Loads(), 2u);
}

TEST_F(AdsServiceTest, TheLoadTakesTheSdksIsLoadedAnswer) {
  // No OnLoaded answer is delivered in this test, so the flag can come only from what the SDK
  // reports around the load.
  video->loaded = true;
  service->RequestRewardVideo();
  EXPECT_TRUE(service->IsAdVideoLoaded());
}

TEST_F(AdsServiceTest, EventsReachTheirSubscribersOnTheMainThreadUnderTheirTags) {
  Heard loaded, failed, rewarded, closed;
  Listen(service->OnVideoAdLoaded(), loaded);
  Listen(service->OnVideoAdFailedToLoad(), failed);
  Listen(service->OnAdRewarded(), rewarded);
  Listen(service->OnAdClosed(), closed);

  Deliver([](IRewardedVideoListener& l) { l.OnLoaded(); });
  // The flag is already set although nothing has been drained: it follows the answer itself, not
  // the posted step.
  EXPECT_TRUE(service->IsAdVideoLoaded());
  Deliver([](IRewardedVideoListener& l) { l.OnFailedToLoad("No fill"); });
  EXPECT_FALSE(service->IsAdVideoLoaded());
  Deliver([](IRewardedVideoListener& l) { l.OnRewarded({"Coins", 5}); });
  Deliver([](IRewardedVideoListener& l) { l.OnClosed(); });
  // The steps are queued in the order the answers came, each under its own tag.
  EXPECT_EQ(events->PendingTags(),
            (std::vector<std::string>{"AdsService.HandleRewardBasedVideoLoaded",
                                      "AdsService.HandleRewardBasedVideoFailedToLoad",
                                      "AdsService.HandleRewardBasedVideoRewarded",
                                      "AdsService.HandleRewardBasedVideoClosed"}));
  // A sum of 0 shows that no subscriber was called during delivery; each call waits for Drain.
  EXPECT_EQ(loaded.count + failed.count + rewarded.count + closed.count, 0);

  events->Drain();
  for (const Heard* heard : {&loaded, &failed, &rewarded, &closed}) {
    EXPECT_EQ(heard->count, 1);
    EXPECT_FALSE(heard->offMainThread);
  }
}

TEST_F(AdsServiceTest, AnswersWithoutSubscribersPostNothingButTheVideosEffects) {
  test_support::LogCapture logs;
  Deliver([](IRewardedVideoListener& l) { l.OnLoaded(); });
  Deliver([](IRewardedVideoListener& l) { l.OnRewarded({"Coins", 5}); });
  Deliver([](IRewardedVideoListener& l) { l.OnFailedToLoad("No fill"); });
  // With no subscribers there is no step to post for these three answers. Opening and closing
  // differ, since they also have the AI and the sound to handle.
  EXPECT_EQ(events->Pending(), 0u);
  EXPECT_TRUE(logs.Contains(LoggingLevel::Info,
                            "HandleRewardBasedVideoRewarded event received for Coins: 5"));
  EXPECT_TRUE(
      logs.Contains(LoggingLevel::Info,
                    "HandleRewardBasedVideoFailedToLoad event received with message: No fill"));
}

TEST_F(AdsServiceTest, AnEventReachesThoseSubscribedWhenItsStepRuns) {
  Heard early, late;
  // An early subscriber is needed for the step to be posted at all. The list of subscribers is
  // read again when the step runs, so the one who has left hears nothing and the one who joined
  // since is called.
  const auto id = Listen(service->OnAdRewarded(), early);
  Deliver([](IRewardedVideoListener& l) { l.OnRewarded({"Coins", 1}); });
  service->OnAdRewarded().Unsubscribe(id);
  Listen(service->OnAdRewarded(), late);
  events->Drain();
  EXPECT_EQ(early.count, 0);
  EXPECT_EQ(late.count, 1);
}

TEST_F(AdsServiceTest, AVideoPausesTheAiAndMutesTheSoundOnTheMainThreadAndRestoresBoth) {
  struct Case {
    bool pausedBefore;
  };
  // Both starting states are tried because closing must bring back the earlier value, not simply
  // unpause: an AI paused before the video stays paused after it.
  for (const Case c : {Case{false}, Case{true}}) {
    SCOPED_TRACE(c.pausedBefore);
    ai->paused = c.pausedBefore;
    // The sound's counters keep growing across the two cases, so each case compares with its own
    // starting values.
    const int mutes = sound->Mutes();
    const int unmutes = sound->Unmutes();
    Heard closed;
    const auto id = Listen(service->OnAdClosed(), closed);

    Deliver([](IRewardedVideoListener& l) { l.OnOpening(); });
    // The start answer posts nothing of its own; the queue below holds just the step for the
    // opening.
    Deliver([](IRewardedVideoListener& l) { l.OnStarted(); });
    EXPECT_EQ(events->PendingTags(),
              std::vector<std::string>{"AdsService.HandleRewardBasedVideoOpened"});
    EXPECT_EQ(ai->paused, c.pausedBefore);  // nothing touched off the main thread
    events->Drain();
    EXPECT_TRUE(ai->paused);
    EXPECT_EQ(sound->Mutes(), mutes + 1);

    Deliver([](IRewardedVideoListener& l) { l.OnClosed(); });
    // Closing is posted as well, so the sound stays muted until the queue is drained.
    EXPECT_EQ(sound->Unmutes(), unmutes);
    events->Drain();
    EXPECT_EQ(ai->paused, c.pausedBefore);
    EXPECT_EQ(sound->Unmutes(), unmutes + 1);
    EXPECT_EQ(closed.count, 1);
    // The handler refers to this round's closed, which goes out of scope here; left subscribed, it
    // would be called with a dead reference in the next round.
    service->OnAdClosed().Unsubscribe(id);
  }
}

TEST_F(AdsServiceTest, ShowingPlaysTheLoadedVideoOnceAndWithoutOneLogsTheError) {
  test_support::LogCapture logs;
  Deliver([](IRewardedVideoListener& l) { l.OnLoaded(); });
  service->ShowVideoAd();
  EXPECT_EQ(video->shows.load(), 1);
  // Showing uses the video up. The flag is cleared at once, without waiting for an answer, so the
  // second call logs the error and the count of shows stays at 1.
  EXPECT_FALSE(service->IsAdVideoLoaded());
  service->ShowVideoAd();
  EXPECT_EQ(video->shows.load(), 1);
  EXPECT_TRUE(logs.Contains(LoggingLevel::Error, "Can't watch Ad - RewardBasedVideo not loaded!"));
}

TEST_F(AdsServiceTest, AResumeForgetsTheLoadedVideo) {
  test_support::LogCapture logs;
  Deliver([](IRewardedVideoListener& l) { l.OnLoaded(); });
  service->Pause();
  // After the pause and resume the earlier OnLoaded no longer counts, and a new load is needed
  // before showing.
  service->Resume();
  service->ShowVideoAd();
  EXPECT_EQ(video->shows.load(), 0);
  EXPECT_TRUE(logs.Contains(LoggingLevel::Error, "Can't watch Ad - RewardBasedVideo not loaded!"));
}

TEST_F(AdsServiceTest, LeavingTheApplicationForgetsTheLoadedVideo) {
  Deliver([](IRewardedVideoListener& l) { l.OnLoaded(); });
  Deliver([](IRewardedVideoListener& l) { l.OnLeftApplication(); });
  EXPECT_FALSE(service->IsAdVideoLoaded());
}

TEST_F(AdsServiceTest, AnAnswerAfterUninitialisingChangesNothing) {
  Heard loaded;
  // A subscriber is present so that a late answer, if it were still handled, would post a step and
  // show up in the pending count.
  Listen(service->OnVideoAdLoaded(), loaded);
  service->RequestRewardVideo();
  // Kept before stopping, because Uninitialize takes the listener off the video. It stands for an
  // answer already on its way when the service stops.
  const auto underWay = video->Listener();
  service->Uninitialize().Wait();
  EXPECT_EQ(video->Listener(), nullptr);
  ScriptedRewardedVideo::DeliverTo(underWay, [](IRewardedVideoListener& l) { l.OnLoaded(); });
  EXPECT_FALSE(service->IsAdVideoLoaded());
  EXPECT_EQ(events->Pending(), 0u);
  // Started again so that the fixture's destructor stops a running service, as in the other tests.
  service->Initialize().Wait();
}

TEST_F(AdsServiceTest, UninitialisingEndsTheDelayButKeepsTheWaitingLoad) {
  service->RequestRewardVideo();
  // The first request has loaded and started the delay, so this one is kept waiting across the
  // restart.
  service->RequestRewardVideo();
  service->Uninitialize().Wait();
  service->Initialize().Wait();
  // No delay runs: a new request loads at once, and the kept one waits for its delay's end.
  service->RequestRewardVideo();
  // The new request was the second load and started a delay of its own. The kept request did not
  // run with it: it needs the four frames below to become the third.
  EXPECT_EQ(Loads(), 2u);
  for (int i = 0; i < 4; ++i) service->Loop(1.0f);
  EXPECT_EQ(Loads(), 3u);
}

TEST_F(AdsServiceTest, WithoutTheAiServiceAVideoStillMutesAndSaysTheAiWasSkipped) {
  core::test::ScopedService<IAiService> noAi{nullptr};
  // The fixture started the service while the AI was registered, so it is restarted under the
  // empty slot to look again.
  service->Uninitialize().Wait();
  service->Initialize().Wait();
  test_support::LogCapture logs;
  Deliver([](IRewardedVideoListener& l) { l.OnOpening(); });
  Deliver([](IRewardedVideoListener& l) { l.OnClosed(); });
  events->Drain();
  EXPECT_EQ(sound->Mutes(), 1);
  EXPECT_EQ(sound->Unmutes(), 1);
  EXPECT_TRUE(logs.Contains(LoggingLevel::Debug, "IAiService not registered: skipped"));
}

TEST_F(AdsServiceTest, TheTestSuiteOpensWhereTheApplicationHasIt) {
  test_support::LogCapture logs;
  service->ShowTestSuite();
  EXPECT_TRUE(service->EnableTestAds());
  EXPECT_EQ(sdk->testSuiteShows, 0);
  EXPECT_TRUE(logs.Contains(LoggingLevel::Error,
                            "Can't run test suite: class MediationTestSuite not found!"));
  sdk->hasTestSuite = true;
  service->ShowTestSuite();
  EXPECT_EQ(sdk->testSuiteShows, 1);
}

TEST_F(AdsServiceTest, TheUserIdReachesTheVideoOnTheMainThread) {
  // The join makes sure the call has returned, so the empty list below means the id was queued and
  // not that the thread was slow.
  std::thread([&] { service->SetUserId("42"); }).join();
  EXPECT_TRUE(video->UserIds().empty());
  EXPECT_EQ(events->PendingTags(), std::vector<std::string>{"AdsService.SetUserId"});
  events->Drain();
  EXPECT_EQ(video->UserIds(), std::vector<std::string>{"42"});
  EXPECT_EQ(video->userIdThread, std::this_thread::get_id());
}

// Returns the message of the failed start, or a marker that matches no expected message when the
// start succeeds. An exception of another type is not caught and fails the test.
std::string AdsStartFailure(const std::shared_ptr<AdsService>& service) {
  try {
    service->Initialize().Wait();
  } catch (const base::InvalidOperationException& e) {
    return e.Message();
  }
  return "<started>";
}

TEST_F(AdsServiceTest, TheMainThreadEventsAndTheSoundAreRequired) {
  // A separate service is used because the fixture's own is already running. Each block takes away
  // one dependency and ends before the next, so the second failure is about the sound alone.
  auto other = std::make_shared<AdsService>(sdk, "id");
  {
    core::test::ScopedService<core::IMainThreadEvents> none{nullptr};
    EXPECT_EQ(AdsStartFailure(other), "Couldn't find IMainThreadEvents service.");
  }
  {
    core::test::ScopedService<ISoundService> none{nullptr};
    EXPECT_EQ(AdsStartFailure(other), "Couldn't find ISoundService service.");
  }
}

// The house-ads network answers on its own thread; Flush waits for its answers.
TEST_F(AdsServiceTest, AVideoWatchedThroughTheLocalAdNetworkRewardsAndRestores) {
  struct Case {
    // Each row gives the network's script and how many times each of the four events must be
    // heard.
    platform::ads::AdVideoScript script;
    int loaded, failed, rewarded, closed;
  };
  using platform::ads::AdVideoScript;
  // Watching to the end brings a reward and a close; closing early brings the close without the
  // reward; with no fill there is just the failure, and the later show has no video to play.
  for (const Case c :
       {Case{AdVideoScript::Watch, 1, 0, 1, 1}, Case{AdVideoScript::Close, 1, 0, 0, 1},
        Case{AdVideoScript::NoFill, 0, 1, 0, 0}}) {
    SCOPED_TRACE(static_cast<int>(c.script));
    auto network = std::make_shared<platform::ads::LocalAdNetwork>(c.script);
    auto local = std::make_shared<AdsService>(network, "id");
    local->Initialize().Wait();
    Heard loaded, failed, rewarded, closed;
    Listen(local->OnVideoAdLoaded(), loaded);
    Listen(local->OnVideoAdFailedToLoad(), failed);
    Listen(local->OnAdRewarded(), rewarded);
    Listen(local->OnAdClosed(), closed);
    ai->paused = false;

    local->RequestRewardVideo();
    // The order matters: Flush waits until the network's thread has given its answers, and Drain
    // then runs the steps they posted. Draining first could miss them.
    network->Flush();
    events->Drain();
    local->ShowVideoAd();
    network->Flush();
    events->Drain();

    EXPECT_EQ(loaded.count, c.loaded);
    EXPECT_EQ(failed.count, c.failed);
    EXPECT_EQ(rewarded.count, c.rewarded);
    EXPECT_EQ(closed.count, c.closed);
    EXPECT_FALSE(ai->paused);
    // The totals run across all three rounds, so each mute must have been undone by its round's
    // end; the round without a video adds to neither.
    EXPECT_EQ(sound->Mutes(), sound->Unmutes());
    EXPECT_FALSE(local->IsAdVideoLoaded());
    // The fixture's destructor stops just its own service, so this one is stopped here.
    local->Uninitialize().Wait();
  }
}

}  // namespace
}  // namespace game
