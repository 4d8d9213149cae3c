/*
 * Checks a task that is completed or faulted once through its completion source, and the
 * continuations attached to it. These run on the completing thread, or inside ContinueWith if the
 * task is already complete, and each has a task of its own that can be waited on or can fault. The
 * last cases cover a second completion and two threads racing to complete one source.
 */
#include "base/task.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/exceptions.h"

namespace base {
namespace {

using std::chrono::milliseconds;

TEST(TaskTest, ContinuationsRunInAttachOrderOnTheCompletingThread) {
  TaskCompletionSource source;
  Task task = source.GetTask();
  std::vector<std::string> calls;
  std::thread::id ranOn;
  task.ContinueWith([&](const Task& t) {
    calls.push_back("first");
    ranOn = std::this_thread::get_id();
    EXPECT_TRUE(t.IsCompleted());
  });
  task.ContinueWith([&](const Task&) { calls.push_back("second"); });
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(task.IsCompleted());

  std::thread completer([&] { source.SetResult(); });
  // Taken before the join, because a joined thread no longer has an id.
  std::thread::id completerId = completer.get_id();
  // The continuations write calls and ranOn on the other thread without a lock, so the join has to
  // come before these are read.
  completer.join();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(ranOn, completerId);
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_FALSE(task.IsFaulted());
}

TEST(TaskTest, ContinuationOfACompletedTaskRunsInlineAndItsTaskIsCompleted) {
  bool ran = false;
  Task next = Task::Completed().ContinueWith([&](const Task&) { ran = true; });
  EXPECT_TRUE(ran);
  EXPECT_TRUE(next.IsCompleted());
  EXPECT_FALSE(next.IsFaulted());
}

TEST(TaskTest, FaultsReachContinuationsAndAThrowingContinuationFaultsItsTask) {
  Task faulted = Task::FromException(std::make_exception_ptr(std::runtime_error("first")));
  EXPECT_TRUE(faulted.IsCompleted());
  EXPECT_EQ(ExceptionMessage(faulted.Exception()), "first");

  std::string seen;
  // The exception thrown here does not leave ContinueWith; it becomes the fault of next, which
  // therefore holds "second" and not the "first" of the task before it.
  Task next = faulted.ContinueWith([&](const Task& t) {
    seen = ExceptionMessage(t.Exception());
    throw std::logic_error("second");
  });
  EXPECT_EQ(seen, "first");
  ASSERT_TRUE(next.IsFaulted());
  EXPECT_EQ(ExceptionMessage(next.Exception()), "second");

  // A continuation that completes normally ends well even after a faulted antecedent.
  EXPECT_FALSE(faulted.ContinueWith([](const Task&) {}).IsFaulted());
}

TEST(TaskTest, ContinuationTaskCompletesOnlyAfterTheContinuationReturned) {
  TaskCompletionSource source;
  std::atomic<bool> continuationDone{false};
  Task next = source.GetTask().ContinueWith([&](const Task&) { continuationDone = true; });
  EXPECT_FALSE(next.Wait(milliseconds(0)));
  std::thread completer([&] { source.SetResult(); });
  next.Wait();
  // Read before the join on purpose: the wait on next alone must guarantee that the continuation
  // has returned.
  EXPECT_TRUE(continuationDone);
  completer.join();
}

TEST(TaskCompletionSourceTest, SecondCompletionIsRefusedOrThrows) {
  TaskCompletionSource source;
  EXPECT_TRUE(source.TrySetResult());
  EXPECT_FALSE(source.TrySetResult());
  // A refused exception leaves no trace, which the IsFaulted check further down confirms.
  EXPECT_FALSE(source.TrySetException(std::make_exception_ptr(std::runtime_error("x"))));
  EXPECT_THROW(source.SetResult(), InvalidOperationException);
  EXPECT_THROW(source.SetException(std::make_exception_ptr(std::runtime_error("x"))),
               InvalidOperationException);
  EXPECT_FALSE(source.GetTask().IsFaulted());
  // The source is a fresh one, so the throw comes from the null pointer and not from an earlier
  // completion.
  EXPECT_THROW(TaskCompletionSource().TrySetException(nullptr), ArgumentNullException);
}

TEST(TaskCompletionSourceTest, ExactlyOneOfTwoRacingCompletersWins) {
  // One round may let the threads run one after the other, so many rounds give them chances to
  // overlap.
  for (int round = 0; round < 200; ++round) {
    TaskCompletionSource source;
    std::atomic<int> continuationRuns{0};
    // Attached before either thread starts, so the counter would also show a completion that ran
    // the continuation twice.
    source.GetTask().ContinueWith([&](const Task&) { ++continuationRuns; });
    std::atomic<int> wins{0};
    std::thread a([&] { wins += source.TrySetResult() ? 1 : 0; });
    std::thread b([&] {
      wins += source.TrySetException(std::make_exception_ptr(std::runtime_error("b"))) ? 1 : 0;
    });
    a.join();
    b.join();
    ASSERT_EQ(wins, 1);
    ASSERT_EQ(continuationRuns, 1);
  }
}

}  // namespace
}  // namespace base
