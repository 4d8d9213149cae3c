#include "base/thread_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>

#include "base/exceptions.h"
#include "base/reset_event.h"

namespace base {
namespace {

// Generous bound for waits that only fail when the pool is broken.
constexpr std::chrono::milliseconds kBound{10000};

class ThreadPoolTest : public ::testing::Test {
 protected:
  void TearDown() override {
    pool.Shutdown();
    ThreadPool::SetUnhandledExceptionHandler(nullptr);
  }
  ThreadPool pool;
};

TEST_F(ThreadPoolTest, ItemThatWaitsForALaterItemDoesNotDeadlock) {
  ManualResetEvent laterRan(false);
  std::atomic<bool> earlierSawIt{false};
  pool.QueueUserWorkItem([&] { earlierSawIt = laterRan.WaitOne(kBound); });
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
      if (allStarted.WaitOne(kBound)) ++released;
    });
  }
  pool.Shutdown();
  EXPECT_EQ(released, kItems);
}

TEST_F(ThreadPoolTest, EscapingExceptionReachesTheHandlerAndThePoolGoesOn) {
  std::string reported;
  AutoResetEvent reportedEvent(false);
  ThreadPool::SetUnhandledExceptionHandler([&](const std::exception_ptr& e) {
    reported = ExceptionMessage(e);
    reportedEvent.Set();
  });
  pool.QueueUserWorkItem([] { throw std::runtime_error("job failed"); });
  ASSERT_TRUE(reportedEvent.WaitOne(kBound));
  EXPECT_EQ(reported, "job failed");

  std::atomic<int> ran{0};
  for (int i = 0; i < 10; ++i) pool.QueueUserWorkItem([&] { ++ran; });
  pool.Shutdown();
  EXPECT_EQ(ran, 10);
}

TEST_F(ThreadPoolTest, ThrowingHandlerDoesNotStopTheWorker) {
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
    pool.QueueUserWorkItem([&] { ++ran; });
  });
  pool.Shutdown();
  EXPECT_EQ(ran, 2);
  pool.QueueUserWorkItem([&] { ++ran; });
  pool.Shutdown();
  EXPECT_EQ(ran, 3);
}

}  // namespace
}  // namespace base
