/*
 * Checks that SequencedExecutor runs its tasks one at a time and in posting order on top of
 * another executor. The fixture tests use a QueuedExecutor that the test itself drives, so they
 * can state exactly what has run at each step. Post queues a task, while RunOrPost runs it in the
 * caller if the sequence is idle and queues it otherwise. The last test checks order and overlap
 * again on a real thread pool with several posting threads.
 */
#include "base/executor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/reset_event.h"
#include "base/thread_pool.h"
#include "base/thread_pool_executor.h"
#include "support/queued_executor.h"

namespace base {
namespace {

using Strings = std::vector<std::string>;

// Upper limit for the wait on the pool, so that a lost task fails the test and does not hang it.
constexpr std::chrono::milliseconds kBound{10000};

// On an executor the test runs: what runs when, exactly.
class SequencedExecutorTest : public ::testing::Test {
 protected:
  std::shared_ptr<core::test::QueuedExecutor> executor =
      std::make_shared<core::test::QueuedExecutor>();
  // Members are initialized in declaration order, so executor has to stand before sequence, which
  // is created from it.
  std::shared_ptr<SequencedExecutor> sequence = SequencedExecutor::Create(executor);
  Strings ran;
};

TEST_F(SequencedExecutorTest, TasksRunInPostingOrderAsOneTaskOfTheUnderlyingExecutor) {
  sequence->Post([&] { ran.push_back("a"); });
  sequence->Post([&] {
    ran.push_back("b");
    sequence->Post([&] { ran.push_back("d"); });  // after those queued before it
  });
  sequence->Post([&] { ran.push_back("c"); });
  EXPECT_TRUE(ran.empty());
  // Three posts make one pending task below. That task drains the queue, including "d", which is
  // posted while it runs, so RunUntilIdle counts 1.
  EXPECT_EQ(executor->Pending(), 1u);
  EXPECT_EQ(executor->RunUntilIdle(), 1u);
  EXPECT_EQ(ran, (Strings{"a", "b", "c", "d"}));
}

TEST_F(SequencedExecutorTest, RunOrPostRunsAtOnceOnlyWhileTheSequenceIsIdle) {
  const auto caller = std::this_thread::get_id();
  sequence->RunOrPost([&] {
    EXPECT_EQ(std::this_thread::get_id(), caller);
    EXPECT_TRUE(sequence->RunsTasksInCurrentSequence());
    ran.push_back("inline");
    sequence->RunOrPost([&] { ran.push_back("from inside"); });  // busy: queued
    ran.push_back("inline end");
  });
  EXPECT_EQ(ran, (Strings{"inline", "inline end"}));
  EXPECT_FALSE(sequence->RunsTasksInCurrentSequence());
  // A queued task keeps the sequence busy: a later RunOrPost waits behind it.
  sequence->RunOrPost([&] { ran.push_back("behind"); });
  // Still two: "from inside" is waiting in the queue, so "behind" could not run at once without
  // overtaking it.
  EXPECT_EQ(ran.size(), 2u);
  executor->RunUntilIdle();
  EXPECT_EQ(ran, (Strings{"inline", "inline end", "from inside", "behind"}));
  sequence->RunOrPost([&] { ran.push_back("idle again"); });
  EXPECT_EQ(ran.back(), "idle again");
  EXPECT_EQ(executor->Pending(), 0u);
}

TEST_F(SequencedExecutorTest, SequencesNestWhenOneRunsAnotherAtOnce) {
  auto other = SequencedExecutor::Create(executor);
  sequence->RunOrPost([&] {
    other->RunOrPost([&] {
      EXPECT_TRUE(other->RunsTasksInCurrentSequence());
      EXPECT_TRUE(sequence->RunsTasksInCurrentSequence());
      ran.push_back("nested");
    });
    // Being inside is tracked for each sequence: other is left when its task returns, while the
    // task of sequence is still running.
    EXPECT_FALSE(other->RunsTasksInCurrentSequence());
    EXPECT_TRUE(sequence->RunsTasksInCurrentSequence());
  });
  EXPECT_EQ(ran, (Strings{"nested"}));
}

TEST_F(SequencedExecutorTest, AThrowingTaskLeavesTheRestOfTheQueueToRun) {
  sequence->Post([] { throw std::runtime_error("step failed"); });
  sequence->Post([&] { ran.push_back("after"); });
  // The throw ends this run with the second task still queued. The sequence must stay scheduled,
  // or the next RunUntilIdle would find nothing to run.
  EXPECT_THROW(executor->RunUntilIdle(),
               std::runtime_error);  // the underlying executor's to report
  executor->RunUntilIdle();
  EXPECT_EQ(ran, (Strings{"after"}));
  // Inline, the exception reaches the caller, and the sequence is free again.
  EXPECT_THROW(sequence->RunOrPost([] { throw std::runtime_error("inline"); }), std::runtime_error);
  sequence->RunOrPost([&] { ran.push_back("free"); });
  EXPECT_EQ(ran.back(), "free");
}

#ifndef NDEBUG
TEST_F(SequencedExecutorTest, TheDebugCheckStopsCodeRunningOffItsSequence) {
  // In this style the child process runs the test again from its start, so the passing check below
  // is executed there too, before the one that must die.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  sequence->RunOrPost([&] { AssertOnSequence(*sequence); });  // on it: passes
  EXPECT_DEATH(AssertOnSequence(*sequence), "Sequence check failed");
}
#endif

// On the pool, from many threads at once: one task at a time, each poster's tasks in order.
TEST(SequencedExecutorPoolTest, TasksFromManyThreadsRunOneAtATimeInEachPostersOrder) {
  ThreadPool pool;
  auto sequence = SequencedExecutor::Create(std::make_shared<ThreadPoolExecutor>(pool));
  constexpr int kPosters = 4;
  constexpr int kTasks = 500;
  std::atomic<int> inside{0};
  std::atomic<bool> overlapped{false};
  std::vector<std::vector<int>> seen(kPosters);  // the sequence's own state: no lock
  std::atomic<int> done{0};
  ManualResetEvent finished(false);
  std::vector<std::thread> posters;
  for (int p = 0; p < kPosters; ++p) {
    posters.emplace_back([&, p] {
      for (int i = 0; i < kTasks; ++i) {
        auto step = [&, p, i] {
          AssertOnSequence(*sequence);
          // fetch_add returns the count before the increment, so anything but 0 means that another
          // task is between the two updates.
          if (inside.fetch_add(1) != 0) overlapped = true;
          seen[p].push_back(i);
          inside.fetch_sub(1);
          // Counting comes after the push_back, so the 2000th task (4 * 500) signals when all
          // results are written.
          if (done.fetch_add(1) + 1 == kPosters * kTasks) finished.Set();
        };
        // Mixing the two calls tests the order harder: a RunOrPost task may run in the poster's
        // own thread, yet must not overtake the Post task just before it.
        if (i % 2 == 0) {
          sequence->Post(step);
        } else {
          sequence->RunOrPost(step);
        }
      }
    });
  }
  // Joined posters have handed over their tasks, but some may still be waiting on the pool, hence
  // the separate wait before seen is read.
  for (auto& poster : posters) poster.join();
  ASSERT_TRUE(finished.WaitOne(kBound));
  EXPECT_FALSE(overlapped.load());
  for (int p = 0; p < kPosters; ++p) {
    ASSERT_EQ(seen[p].size(), static_cast<size_t>(kTasks));
    for (int i = 0; i < kTasks; ++i) EXPECT_EQ(seen[p][i], i) << p;
  }
  pool.Shutdown();
}

}  // namespace
}  // namespace base
