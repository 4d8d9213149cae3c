#include "game/models/gameplay/auto_refresh/user_thread.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "base/clock.h"
#include "base/reset_event.h"
#include "core/models/guards/guard_config.h"
#include "core/models/timers/custom_timer_factory.h"
#include "logging/log_manager.h"
#include "support/fake_auto_refresh.h"
#include "support/fake_composite_model.h"
#include "support/fake_gameplay_model.h"
#include "support/log_capture.h"
#include "support/recording_pollers.h"
#include "support/scoped_service.h"
#include "support/task_environment.h"

namespace game {
namespace {

using std::chrono::milliseconds;
using test::CallLog;
using ::testing::ElementsAre;

// Timers of the test's schedule that signal when one of them is disposed.
class SignallingTimerFactory final : public core::ITimerFactory {
 public:
  explicit SignallingTimerFactory(core::TimerSchedule& schedule) : _factory(schedule) {}

  // The callback gets the wrapper as the timer that fired, as it would the factory's own timer.
  std::shared_ptr<core::ITimer> Create(core::TimerCallback callback, base::Ticks dueTime,
                                       base::Ticks period) override {
    auto timer = std::make_shared<Timer>(disposed);
    std::weak_ptr<Timer> weak = timer;
    lastCallback = callback;
    timer->inner = _factory.Create(
        [weak, callback](core::ITimer&) {
          if (auto self = weak.lock()) callback(*self);
        },
        dueTime, period);
    lastTimer = timer;
    return timer;
  }

  base::ManualResetEvent disposed{false};
  // The last timer made, and its callback, for a run the test delivers itself.
  core::TimerCallback lastCallback;
  std::shared_ptr<core::ITimer> lastTimer;

 private:
  class Timer final : public core::ITimer {
   public:
    explicit Timer(base::ManualResetEvent& disposed) : _disposed(disposed) {}
    bool Change(base::Ticks dueTime, base::Ticks period) override {
      return inner->Change(dueTime, period);
    }
    void Dispose() override {
      inner->Dispose();
      _disposed.Set();
    }

    std::shared_ptr<core::ITimer> inner;

   private:
    base::ManualResetEvent& _disposed;
  };

  core::CustomTimerFactory _factory;
};

class UserThreadTest : public ::testing::Test {
 protected:
  template <class T>
  using Slot = core::test::ScopedService<T>;

  UserThreadTest() { logging::LogManager::TryInitializeDefault(); }

  void SetUp() override {
    thread->Initialize();
    thread->Start();
  }
  void TearDown() override {
    if (!uninitialized) thread->Uninitialize();
  }

  // Lets `ms` pass on both clocks, in tick-sized steps.
  void Advance(int64_t ms) {
    for (int64_t done = 0; done < ms; done += 100) {
      int64_t step = std::min<int64_t>(100, ms - done);
      clock.Advance(milliseconds(step));
      env.AdvanceBy(milliseconds(step));
    }
  }
  // The log of one tick.
  static CallLog Tick() {
    return {"Profiler.Start(User thread, User thread)",
            "Normalize(lite)",
            "AutoRefresh.TryStart",
            "ActivityConfirmer.TryConfirm",
            "DailyUpdates.TryProcess",
            "AllianceLoader.TryLoad",
            "Profiler.Stop"};
  }
  size_t TickCount() const {
    return static_cast<size_t>(std::count(log.begin(), log.end(), "Normalize(lite)"));
  }

  bool uninitialized = false;
  base::ScopedClockOverride clock{milliseconds(50'000)};
  core::test::TaskEnvironment env;
  CallLog log;
  test_support::LogCapture logs;
  std::shared_ptr<test::FakeCompositeModelService> models =
      std::make_shared<test::FakeCompositeModelService>(log);
  std::shared_ptr<test::RecordingNormalizer> normalizer =
      std::make_shared<test::RecordingNormalizer>(log);
  std::shared_ptr<test::FakeAutoRefresh> autoRefresh = std::make_shared<test::FakeAutoRefresh>(log);
  std::shared_ptr<test::RecordingActivityConfirmer> confirmer =
      std::make_shared<test::RecordingActivityConfirmer>(log);
  std::shared_ptr<test::RecordingDailyUpdates> dailyUpdates =
      std::make_shared<test::RecordingDailyUpdates>(log);
  std::shared_ptr<test::RecordingAllianceLoader> allianceLoader =
      std::make_shared<test::RecordingAllianceLoader>(log);
  std::shared_ptr<SignallingTimerFactory> timers =
      std::make_shared<SignallingTimerFactory>(env.Timers().Schedule());

 private:
  Slot<core::ITimerFactory> _timersSlot{timers};
  Slot<core::IGuardService<IGameplayModel>> _modelsSlot{
      std::shared_ptr<core::IGuardService<IGameplayModel>>(models, &models->Gameplay())};
  Slot<INormalizer> _normalizerSlot{normalizer};
  Slot<IAutoRefresh> _autoRefreshSlot{autoRefresh};
  Slot<IActivityConfirmer> _confirmerSlot{confirmer};
  Slot<DailyUpdates> _dailyUpdatesSlot{dailyUpdates};
  Slot<IAllianceLoader> _allianceLoaderSlot{allianceLoader};
  Slot<platform::engine::IProfiler> _profilerSlot{std::make_shared<test::RecordingProfiler>(log)};

 protected:
  std::shared_ptr<UserThread> thread = std::make_shared<UserThread>();  // after its services
};

TEST_F(UserThreadTest, EachTickRunsTheFiveStepsInOrderUnderOneGuard) {
  Advance(99);
  EXPECT_TRUE(log.empty());
  int32_t guardHeld = 0;
  allianceLoader->onCall = [&] {
    // The tick's guard is held: another thread's try finds the model taken.
    std::thread([&] { guardHeld = models->Gameplay().TryEdit().Acquired() ? 0 : 1; }).join();
  };
  Advance(100);
  EXPECT_EQ(log, Tick());
  EXPECT_EQ(guardHeld, 1);
  EXPECT_TRUE(models->Gameplay().TryEdit().Acquired());  // released at the end of the tick
}

// One-shot, re-armed at the end: a tick every 100 ms, never two at once.
TEST_F(UserThreadTest, TicksFollowEvery100Ms) {
  Advance(1000);
  EXPECT_EQ(TickCount(), 10u);
  EXPECT_TRUE(env.TimerArmed());
}

TEST_F(UserThreadTest, AFailingStepLetsTheOthersRunAndIsLoggedOncePer10Seconds) {
  confirmer->fail = true;
  Advance(100);
  CallLog expected = Tick();
  EXPECT_EQ(log, expected);
  ASSERT_EQ(logs.Count(logging::LoggingLevel::Error), 1u);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "User thread exception"));

  Advance(9800);  // ticks 2 to 99: still within 10 s of the logged one
  EXPECT_EQ(TickCount(), 99u);
  EXPECT_EQ(logs.Count(logging::LoggingLevel::Error), 1u);
  Advance(100);  // 9.9 s after the first
  EXPECT_EQ(logs.Count(logging::LoggingLevel::Error), 1u);
  Advance(100);  // 10 s after it
  EXPECT_EQ(logs.Count(logging::LoggingLevel::Error), 2u);
  EXPECT_EQ(std::count(log.begin(), log.end(), "AllianceLoader.TryLoad"), 101);
}

// A normalization that throws on every tick must not hold the pollers back, and the next poll
// asks for the whole state.
TEST_F(UserThreadTest, AFailedNormalizationForcesAFullRefreshAndTheTickGoesOn) {
  normalizer->failNormalize = true;
  Advance(100);
  EXPECT_EQ(log, Tick());
  EXPECT_TRUE(autoRefresh->ForceRefreshRequired());
}

TEST_F(UserThreadTest, AGuardTimeoutIsLoggedAndTheNextTickComes) {
  int32_t timeout = core::GuardConfig::LockTimeoutMs.exchange(20);
  {
    auto held =
        models->Gameplay().Edit();  // another thread's edit, as far as the tick is concerned
    std::thread([&] { Advance(100); }).join();
  }
  core::GuardConfig::LockTimeoutMs.store(timeout);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "User thread exception"));
  EXPECT_THAT(log, ElementsAre("Profiler.Start(User thread, User thread)", "Profiler.Stop"));
  log.clear();
  Advance(100);
  EXPECT_EQ(log, Tick());
  // The failed tick left nothing reset: a stop returns at once.
  thread->Pause();
  EXPECT_FALSE(logs.Contains(logging::LoggingLevel::Error, "User thread stop timeout"));
}

TEST_F(UserThreadTest, PauseStopsAndResumeStartsAgainButOnlyWhenItWasRunning) {
  thread->Pause();
  EXPECT_FALSE(env.TimerArmed());
  Advance(500);
  EXPECT_TRUE(log.empty());
  thread->Resume();
  Advance(100);
  EXPECT_EQ(TickCount(), 1u);

  // One that never started has nothing to resume.
  thread->Uninitialize();
  thread = std::make_shared<UserThread>();
  thread->Initialize();
  thread->Pause();
  thread->Resume();
  Advance(500);
  EXPECT_EQ(TickCount(), 1u);
}

// The stop takes the timer, then waits for the tick in flight; nothing is re-armed after it.
TEST_F(UserThreadTest, AStopDuringATickWaitsForItAndNothingIsReArmed) {
  base::ManualResetEvent entered(false);
  std::atomic<int32_t> sequence{0};
  int32_t tickEnded = 0;
  allianceLoader->onCall = [&] {
    entered.Set();
    ASSERT_TRUE(timers->disposed.WaitOne(milliseconds(10'000)));  // the stop has begun
    tickEnded = ++sequence;
  };
  std::thread ticking([&] { env.AdvanceBy(milliseconds(100)); });
  ASSERT_TRUE(entered.WaitOne(milliseconds(10'000)));
  thread->Pause();
  int32_t stopped = ++sequence;
  ticking.join();
  EXPECT_EQ(tickEnded, 1);
  EXPECT_EQ(stopped, 2);
  EXPECT_EQ(log, Tick());  // the profiler's sample ended too
  EXPECT_FALSE(env.TimerArmed());
  EXPECT_FALSE(logs.Contains(logging::LoggingLevel::Error, "User thread stop timeout"));
}

// A run that was due before the stop but comes after it touches nothing, not even the
// uninitialized service's fields.
TEST_F(UserThreadTest, ATickAfterTheStopTouchesNothing) {
  thread->Uninitialize();
  uninitialized = true;
  timers->lastCallback(*timers->lastTimer);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(env.TimerArmed());
  EXPECT_EQ(logs.Count(logging::LoggingLevel::Error), 0u);
}

}  // namespace
}  // namespace game
