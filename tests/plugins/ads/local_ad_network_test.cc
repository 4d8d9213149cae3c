/*
 * Checks the local ad network, which answers as a viewer would by following a script. The answers
 * to a load or a show reach the listener on a thread other than the test's, and Flush waits for
 * them, so a test flushes before it looks at what was heard. The recording listener keeps the
 * answers as text, in order, for comparison with the list expected of the script.
 */
#include "platform/ads/local_ad_network.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace platform::ads {
namespace {

// Notes each answer and whether any came on the calling test's thread.
class RecordingListener final : public IRewardedVideoListener {
 public:
  void OnLoaded() override { Add("loaded"); }
  void OnFailedToLoad(std::string_view message) override {
    Add("failed to load: " + std::string(message));
  }
  void OnOpening() override { Add("opening"); }
  void OnStarted() override { Add("started"); }
  void OnRewarded(const Reward& reward) override {
    Add("rewarded " + reward.type + " " + std::to_string(static_cast<int>(reward.amount)));
  }
  void OnClosed() override { Add("closed"); }
  void OnLeftApplication() override { Add("left"); }

  // Returns a copy made under the lock, so the caller can compare it even if another answer is
  // added meanwhile.
  std::vector<std::string> Answers() const {
    std::lock_guard lock(_mutex);
    return _answers;
  }
  bool AnsweredOnTestThread() const {
    std::lock_guard lock(_mutex);
    return _onTestThread;
  }

 private:
  // Runs on whichever thread delivers the answer. The flag is never cleared, so a single answer on
  // the test's thread is enough to show.
  void Add(std::string answer) {
    std::lock_guard lock(_mutex);
    _answers.push_back(std::move(answer));
    if (std::this_thread::get_id() == _testThread) _onTestThread = true;
  }

  // Taken when the listener is constructed, so the listener must be made on the test's own thread.
  const std::thread::id _testThread = std::this_thread::get_id();
  mutable std::mutex _mutex;
  std::vector<std::string> _answers;
  bool _onTestThread = false;
};

TEST(LocalAdNetworkTest, EachScriptAnswersALoadAndAShowAsTheViewerWould) {
  using Answers = std::vector<std::string>;
  struct Case {
    AdVideoScript script;
    Answers answers;
  };
  const Case cases[] = {
      {AdVideoScript::Watch, {"loaded", "opening", "started", "rewarded Reward 1", "closed"}},
      {AdVideoScript::Close, {"loaded", "opening", "started", "closed"}},
      {AdVideoScript::NoFill, {"failed to load: No fill"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.script));
    LocalAdNetwork network(c.script);
    auto listener = std::make_shared<RecordingListener>();
    auto video = network.RewardBasedVideo();
    video->SetListener(listener);
    video->LoadAd(AdRequest{}, "unit");
    network.Flush();
    // The show uses the video up: IsLoaded is true here and false afterwards. Under NoFill it is
    // false both times, and the show adds nothing to the failed load's answer.
    EXPECT_EQ(video->IsLoaded(), c.script != AdVideoScript::NoFill);
    video->Show();
    network.Flush();
    EXPECT_EQ(listener->Answers(), c.answers);
    EXPECT_FALSE(listener->AnsweredOnTestThread());
    EXPECT_FALSE(video->IsLoaded());
  }
}

TEST(LocalAdNetworkTest, AShowWithoutALoadedVideoAndADetachedListenerHearNothing) {
  LocalAdNetwork network;
  auto listener = std::make_shared<RecordingListener>();
  auto video = network.RewardBasedVideo();
  video->SetListener(listener);
  video->Show();
  network.Flush();
  EXPECT_TRUE(listener->Answers().empty());

  // Detaching silences the answers but does not stop the load, which still leaves the video ready.
  video->SetListener(nullptr);
  video->LoadAd(AdRequest{}, "unit");
  network.Flush();
  EXPECT_TRUE(listener->Answers().empty());
  EXPECT_TRUE(video->IsLoaded());
}

TEST(LocalAdNetworkTest, KeepsTheApplicationIdAndTheUserIdAndHasNoTestSuite) {
  LocalAdNetwork network;
  network.Initialize("app");
  network.RewardBasedVideo()->SetUserId("42");
  EXPECT_EQ(network.ApplicationId(), "app");
  EXPECT_EQ(network.UserId(), "42");
  EXPECT_FALSE(network.HasMediationTestSuite());
  EXPECT_EQ(network.RewardBasedVideo(), network.RewardBasedVideo());
}

TEST(LocalAdNetworkTest, ParsesTheViewersScript) {
  const std::pair<std::string_view, std::optional<AdVideoScript>> cases[] = {
      {"watch", AdVideoScript::Watch},
      {"close", AdVideoScript::Close},
      {"no-fill", AdVideoScript::NoFill},
      {"Watch", std::nullopt},
      {"", std::nullopt},
      {"nofill", std::nullopt},
  };
  // The match is exact: a capital letter or a missing hyphen gives nullopt, not a default script.
  for (const auto& [text, script] : cases) EXPECT_EQ(ParseAdVideoScript(text), script) << text;
}

}  // namespace
}  // namespace platform::ads
