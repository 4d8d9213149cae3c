#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/clock.h"
#include "base/exceptions.h"
#include "base/reset_event.h"
#include "core/models/timers/custom_timer.h"
#include "core/models/timers/custom_timer_factory.h"
#include "core/models/timers/timer_extensions.h"
#include "core/models/timers/timer_schedule.h"
#include "support/log_capture.h"
#include "support/manual_timer_schedule.h"

namespace core::test {
namespace {

using Strings = std::vector<std::string>;

class CustomTimerTest : public ::testing::Test {
 protected:
  // A timer that notes its name each time it runs.
  std::shared_ptr<CustomTimer> Noting(std::string name, base::Ticks dueTime, base::Ticks period) {
    return CustomTimer::Create([this, name = std::move(name)](ITimer&) { fired.push_back(name); },
                               dueTime, period, manual.Schedule());
  }
  // A timer that counts its runs.
  std::shared_ptr<CustomTimer> Counting(base::Ticks dueTime, base::Ticks period) {
    return CustomTimer::Create([this](ITimer&) { ++runs; }, dueTime, period, manual.Schedule());
  }

  // Lets each step's span pass and checks how many runs there were by then.
  void ExpectRuns(std::initializer_list<std::pair<base::Ticks, int>> steps) {
    for (const auto& [span, expected] : steps) {
      manual.Advance(span);
      EXPECT_EQ(runs, expected) << "at " << manual.Now().count() << " ticks";
    }
  }

  ManualTimerSchedule manual;
  Strings fired;
  int runs = 0;
};

TEST_F(CustomTimerTest, TimersArmedAtOneInstantTakeConsecutiveTicksAndRunInArmingOrder) {
  auto a = Noting("a", Ms(100), Ms(-1));
  auto b = Noting("b", Ms(100), Ms(-1));
  auto c = Noting("c", Ms(100), Ms(-1));

  manual.Advance(Ms(100));  // exactly a's key: b and c are one and two ticks later
  EXPECT_EQ(fired, Strings{"a"});
  manual.Advance(base::Ticks(1));
  manual.RunPass();
  manual.RunHandedOver();
  EXPECT_EQ(fired, (Strings{"a", "b"}));

  fired.clear();
  auto d = Noting("d", Ms(50), Ms(-1));
  auto e = Noting("e", Ms(50), Ms(-1));
  manual.Advance(Ms(51));
  EXPECT_EQ(fired, (Strings{"c", "d", "e"}));  // one pass, in key order
}

TEST_F(CustomTimerTest, OneShotReArmedFromItsOwnCallbackFiresAgain) {
  auto timer = CustomTimer::Create(
      [this](ITimer& self) {
        if (++runs == 1) ChangeTimer(self, 100, -1);
      },
      Ms(50), Ms(-1), manual.Schedule());
  ExpectRuns({{Ms(50), 1}, {Ms(99), 1}, {Ms(1), 2}, {Ms(10'000), 2}});
  EXPECT_EQ(manual.RunPass(), -1);  // nothing scheduled: the scheduler sleeps until a Change
}

TEST_F(CustomTimerTest, DueZeroFiresAtTheNextPassThenEveryPeriod) {
  auto timer = Counting(Ms(0), Ms(1000));
  EXPECT_EQ(manual.RunPass(), 1000);
  EXPECT_EQ(manual.RunHandedOver(), 1u);
  ExpectRuns({{Ms(999), 1}, {Ms(1), 2}, {Ms(3000), 5}});
  timer->Dispose();
}

TEST_F(CustomTimerTest, PassWaitsUntilTheFirstEntryInWholeMillisecondsRoundedUp) {
  EXPECT_EQ(manual.RunPass(), -1);
  auto late = Counting(Ms(700), Ms(-1));
  EXPECT_EQ(manual.RunPass(), 700);
  auto first = Counting(Ms(250), Ms(-1));
  auto second = Counting(Ms(250), Ms(-1));  // one tick after `first`
  EXPECT_EQ(manual.RunPass(), 250);
  manual.Advance(Ms(250));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(manual.RunPass(), 1);  // `second` is a tick ahead: wait 1 ms, not 0 (a spin)
}

TEST_F(CustomTimerTest, DisposedTimerNeverRunsAndCannotBeChanged) {
  auto early = Counting(Ms(100), Ms(100));
  early->Dispose();
  early->Dispose();  // no-op
  try {
    early->Change(Ms(0), Ms(-1));
    ADD_FAILURE() << "no exception";
  } catch (const base::ObjectDisposedException& e) {
    EXPECT_EQ(e.Message(), "Object disposed");
  }

  auto handedOver = Counting(Ms(0), Ms(100));
  manual.RunPass();
  handedOver->Dispose();  // its run is on the way to the pool
  EXPECT_EQ(manual.RunHandedOver(), 1u);
  manual.Advance(Ms(10'000));
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(manual.RunPass(), -1);

  ManualTimerSchedule atZero(base::Ticks(0));  // a key of 0 is a key like any other
  auto atKeyZero =
      CustomTimer::Create([this](ITimer&) { ++runs; }, Ms(0), Ms(100), atZero.Schedule());
  atKeyZero->Dispose();
  EXPECT_EQ(atZero.RunPass(), -1);
}

// A period of zero or less is one run; a negative due time never fires, as with the system timer.
TEST_F(CustomTimerTest, ZeroPeriodRunsOnceAndNegativeDueTimeNeverRuns) {
  struct Case {
    int64_t dueMs, periodMs;
    int runs;
  };
  const Case cases[] = {{0, 0, 1},    {100, 0, 1}, {100, -1, 1},
                        {-1, 100, 0}, {-5, -1, 0}, {-1, 0, 0}};
  for (const auto& c : cases) {
    runs = 0;
    auto timer = Counting(Ms(c.dueMs), Ms(c.periodMs));
    manual.Advance(Ms(5000));
    EXPECT_EQ(runs, c.runs) << "due " << c.dueMs << ", period " << c.periodMs;
    EXPECT_EQ(manual.RunPass(), -1) << "due " << c.dueMs << ", period " << c.periodMs;
  }

  runs = 0;
  auto periodic = Counting(Ms(0), Ms(100));
  manual.Advance(Ms(250));
  EXPECT_EQ(runs, 3);
  ChangeTimer(*periodic, -1, 100);  // stops it
  manual.Advance(Ms(1000));
  EXPECT_EQ(runs, 3);
}

TEST_F(CustomTimerTest, FailingCallbackIsLoggedAndTheOtherRunsGoOn) {
  test_support::LogCapture logs;
  auto failing = CustomTimer::Create([](ITimer&) { throw std::runtime_error("tick failed"); },
                                     Ms(10), Ms(-1), manual.Schedule());
  auto next = Noting("next", Ms(10), Ms(-1));
  manual.Advance(Ms(11));
  EXPECT_EQ(fired, Strings{"next"});
  const auto logged = logs.Logs();
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0].Level, logging::LoggingLevel::Error);
  // The callback's type names the function that made the timer.
  EXPECT_NE(logged[0].Message.find("FailingCallbackIsLoggedAndTheOtherRunsGoOn"), std::string::npos)
      << logged[0].Message;
  EXPECT_NE(logged[0].Message.find(": timer callback thrown exception - tick failed"),
            std::string::npos)
      << logged[0].Message;
  EXPECT_EQ(base::ExceptionMessage(logged[0].Exception), "tick failed");
}

TEST_F(CustomTimerTest, FactoryAndMillisecondFormsArmTheTimer) {
  CustomTimerFactory factory(manual.Schedule());
  auto timer = CreateTimer(
      factory, [this](ITimer&) { ++runs; }, 30, -1);
  manual.Advance(Ms(30));
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(ChangeTimer(*timer, 20, -1));
  manual.Advance(Ms(20));
  EXPECT_EQ(runs, 2);
  try {
    factory.Create(nullptr, Ms(0), Ms(-1));
    ADD_FAILURE() << "no exception";
  } catch (const base::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "callback");
  }
}

// Change racing with Dispose from another thread, while passes run: a disposed timer never stays
// in the schedule.
TEST_F(CustomTimerTest, ChangeRacingWithDisposeLeavesNothingScheduled) {
  constexpr int kTimers = 4;
  std::vector<std::shared_ptr<CustomTimer>> timers;
  for (int i = 0; i < kTimers; ++i) timers.push_back(Counting(Ms(0), Ms(1)));
  std::vector<std::thread> threads;
  for (auto& timer : timers) {
    threads.emplace_back([timer] {
      try {
        for (;;) timer->Change(Ms(0), Ms(1));
      } catch (const base::ObjectDisposedException&) {
      }
    });
    threads.emplace_back([timer] {
      for (int i = 0; i < 200; ++i) std::this_thread::yield();
      timer->Dispose();
    });
  }
  std::atomic<bool> joined{false};
  std::thread joiner([&] {
    for (auto& thread : threads) thread.join();
    joined.store(true);
  });
  while (!joined.load()) manual.Advance(Ms(1));
  joiner.join();
  manual.RunHandedOver();
  EXPECT_EQ(manual.RunPass(), -1);
}

// The schedule settles once what came due has been handed over and every run has returned; a
// run's re-arm for a later time leaves nothing due, one for now does.
TEST(TimerScheduleSettledTest, SettlesOnceTheDueRunsHaveReturned) {
  std::atomic<int64_t> now{0};
  QueuedExecutor executor;
  TimerSchedule schedule([&] { return now.load(); }, executor);
  int runs = 0;
  auto timer =
      CustomTimer::Create([&](ITimer& self) { ChangeTimer(self, ++runs == 1 ? 0 : 100, -1); },
                          Ms(100), Ms(-1), schedule);
  EXPECT_TRUE(schedule.Settled()) << "armed for later";
  now = Ms(100).count();
  EXPECT_FALSE(schedule.Settled()) << "due, not handed over";
  schedule.RunPass();
  EXPECT_FALSE(schedule.Settled()) << "handed over, not run";
  EXPECT_EQ(executor.RunUntilIdle(), 1U);
  EXPECT_FALSE(schedule.Settled()) << "re-armed for now";
  schedule.RunPass();
  EXPECT_EQ(executor.RunUntilIdle(), 1U);
  EXPECT_TRUE(schedule.Settled()) << "re-armed for later";
  EXPECT_EQ(runs, 2);
  timer->Dispose();
}

// The process's schedule, on its own thread and the shared pool. The one test that takes real
// time: a timer armed ahead of a far one must wake the sleeping scheduler.
TEST(ProcessTimerScheduleTest, NewEarliestTimerWakesTheSleepingScheduler) {
  struct Events {  // shared with the callbacks, which may still be finishing when the test ends
    base::ManualResetEvent warmedUp{false};
    base::ManualResetEvent woken{false};
  };
  auto events = std::make_shared<Events>();
  auto far = CustomTimer::Create([](ITimer&) {}, std::chrono::hours(1), Ms(-1));
  // Once this one has run, the scheduler sleeps towards `far`.
  auto warmUp = CustomTimer::Create([events](ITimer&) { events->warmedUp.Set(); }, Ms(0), Ms(-1));
  ASSERT_TRUE(events->warmedUp.WaitOne(std::chrono::seconds(30)));
  auto soon = CustomTimer::Create([events](ITimer&) { events->woken.Set(); }, Ms(0), Ms(-1));
  EXPECT_TRUE(events->woken.WaitOne(std::chrono::seconds(30)));
  far->Dispose();
}

// With the clock held, a timer that came due while the scheduler sleeps towards a far one is
// handed over once a test asks whether the schedule has settled.
TEST(ProcessTimerScheduleTest, AskingWhetherSettledWakesTheSchedulerForADueTimer) {
  struct Events {  // shared with the callbacks, which may still be finishing when the test ends
    base::ManualResetEvent warmedUp{false};
    base::ManualResetEvent fired{false};
  };
  auto events = std::make_shared<Events>();
  base::ScopedClockOverride clock;
  auto due = CustomTimer::Create([events](ITimer&) { events->fired.Set(); }, std::chrono::hours(1),
                                 Ms(-1));
  // Once this one has run, the scheduler sleeps towards `due`.
  auto warmUp = CustomTimer::Create([events](ITimer&) { events->warmedUp.Set(); }, Ms(0), Ms(-1));
  ASSERT_TRUE(events->warmedUp.WaitOne(std::chrono::seconds(30)));
  TimerSchedule& schedule = TimerSchedule::Process();
  clock.Advance(std::chrono::hours(1));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!schedule.Settled() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::yield();
  }
  EXPECT_TRUE(events->fired.WaitOne(std::chrono::milliseconds(0)));
  due->Dispose();
}

// A timer due after the scheduler's own wakeup does not wake it; when the earlier timer it was
// sleeping towards is stopped, the scheduler wakes for nothing and must still find the later one.
TEST(ProcessTimerScheduleTest, TimerDueAfterAStoppedEarlierOneStillRuns) {
  auto fired = std::make_shared<base::ManualResetEvent>(false);
  auto early = CustomTimer::Create([](ITimer&) {}, Ms(100), Ms(-1));
  auto late = CustomTimer::Create([fired](ITimer&) { fired->Set(); }, Ms(150), Ms(-1));
  early->Dispose();
  EXPECT_TRUE(fired->WaitOne(std::chrono::seconds(30)));
}

}  // namespace
}  // namespace core::test
