#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

#include "base/exceptions.h"
#include "base/reset_event.h"
#include "base/thread_pool.h"
#include "core/models/timers/threading_timer.h"
#include "core/models/timers/threading_timer_factory.h"
#include "core/models/timers/timer_extensions.h"

namespace core::test {
namespace {

constexpr std::chrono::seconds kBound{30};  // how long a due-now run may take to arrive

// What callbacks record. Shared with them: a run may still be finishing after the test let go of
// its timer.
struct Runs {
  std::atomic<int> count{0};
  std::atomic<std::thread::id> thread{};
  base::ManualResetEvent done{false};
};

TEST(ThreadingTimerTest, RunsOnThePoolWithItselfAndReArmsFromItsCallback) {
  auto runs = std::make_shared<Runs>();
  ThreadingTimerFactory factory;
  auto timer = CreateTimer(
      factory,
      [runs](ITimer& self) {
        runs->thread.store(std::this_thread::get_id());
        if (runs->count.fetch_add(1) == 0) {
          ChangeTimer(self, 0, -1);
        } else {
          runs->done.Set();
        }
      },
      0, -1);
  ASSERT_TRUE(runs->done.WaitOne(kBound));
  EXPECT_EQ(runs->count.load(), 2);
  EXPECT_NE(runs->thread.load(), std::this_thread::get_id());
  timer->Dispose();
}

TEST(ThreadingTimerTest, DisposedTimerCannotBeChangedAndLetsGoOfItsThread) {
  auto timer = ThreadingTimer::Create([](ITimer&) { ADD_FAILURE() << "ran"; },
                                      std::chrono::hours(1), Ms(-1));
  timer->Dispose();
  timer->Dispose();  // no-op
  EXPECT_THROW(timer->Change(Ms(0), Ms(-1)), base::ObjectDisposedException);
  timer.reset();  // joins the timer's thread
  try {
    ThreadingTimer::Create(nullptr, Ms(0), Ms(-1));
    ADD_FAILURE() << "no exception";
  } catch (const base::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "callback");
  }
}

// The owner lets go of the timer from its callback: the timer dies on the pool thread that ran it.
TEST(ThreadingTimerTest, LastOwnerReleasedFromTheCallback) {
  auto runs = std::make_shared<Runs>();
  struct Owner {
    std::shared_ptr<ITimer> timer;
  };
  auto owner = std::make_shared<Owner>();
  owner->timer = ThreadingTimer::Create(
      [weakOwner = std::weak_ptr<Owner>(owner), runs](ITimer&) {
        if (auto alive = weakOwner.lock()) alive->timer.reset();
        runs->done.Set();
      },
      std::chrono::hours(1), Ms(-1));
  std::weak_ptr<ITimer> weakTimer = owner->timer;
  {
    auto timer = owner->timer;  // alive through Change; let go of at once
    timer->Change(Ms(0), Ms(-1));
  }
  ASSERT_TRUE(runs->done.WaitOne(kBound));
  owner.reset();
  while (!weakTimer.expired()) std::this_thread::yield();  // until the pool job lets go
}

TEST(ThreadingTimerTest, TimerRunsOnAfterAFailingCallback) {
  auto runs = std::make_shared<Runs>();
  auto timer = ThreadingTimer::Create(
      [runs](ITimer& self) {
        if (runs->count.fetch_add(1) > 0) {
          runs->done.Set();
          return;
        }
        self.Change(Ms(0), Ms(-1));
        throw std::runtime_error("tick failed");
      },
      Ms(0), Ms(-1));
  ASSERT_TRUE(runs->done.WaitOne(kBound));
  timer.reset();
  // The failed run may still be logging; the process must not exit under it.
  base::ThreadPool::Shared().Shutdown();
}

}  // namespace
}  // namespace core::test
