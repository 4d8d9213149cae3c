#include "game/apps/game_loop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <latch>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/format.h"
#include "core/models/events/event.h"
#include "support/log_capture.h"
#include "support/main_thread_fixture.h"
#include "support/test_model.h"

namespace game {
namespace {

using core::test::ITestModel;
using core::test::ITestModelReadonly;
using core::test::TestModel;
using core::test::TestModelService;
using logging::LoggingLevel;
using ::testing::ElementsAre;
using TestEventQueue = core::EventQueue<TestModel, ITestModel, ITestModelReadonly>;
using TestGameLoop = BasicGameLoop<TestModel>;

class GameLoopTest : public core::test::MainThreadFixture {
 protected:
  void SetUp() override {
    Add<TestModelService>(service);
    Add<TestEventQueue, core::IEventQueue<TestModel>, core::IEventQueue<ITestModel>,
        core::IEventQueue<ITestModelReadonly>>(queue);
    Add<TestGameLoop>(loop);
    StartApp();
    changed = std::make_unique<core::Event<TestModel>>("TestModel.OnChanged");  // pulls the queue
    changed->Subscribe([this](const core::GuardRef<TestModel>&) { journal.push_back("event"); },
                       "View");
  }

  // Holds the model's edit guard on another thread until Release().
  void HoldModel() {
    _editor = std::thread([this] {
      auto guard = static_cast<core::IGuardService<TestModel>&>(*service).Edit();
      _held.count_down();
      _release.wait();
    });
    _held.wait();
  }
  void Release() {
    _release.count_down();
    _editor.join();
  }

  std::vector<std::string> Warnings() const {
    std::vector<std::string> warnings;
    for (const auto& entry : logs.Logs()) {
      if (entry.Level == LoggingLevel::Warn) warnings.push_back(entry.Message);
    }
    return warnings;
  }

  std::shared_ptr<TestModelService> service = std::make_shared<TestModelService>();
  std::shared_ptr<TestEventQueue> queue = std::make_shared<TestEventQueue>(service);
  std::shared_ptr<TestGameLoop> loop = std::make_shared<TestGameLoop>(mainThread, queue);
  std::unique_ptr<core::Event<TestModel>> changed;
  test_support::LogCapture logs;
  std::vector<std::string> journal;

 private:
  std::thread _editor;
  std::latch _held{1};
  std::latch _release{1};
};

TEST_F(GameLoopTest, ActionsRunBeforeModelEventsAndAThrowingActionDoesNotStopTheBatch) {
  changed->Enqueue();
  mainThreadEvents->Enqueue("first", [this] { journal.push_back("first"); });
  mainThreadEvents->Enqueue("failing", [] { throw std::runtime_error("boom"); });
  mainThreadEvents->Enqueue("third", [this] { journal.push_back("third"); });
  loop->Loop(1.0f / 30);
  EXPECT_THAT(journal, ElementsAre("first", "third", "event"));
  EXPECT_TRUE(logs.Contains(LoggingLevel::Error, "failing: action thrown exception"));
  EXPECT_EQ(loop->WaitingUserContextTime(), 0.0f);
}

// The warning texts follow from the same float steps: first once the wait passes the threshold
// by a whole period, then once per further whole period.
TEST_F(GameLoopTest, ALockedModelWarnsOncePerWholePeriodBeyondTheThresholdAndSuccessResets) {
  HoldModel();
  changed->Enqueue();
  std::vector<std::string> expected;
  float waited = 0.0f;
  int32_t warned = 0;
  const float threshold = static_cast<float>(core::GuardConfig::LongWaitingLockMs.load()) / 1000.0f;
  for (int frame = 0; frame < 20; ++frame) {
    loop->Loop(0.05f);
    waited += 0.05f;
    if (waited < threshold) continue;
    const auto n = static_cast<int32_t>((waited - threshold) / TestGameLoop::WarningPeriod);
    if (warned < n) {
      warned = n;
      expected.push_back(base::Format("UI waits for Guard too long, time = {0}", waited));
    }
  }
  EXPECT_EQ(Warnings(), expected);
  // In float, eight 50 ms frames sum just past 0.4 s: the first warning names it.
  ASSERT_GE(expected.size(), 6u);
  EXPECT_EQ(expected.front(), "UI waits for Guard too long, time = 0.4");
  EXPECT_EQ(Warnings().size(), expected.size());
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(loop->WaitingWarnedTimes(), warned);

  Release();
  loop->Loop(0.05f);
  EXPECT_THAT(journal, ElementsAre("event"));
  EXPECT_EQ(loop->WaitingUserContextTime(), 0.0f);
  EXPECT_EQ(loop->WaitingWarnedTimes(), 0);
}

TEST_F(GameLoopTest, TheWaitKeepsGrowingAcrossAPause) {
  HoldModel();
  loop->Loop(0.2f);
  app.Pause();
  app.Resume();
  loop->Loop(0.2f);
  EXPECT_FLOAT_EQ(loop->WaitingUserContextTime(), 0.4f);
  Release();
}

}  // namespace
}  // namespace game
