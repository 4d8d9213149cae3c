#include "game/apps/game_loop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <latch>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/event_handlers.h"
#include "base/format.h"
#include "core/models/events/event.h"
#include "core/models/guards/guard_config.h"
#include "core/view_models/queue_roles.h"
#include "core/view_models/refreshable_view_model_queue.h"
#include "core/view_models/to_view_model_queue.h"
#include "core/view_models/to_view_queue.h"
#include "support/log_capture.h"
#include "support/main_thread_fixture.h"
#include "support/scripted_guard_service.h"
#include "support/test_model.h"

namespace game {
namespace {

using core::test::ITestModel;
using core::test::ITestModelReadonly;
using core::test::ScriptedGuardService;
using core::test::TestModel;
using core::test::TestModelService;
using logging::LoggingLevel;
using ::testing::ElementsAre;
using TestEventQueue = core::EventQueue<TestModel, ITestModel, ITestModelReadonly>;
using TestRefreshQueue = core::RefreshableViewModelQueue<TestModel, ITestModel, ITestModelReadonly>;
using TestGameLoop = BasicGameLoop<TestModel>;

// A view-side twin that notes its notice and then runs `onPull`.
class NoticeTwin final : public core::IFromViewModel {
 public:
  explicit NoticeTwin(std::function<void()> onPull) : _onPull(std::move(onPull)) {}
  void Pull() override { _onPull(); }
  base::MulticastEvent<>& OnChange() override { return _changed; }

 private:
  std::function<void()> _onPull;
  base::MulticastEvent<> _changed;
};

// A view-model member taking int input, with its twin.
class InputMember final : public core::IFromView<int> {
 public:
  explicit InputMember(std::function<void(int)> onInput) : _onInput(std::move(onInput)) {}
  void Pull(const int& value) override { _onInput(value); }

 private:
  std::function<void(int)> _onInput;
};
class InputTwin final : public core::IToViewModel<int> {
 public:
  InputTwin(InputMember& member, core::ToViewModelQueue& queue) : _member(member), _queue(queue) {}
  void Push(int value) override { _queue.Enqueue<int>(Self(), value); }
  core::IFromView<int>* Member() const noexcept override { return &_member; }
  std::shared_ptr<core::IToViewModel<int>> Self() { return self.lock(); }
  std::weak_ptr<InputTwin> self;

 private:
  InputMember& _member;
  core::ToViewModelQueue& _queue;
};

// A queued refresh whose run calls `run` with the model.
struct RefreshTarget {
  std::function<void(const TestModel&)> run;
  core::Refresh<TestModel> Entry(const std::shared_ptr<RefreshTarget>& self, uint64_t id) {
    return {id, self, [](const std::shared_ptr<void>& target, const core::GuardRef<TestModel>& m) {
              static_cast<RefreshTarget*>(target.get())->run(*m.Model());
            }};
  }
};

// Both model queues go through one scripted guard service over the test model, so a test can
// make either find the model busy.
class GameLoopTest : public core::test::MainThreadFixture {
 protected:
  void SetUp() override {
    Add<TestModelService, core::IGuardService<TestModel>>(service);
    Add<TestEventQueue, core::IEventQueue<TestModel>, core::IEventQueue<ITestModel>,
        core::IEventQueue<ITestModelReadonly>>(queue);
    Add<TestRefreshQueue, core::IRefreshableViewModelQueue<TestModel>>(refreshQueue);
    Add<core::ToViewQueue>(toViewQueue);
    Add<core::ToViewModelQueue>(toViewModelQueue);
    Add<TestGameLoop>(loop);
    StartApp();
    changed = std::make_unique<core::Event<TestModel>>("TestModel.OnChanged");  // pulls the queue
    changed->Subscribe([this](const core::GuardRef<TestModel>&) { journal.push_back("event"); },
                       "View");
    input->self = input;
  }

  core::IRefreshableViewModelQueue<TestModel>& Refreshes() { return *refreshQueue; }

  // Queues a refresh that notes itself.
  void QueueRefresh(const std::string& note = "refresh") {
    auto target = std::make_shared<RefreshTarget>();
    target->run = [this, note](const TestModel&) { journal.push_back(note); };
    refreshTargets.push_back(target);
    Refreshes().Enqueue(target->Entry(target, refreshTargets.size()));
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
  std::shared_ptr<ScriptedGuardService<TestModel>> guards =
      std::make_shared<ScriptedGuardService<TestModel>>(service);
  std::shared_ptr<TestEventQueue> queue = std::make_shared<TestEventQueue>(guards);
  std::shared_ptr<TestRefreshQueue> refreshQueue =
      std::make_shared<TestRefreshQueue>(mainThread, guards);
  std::shared_ptr<core::ToViewQueue> toViewQueue = std::make_shared<core::ToViewQueue>();
  std::shared_ptr<core::ToViewModelQueue> toViewModelQueue =
      std::make_shared<core::ToViewModelQueue>();
  std::shared_ptr<TestGameLoop> loop = std::make_shared<TestGameLoop>(
      mainThread, queue, refreshQueue, toViewQueue, toViewModelQueue);
  std::unique_ptr<core::Event<TestModel>> changed;
  std::vector<std::shared_ptr<RefreshTarget>> refreshTargets;
  InputMember member{[this](int value) { journal.push_back(base::Format("input {0}", value)); }};
  std::shared_ptr<InputTwin> input = std::make_shared<InputTwin>(member, *toViewModelQueue);
  test_support::LogCapture logs;
  std::vector<std::string> journal;

 private:
  std::thread _editor;
  std::latch _held{1};
  std::latch _release{1};
};

// Each step hands work to a later step of the same frame: the action queues an event, the event
// a refresh, the refresh a notice, the notice an input; all run in this one pass.
TEST_F(GameLoopTest, OnePassRunsActionsEventsRefreshesNoticesAndInputsInThatOrder) {
  auto notice = std::make_shared<NoticeTwin>([this] {
    journal.push_back("notice");
    input->Push(1);
  });
  changed->Subscribe(
      [this, notice](const core::GuardRef<TestModel>&) {
        auto target = std::make_shared<RefreshTarget>();
        target->run = [this, notice](const TestModel&) {
          journal.push_back("refresh");
          toViewQueue->Enqueue(notice);
        };
        refreshTargets.push_back(target);
        Refreshes().Enqueue(target->Entry(target, 99));
      },
      "Refresher");
  mainThreadEvents->Enqueue("action", [this] {
    journal.push_back("action");
    changed->Enqueue();
  });
  loop->Loop(1.0f / 30);
  EXPECT_THAT(journal, ElementsAre("action", "event", "refresh", "notice", "input 1"));
  EXPECT_EQ(toViewQueue->Count(), 0);
  EXPECT_EQ(toViewModelQueue->Count(), 0);
}

TEST_F(GameLoopTest, AThrowingActionIsLoggedAndTheRestOfTheBatchRuns) {
  changed->Enqueue();
  mainThreadEvents->Enqueue("first", [this] { journal.push_back("first"); });
  mainThreadEvents->Enqueue("failing", [] { throw std::runtime_error("boom"); });
  mainThreadEvents->Enqueue("third", [this] { journal.push_back("third"); });
  loop->Loop(1.0f / 30);
  EXPECT_THAT(journal, ElementsAre("first", "third", "event"));
  EXPECT_TRUE(logs.Contains(LoggingLevel::Error, "failing: action thrown exception"));
  EXPECT_EQ(loop->WaitingUserContextTime(), 0.0f);
}

// Each case starts from a wait of 0.2 s; the frame of 0.2 s then either reaches the model
// (counters reset) or adds to the wait.
TEST_F(GameLoopTest, AFrameSucceedsOnlyWhenEventsAndQueuedRefreshesReachTheModel) {
  struct Case {
    const char* name;
    bool queueRefresh;
    std::initializer_list<bool> tryReads;  // the frame's guard answers: events, then refreshes
    float waited;
    std::vector<std::string> delivered;
    int32_t guardTries;
  };
  const Case cases[] = {
      {"events delivered, no refresh queued", false, {true}, 0.0f, {"event"}, 1},
      {"events and refreshes delivered", true, {true, true}, 0.0f, {"event", "refresh"}, 2},
      {"events delivered, refresh guard busy", true, {true, false}, 0.4f, {"event"}, 2},
      {"event guard busy: refreshes not tried", true, {false}, 0.4f, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    guards->ScriptTryRead({false});
    changed->Enqueue();
    loop->Loop(0.2f);
    ASSERT_FLOAT_EQ(loop->WaitingUserContextTime(), 0.2f);
    if (c.queueRefresh) QueueRefresh();
    journal.clear();
    guards->tryReads = 0;
    guards->ScriptTryRead(c.tryReads);
    loop->Loop(0.2f);
    EXPECT_EQ(journal, c.delivered);
    EXPECT_EQ(guards->tryReads, c.guardTries);
    EXPECT_FLOAT_EQ(loop->WaitingUserContextTime(), c.waited);
    // Whatever stayed queued goes out once the model is free; the next case starts clean.
    loop->Loop(0.0f);
    ASSERT_EQ(loop->WaitingUserContextTime(), 0.0f);
    ASSERT_EQ(loop->WaitingWarnedTimes(), 0);
  }
}

TEST_F(GameLoopTest, NoticesAndInputsAreDeliveredWhileTheModelIsLocked) {
  HoldModel();
  changed->Enqueue();
  QueueRefresh();
  toViewQueue->Enqueue(std::make_shared<NoticeTwin>([this] { journal.push_back("notice"); }));
  input->Push(7);
  loop->Loop(1.0f / 30);
  EXPECT_THAT(journal, ElementsAre("notice", "input 7"));
  EXPECT_GT(loop->WaitingUserContextTime(), 0.0f);
  Release();
  loop->Loop(1.0f / 30);
  EXPECT_THAT(journal, ElementsAre("notice", "input 7", "event", "refresh"));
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
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(loop->WaitingWarnedTimes(), warned);

  Release();
  loop->Loop(0.05f);
  EXPECT_THAT(journal, ElementsAre("event"));
  EXPECT_EQ(loop->WaitingUserContextTime(), 0.0f);
  EXPECT_EQ(loop->WaitingWarnedTimes(), 0);
}

TEST_F(GameLoopTest, TheWaitKeepsGrowingAcrossAPause) {
  // The pause and the resume wait for the held model's edit guard in real time: keep that short.
  const int32_t timeout = core::GuardConfig::LockTimeoutMs.exchange(20);
  HoldModel();
  loop->Loop(0.2f);
  app.Pause();
  app.Resume();
  loop->Loop(0.2f);
  EXPECT_FLOAT_EQ(loop->WaitingUserContextTime(), 0.4f);
  Release();
  core::GuardConfig::LockTimeoutMs.store(timeout);
}

}  // namespace
}  // namespace game
