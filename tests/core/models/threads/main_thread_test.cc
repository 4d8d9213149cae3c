/*
 * Checks the rules for running work on the main thread: what runs at once, what waits for the next
 * frame, and what happens to work left at shutdown. Actions write to a ThreadJournal, and a test
 * pumps frames by hand and takes the journal between them, so each expectation covers just one
 * stretch of time. Most tests run inside an application from MainThreadFixture; the lifecycle test
 * builds the objects itself to reach the state before initialisation. The last test covers the
 * text that names the caller of a failed thread check.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>
#include <version>

#include "base/exceptions.h"
#include "core/models/threads/main_thread.h"
#include "core/models/threads/main_thread_events.h"
#include "core/models/threads/main_thread_extensions.h"
#include "support/log_capture.h"
#include "support/main_thread_fixture.h"

namespace game::models {

// Makes its check from a named class and method, as main-thread-only code does.
class UserThread {
 public:
  // Keeps a reference only, so the main thread object must outlive this one.
  explicit UserThread(const core::IMainThread& mainThread) : _mainThread(mainThread) {}
  // Keep the constant directly below this method. It is computed as its own line minus one, so a
  // line put between the two would make it point at the wrong place.
  void Run() { core::CheckCurrent(_mainThread); }  // line kCheckLine
  static constexpr unsigned kCheckLine = __LINE__ - 1;

 private:
  const core::IMainThread& _mainThread;
};

}  // namespace game::models

namespace core::test {
namespace {

using Strings = std::vector<std::string>;
using logging::LoggingLevel;

// The text `property` gives of the E that `call` throws; "no exception" when it returns.
template <class E, class F>
std::string Thrown(F call, const std::string& (E::*property)() const) {
  // Only E is caught; an exception of another type passes on to the caller. The text is copied
  // into the result while the exception is still alive.
  try {
    call();
  } catch (const E& e) {
    return (e.*property)();
  }
  return "no exception";
}

// What the actions of a test did, in order, from any thread.
class ThreadJournal {
 public:
  void Add(std::string entry) {
    std::lock_guard lock(_mutex);
    _entries.push_back(std::move(entry));
  }
  Strings Take() {
    std::lock_guard lock(_mutex);
    // Empties the journal as it reads it, so each Take returns only what was added since the one
    // before.
    return std::exchange(_entries, {});
  }

 private:
  std::mutex _mutex;
  Strings _entries;
};

class MainThreadTest : public MainThreadFixture {
 protected:
  IMainThreadEvents::Action Note(std::string entry) {
    // Holds a pointer to the fixture, so the action must not run after the test has ended.
    return [this, entry = std::move(entry)] { journal.Add(entry); };
  }
  template <class F>
  static void OnWorker(F f) {
    // Waits for the thread to finish, so what `f` did is complete when this returns. It gives a
    // call from another thread, not one running alongside the test.
    std::thread(f).join();
  }

  ThreadJournal journal;
  test_support::LogCapture logs;
};

TEST_F(MainThreadTest, DispatchOrEnqueueRunsAtOnceOnTheMainThreadAndNextFrameFromAWorker) {
  StartApp();
  EXPECT_TRUE(mainThread->IsCurrent());
  mainThreadEvents->Enqueue("queued", Note("queued"));
  mainThreadEvents->DispatchOrEnqueue("main", Note("main"));
  EXPECT_EQ(journal.Take(), Strings{"main"});  // before what was queued earlier

  OnWorker([this] {
    EXPECT_FALSE(mainThread->IsCurrent());
    // Called off the main thread, so this one joins the queue behind "queued" and shows up only
    // after the pump.
    mainThreadEvents->DispatchOrEnqueue("worker", Note("worker"));
  });
  EXPECT_EQ(journal.Take(), Strings{});
  PumpMainThread();
  EXPECT_EQ(journal.Take(), (Strings{"queued", "worker"}));
  PumpMainThread();
  EXPECT_EQ(journal.Take(), Strings{});
}

TEST_F(MainThreadTest, EnqueueOnTheMainThreadWaitsForTheNextDispatchWithArgumentsCopiedNow) {
  StartApp();
  std::string text = "first";
  mainThreadEvents->Enqueue(
      "args", [this](int n, const std::string& s) { journal.Add(s + " " + std::to_string(n)); }, 7,
      text);
  // Both actions are still waiting. The first must print "first 7", which holds only if `text` was
  // copied when it was queued; the second adds 1, 2, 3 and 4 to give 10.
  text = "changed";
  mainThreadEvents->Enqueue(
      "four", [this](int a, int b, int c, int d) { journal.Add(std::to_string(a + b + c + d)); }, 1,
      2, 3, 4);
  EXPECT_EQ(journal.Take(), Strings{});
  PumpMainThread();
  EXPECT_EQ(journal.Take(), (Strings{"first 7", "10"}));
}

TEST_F(MainThreadTest, FailingActionIsLoggedWithItsTagAndTheRestOfTheBatchRuns) {
  StartApp();
  mainThreadEvents->Enqueue("Shop", [] { throw std::runtime_error("no stock"); });
  mainThreadEvents->Enqueue("after", Note("after"));
  PumpMainThread();
  EXPECT_EQ(journal.Take(), Strings{"after"});

  // Runs right here on the main thread, yet the exception does not reach the test: it is logged
  // under the tag just like that of a queued action.
  mainThreadEvents->DispatchOrEnqueue("Inline",
                                      [] { throw base::InvalidOperationException("bad"); });

  const auto logged = logs.Logs();
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_EQ(logged[0].Level, LoggingLevel::Error);
  EXPECT_EQ(logged[0].Message, "Shop: action thrown exception - no stock");
  EXPECT_EQ(base::ExceptionMessage(logged[0].Exception), "no stock");
  EXPECT_EQ(logged[1].Message, "Inline: action thrown exception - bad");
  // The logged exception keeps its own type, not just its text.
  EXPECT_NE(base::ExceptionAs<base::InvalidOperationException>(logged[1].Exception), nullptr);
}

TEST_F(MainThreadTest, ActionQueuedByARunningActionRunsInTheNextFrame) {
  StartApp();
  mainThreadEvents->Enqueue("outer", [this] {
    journal.Add("outer");
    // Queued while a batch is running, so it waits for the next pump. The DispatchOrEnqueue after
    // it is already on the main thread and runs inside "outer", which puts "inline" in the first
    // frame.
    mainThreadEvents->Enqueue("inner", Note("inner"));
    mainThreadEvents->DispatchOrEnqueue("inline", Note("inline"));
  });
  PumpMainThread();
  EXPECT_EQ(journal.Take(), (Strings{"outer", "inline"}));
  PumpMainThread();
  EXPECT_EQ(journal.Take(), Strings{"inner"});
}

TEST_F(MainThreadTest, ActionsFromManyThreadsEachRunOnceInTheirThreadsOrder) {
  StartApp();
  constexpr int kThreads = 4;
  constexpr int kPerThread = 200;
  // Needs no lock although four workers are involved: they only queue actions, and the vectors are
  // changed by those actions, which run on the thread that pumps.
  std::vector<std::vector<int>> seen(kThreads);
  std::atomic<int> finished{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    // `t` is captured by value because the loop changes it while the worker is running.
    workers.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        mainThreadEvents->Enqueue(
            "worker", [&seen, t](int n) { seen[t].push_back(n); }, i);
      }
      // Comes after the worker's last Enqueue, so once the count reaches 4 everything has been
      // queued.
      finished.fetch_add(1);
    });
  }
  while (finished.load() < kThreads) PumpMainThread();  // frames while the workers queue
  for (auto& worker : workers) worker.join();
  // Takes whatever was queued after the last pump of the loop had picked up its batch; without it
  // the 200 entries per worker might not all have arrived.
  PumpMainThread();
  for (const auto& perThread : seen) {
    ASSERT_EQ(perThread.size(), static_cast<size_t>(kPerThread));
    // Order is promised within one worker only; nothing is checked about how the workers
    // interleave.
    for (int i = 0; i < kPerThread; ++i) EXPECT_EQ(perThread[i], i);
  }
}

TEST_F(MainThreadTest, CheckCurrentFromAWorkerNamesTheCallingClassMethodAndLine) {
  StartApp();
  game::models::UserThread userThread(*mainThread);
  userThread.Run();  // on the main thread: returns
  OnWorker([&] {
    // The exception has to be caught on the worker, since one that leaves a thread function ends
    // the process.
    try {
      userThread.Run();
      ADD_FAILURE() << "no exception";
    } catch (const base::InvalidOperationException& e) {
#if defined(__cpp_lib_source_location)
      // The namespace is left out of the text, and the line is that of the check inside Run, not
      // of this call.
      EXPECT_EQ(e.Message(), "Method must be called on Main Thread\r\nUserThread.Run(), line " +
                                 std::to_string(game::models::UserThread::kCheckLine));
#else  // only the bare function name is known
      EXPECT_EQ(e.Message(), "Method must be called on Main Thread\r\n<stack trace failed>");
#endif
    }
  });
}

TEST_F(MainThreadTest, UninitialiseRunsWhatIsQueuedOnceMoreThenForgetsTheSources) {
  StartApp();
  mainThreadEvents->Enqueue("pending", Note("pending"));
  app.Uninitialize();
  WaitUntil(app, AppUpdateState::Uninitialized);
  EXPECT_EQ(journal.Take(), Strings{"pending"});

  // A late action is dropped at once, with what it holds: nothing would ever run it.
  auto held = std::make_shared<int>(7);
  std::weak_ptr<int> watched = held;
  // The action takes over the only owning pointer, so `watched` expires exactly when the action is
  // destroyed. Its expiry right after this call shows that the action was dropped and not kept in
  // a queue.
  mainThreadEvents->Enqueue("late", [this, held = std::move(held)] { journal.Add("late"); });
  EXPECT_TRUE(watched.expired());
  EXPECT_TRUE(
      logs.Find(logging::LoggingLevel::Warn, "late: queued after the main thread's last dispatch"));
  // A further dispatch finds nothing to run.
  mainThread->Dispatch();
  EXPECT_EQ(journal.Take(), Strings{});
}

TEST_F(MainThreadTest, WhatTheLastDispatchQueuesIsDroppedToo) {
  StartApp();
  auto held = std::make_shared<int>(7);
  std::weak_ptr<int> watched = held;
  mainThreadEvents->Enqueue("pending", [this, held = std::move(held)] {
    journal.Add("pending");
    // Runs during the last dispatch, when no later frame will come, so the follow-up is dropped
    // with a warning.
    mainThreadEvents->Enqueue("follow-up", Note("follow-up"));
  });
  app.Uninitialize();
  WaitUntil(app, AppUpdateState::Uninitialized);
  EXPECT_EQ(journal.Take(), Strings{"pending"});
  // The action that did run is released as well, together with what it held.
  EXPECT_TRUE(watched.expired());
  EXPECT_TRUE(logs.Find(logging::LoggingLevel::Warn,
                        "follow-up: queued after the main thread's last dispatch"));
}

TEST_F(MainThreadTest, EmptyActionsAreArgumentErrors) {
  StartApp();
  auto paramName = [](auto call) {
    return Thrown<base::ArgumentNullException>(call, &base::ArgumentNullException::ParamName);
  };
  EXPECT_EQ(paramName([&] { mainThreadEvents->DispatchOrEnqueue("t", nullptr); }), "action");
  EXPECT_EQ(paramName([&] { mainThreadEvents->Enqueue("t", nullptr); }), "a");
  // An empty function is refused even when arguments come with it, at the time of the call and not
  // when the frame runs.
  EXPECT_EQ(paramName([&] { mainThreadEvents->Enqueue("t", std::function<void(int)>(), 1); }), "a");
}

// Without the application: the main thread is unknown until MainThread initialises, once.
TEST(MainThreadLifecycleTest, BeforeInitialisationAndOnASecondOne) {
  auto mainThread = std::make_shared<MainThread>();
  auto events = std::make_shared<MainThreadEvents>(mainThread);
  auto message = [](auto call) {
    return Thrown<base::InvalidOperationException>(call, &base::InvalidOperationException::Message);
  };
  EXPECT_EQ(message([&] { mainThread->IsCurrent(); }), "MainThread is not set");
  // DispatchOrEnqueue has to know whether it is on the main thread, so it fails with the same
  // error as IsCurrent instead of queuing the action.
  EXPECT_EQ(message([&] { events->DispatchOrEnqueue("t", [] {}); }), "MainThread is not set");
  EXPECT_EQ(message([&] { CheckCurrent(*mainThread); }), "MainThread is not set");

  // The thread that makes this call becomes the main thread.
  mainThread->Initialize();
  EXPECT_TRUE(mainThread->IsCurrent());
  // A second call fails even from the thread that is already set.
  EXPECT_EQ(message([&] { mainThread->Initialize(); }), "MainThreadId is already set");
  mainThread->Uninitialize();
}

TEST(DescribeCallerTest, ClassAndMethodOfTheCompilersFunctionNames) {
  struct Case {
    const char* functionName;
    const char* expected;
  };
  // The names are written in the styles of several compilers. The return type, namespaces and
  // parameters are dropped, template arguments of the class stay, and a lambda counts as the
  // method around it. For example, the `Cache<int>` entry has a return type with its own colons,
  // commas and spaces, and must still give "Cache<int>.Get()". A name without a class, or an empty
  // one, gives the fallback text without a line number.
  const Case cases[] = {
      {"void game::models::UserThread::Run()", "UserThread.Run(), line 12"},
      {"virtual void Fixture_Case_Test::TestBody()", "Fixture_Case_Test.TestBody(), line 12"},
      {"game::Popup::Popup(int, const std::string&)", "Popup.Popup(), line 12"},
      {"std::map<int, std::pair<int, int> > ns::Cache<int>::Get(int) const",
       "Cache<int>.Get(), line 12"},
      {"game::models::UserThread::Run()::<lambda()>", "UserThread.Run(), line 12"},
      {"auto game::models::UserThread::Run()::(anonymous class)::operator()() const",
       "UserThread.Run(), line 12"},
      {"void {anonymous}::Helper::Go()", "Helper.Go(), line 12"},
      {"void (anonymous namespace)::Helper::Go()", "Helper.Go(), line 12"},
      {"int main()", "<stack trace failed>"},
      {"", "<stack trace failed>"},
  };
  for (const auto& c : cases) {
    // The input name is added to the message so that a failure shows which case it was.
    EXPECT_EQ(detail::DescribeCaller(c.functionName, 12), c.expected) << c.functionName;
  }
}

}  // namespace
}  // namespace core::test
