/*
 * Runs a real pool with lambdas that signal reset events or count in atomics, and checks what they
 * left behind. Results are read after an event, after a wait for idle workers, or after Shutdown,
 * which the tests rely on to finish the queued items. The items hold references to locals of the
 * test, so they have to end before those locals do. The handler for escaped exceptions is static
 * and so outlives a single pool.
 */
#include "base/thread_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

#include "base/exceptions.h"
#include "base/reset_event.h"

namespace base {
namespace {

// Generous bound for waits that only fail when the pool is broken.
constexpr std::chrono::milliseconds kPoolWaitBound{10000};

class ThreadPoolTest : public ::testing::Test {
 protected:
  // Workers go idle on their own threads after an item ends: a bounded wait for the pool at rest.
  bool WaitForIdle(std::size_t count) {
    // The steady clock keeps the bound right when the system time is changed during the wait.
    const auto deadline = std::chrono::steady_clock::now() + kPoolWaitBound;
    while (pool.IdleWorkers() < count) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::yield();
    }
    return true;
  }
  // Starts `count` workers: items that block until all of them run.
  void StartWorkers(int count) {
    // No worker can take two of these items, because none returns until the last one has started.
    // With count 4, the fourth increment gives 4 and sets the event, so four workers must exist by
    // then.
    std::atomic<int> started{0};
    ManualResetEvent allStarted(false);
    for (int i = 0; i < count; ++i) {
      pool.QueueUserWorkItem([&] {
        if (++started == count) allStarted.Set();
        allStarted.WaitOne(kPoolWaitBound);
      });
    }
    ASSERT_TRUE(allStarted.WaitOne(kPoolWaitBound));
    // The event is set while items are still returning. Waiting for idle lets them finish with the
    // two locals above before this function leaves.
    ASSERT_TRUE(WaitForIdle(static_cast<std::size_t>(count)));
  }

  // The pool stops first, so no worker is still reporting an exception while the static handler is
  // cleared for the next test.
  void TearDown() override {
    pool.Shutdown();
    ThreadPool::SetUnhandledExceptionHandler(nullptr);
  }
  ThreadPool pool;
};

TEST_F(ThreadPoolTest, ItemThatWaitsForALaterItemDoesNotDeadlock) {
  ManualResetEvent laterRan(false);
  std::atomic<bool> earlierSawIt{false};
  // If the second item had to queue behind this one, the wait would run out its bound and store
  // false.
  pool.QueueUserWorkItem([&] { earlierSawIt = laterRan.WaitOne(kPoolWaitBound); });
  pool.QueueUserWorkItem([&] { laterRan.Set(); });
  pool.Shutdown();
  EXPECT_TRUE(earlierSawIt);
}

TEST_F(ThreadPoolTest, ManyBlockingItemsRunAtTheSameTime) {
  // Every item blocks until all of them have started: only a pool that grows finishes.
  constexpr int kItems = 40;
  std::atomic<int> started{0};
  std::atomic<int> released{0};
  ManualResetEvent allStarted(false);
  for (int i = 0; i < kItems; ++i) {
    pool.QueueUserWorkItem([&] {
      if (++started == kItems) allStarted.Set();
      // Only a wait that was signalled counts. Items that time out leave the total below 40
      // instead of hanging the test.
      if (allStarted.WaitOne(kPoolWaitBound)) ++released;
    });
  }
  pool.Shutdown();
  EXPECT_EQ(released, kItems);
}

TEST_F(ThreadPoolTest, ItemsOneAtATimeRunOnTheWorkerThatWentIdleLastAndStartNoOther) {
  constexpr int kWorkers = 4;
  StartWorkers(kWorkers);
  std::set<std::thread::id> ran;
  for (int i = 0; i < 20; ++i) {
    AutoResetEvent done(false);
    std::thread::id on;
    pool.QueueUserWorkItem([&] {
      // The id is a plain variable: it is written before Set and read after WaitOne, so the event
      // orders the two accesses.
      on = std::this_thread::get_id();
      done.Set();
    });
    ASSERT_TRUE(done.WaitOne(kPoolWaitBound));
    // The worker must be idle again before the next item is queued, or another idle worker could
    // rightly take it and the set would grow to two ids.
    ASSERT_TRUE(WaitForIdle(kWorkers));
    ran.insert(on);
  }
  EXPECT_EQ(ran.size(), 1U);
  EXPECT_EQ(pool.IdleWorkers(), static_cast<std::size_t>(kWorkers));
}

TEST_F(ThreadPoolTest, ItemsQueuedTogetherWakeAsManyIdleWorkers) {
  // Each item waits for the other: two idle workers must both be woken, and no third started.
  StartWorkers(2);
  ManualResetEvent first(false);
  ManualResetEvent second(false);
  std::atomic<int> met{0};
  pool.QueueUserWorkItem([&] {
    first.Set();
    if (second.WaitOne(kPoolWaitBound)) ++met;
  });
  pool.QueueUserWorkItem([&] {
    second.Set();
    if (first.WaitOne(kPoolWaitBound)) ++met;
  });
  ASSERT_TRUE(WaitForIdle(2));
  EXPECT_EQ(met, 2);
  EXPECT_EQ(pool.IdleWorkers(), 2U);
}

TEST_F(ThreadPoolTest, EscapingExceptionReachesTheHandlerAndThePoolGoesOn) {
  std::string reported;
  AutoResetEvent reportedEvent(false);
  // The message is stored before the event is set, so the test thread reads a finished string.
  ThreadPool::SetUnhandledExceptionHandler([&](const std::exception_ptr& e) {
    reported = ExceptionMessage(e);
    reportedEvent.Set();
  });
  pool.QueueUserWorkItem([] { throw std::runtime_error("job failed"); });
  ASSERT_TRUE(reportedEvent.WaitOne(kPoolWaitBound));
  EXPECT_EQ(reported, "job failed");

  // Ten more items after the exception show that the pool still accepts and runs work.
  std::atomic<int> ran{0};
  for (int i = 0; i < 10; ++i) pool.QueueUserWorkItem([&] { ++ran; });
  pool.Shutdown();
  EXPECT_EQ(ran, 10);
}

TEST_F(ThreadPoolTest, ThrowingHandlerDoesNotStopTheWorker) {
  // The handler throws an int, which a catch of std::exception would miss. Leaving the thread
  // function, it would end the whole process through std::terminate.
  ThreadPool::SetUnhandledExceptionHandler([](const std::exception_ptr&) { throw 42; });
  std::atomic<bool> ran{false};
  pool.QueueUserWorkItem([] { throw std::runtime_error("job failed"); });
  pool.QueueUserWorkItem([&] { ran = true; });
  pool.Shutdown();
  EXPECT_TRUE(ran);
}

TEST_F(ThreadPoolTest, ShutdownRunsItemsQueuedByRunningItemsAndThePoolRestarts) {
  std::atomic<int> ran{0};
  pool.QueueUserWorkItem([&] {
    ++ran;
    // This item may be queued while Shutdown is already waiting, and it still has to run before
    // Shutdown returns.
    pool.QueueUserWorkItem([&] { ++ran; });
  });
  pool.Shutdown();
  EXPECT_EQ(ran, 2);
  // Queueing after a finished Shutdown has to start workers again, which brings the count from 2
  // to 3.
  pool.QueueUserWorkItem([&] { ++ran; });
  pool.Shutdown();
  EXPECT_EQ(ran, 3);
}

}  // namespace
}  // namespace base
