/*
 * Checks guards end to end: who may open one, what nesting does, what is logged, and that every
 * way out frees the model. A guard belongs to the thread that opened it, so the tests probe the
 * lock from a second thread and read warnings and errors from a log capture. Spans are measured on
 * a frozen clock that tests advance by hand, while lock timeouts run on real time. Settings are
 * static and are put back after each test.
 */
#include "core/models/guards/guard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

#include "base/clock.h"
#include "base/exceptions.h"
#include "base/thread_id.h"
#include "core/models/guards/guard_config.h"
#include "core/models/guards/guard_service.h"
#include "logging/engine_logger.h"
#include "logging/log_manager.h"
#include "support/log_capture.h"
#include "support/test_model.h"

namespace core::test {
namespace {

using logging::LoggingLevel;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

using Open = Guard<TestModel> (IGuardService<TestModel>::*)();

// Pairs a way of opening with its name for failure messages and with the guard name that the
// service writes in its log, which is the same for all three variants of a kind.
struct NamedOpen {
  const char* name;
  Open open;
  const char* className;
};

constexpr NamedOpen kRead{"Read", &IGuardService<TestModel>::Read, "ReadGuard"};
constexpr NamedOpen kTryRead{"TryRead", &IGuardService<TestModel>::TryRead, "ReadGuard"};
constexpr NamedOpen kReadOrUseCurrent{"ReadOrUseCurrent",
                                      &IGuardService<TestModel>::ReadOrUseCurrent, "ReadGuard"};
constexpr NamedOpen kEdit{"Edit", &IGuardService<TestModel>::Edit, "EditGuard"};
constexpr NamedOpen kTryEdit{"TryEdit", &IGuardService<TestModel>::TryEdit, "EditGuard"};
constexpr NamedOpen kEditOrUseCurrent{"EditOrUseCurrent",
                                      &IGuardService<TestModel>::EditOrUseCurrent, "EditGuard"};
constexpr NamedOpen kAllOpens[] = {kRead, kTryRead, kReadOrUseCurrent,
                                   kEdit, kTryEdit, kEditOrUseCurrent};

// Runs `f` on a thread of its own and returns its result.
template <class F>
auto OnOtherThread(F f) {
  // Made before the thread starts, so F must return a type that can be default-constructed and
  // assigned. The join ends before the result is read.
  decltype(f()) result{};
  std::thread([&] { result = f(); }).join();
  return result;
}

// Holds a guard of `service` on a thread of its own from construction until Release().
class OtherThreadGuard {
 public:
  // Returns only once the thread has made its open call, so a test can rely on the hold from the
  // next line on. The open must be one that succeeds: a failed try would signal just the same.
  OtherThreadGuard(IGuardService<TestModel>& service, Open open)
      : _thread([this, &service, open] {
          Guard<TestModel> guard = (service.*open)();
          // Written before the semaphore is released, so ThreadId() is valid as soon as the
          // constructor returns.
          _threadId = base::CurrentThreadId();
          _acquired.release();
          // Keeps the guard in scope until Release(), so that it is also disposed on the thread
          // that opened it.
          _release.acquire();
        }) {
    _acquired.acquire();
  }
  ~OtherThreadGuard() { Release(); }

  void Release() {
    // Lets the destructor follow an explicit Release(): after the first join the thread is no
    // longer joinable and the second call does nothing.
    if (!_thread.joinable()) return;
    _release.release();
    _thread.join();
  }
  int ThreadId() const { return _threadId; }

 private:
  std::binary_semaphore _acquired{0};
  std::binary_semaphore _release{0};
  int _threadId = 0;
  // Declared last because the thread starts during construction and at once uses the semaphores
  // and the id above.
  std::thread _thread;
};

class GuardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    logging::LogManager::TryInitializeDefault();
    service->Initialize();
    model = service->Model();
  }

  void TearDown() override {
    GuardConfig::LongWaitingLockMs = 300;
    GuardConfig::LockTimeoutMs = 10000;
    GuardConfig::DisableValidation = false;
  }

  // Probes from a new thread because a try on the calling thread would nest in its own guard and
  // succeed. The probe's guard is a temporary, gone before the answer comes back, so it leaves no
  // hold behind.
  bool HeldElsewhere() {
    return !OnOtherThread([this] { return guards.TryRead().Acquired(); });
  }

  std::vector<std::string> Messages(LoggingLevel level) const {
    std::vector<std::string> messages;
    for (const auto& log : capture.Logs()) {
      if (log.Level == level) messages.push_back(log.Message);
    }
    return messages;
  }

  // Guards time their spans on the process clock; frozen, a loaded machine never makes a span
  // "too slow". Only the monitor's lock wait runs on real time.
  base::ScopedClockOverride clock;
  std::shared_ptr<TestModelService> service = std::make_shared<TestModelService>();
  IGuardService<TestModel>& guards = *service;
  std::shared_ptr<TestModel> model;
  test_support::LogCapture capture;
};

TEST_F(GuardTest, GuardsHoldTheModelUntilReleased) {
  for (const NamedOpen& open : kAllOpens) {
    {
      Guard<TestModel> guard = (guards.*open.open)();
      ASSERT_TRUE(guard.Acquired()) << open.name;
      EXPECT_EQ(guard.Model(), model.get());
      EXPECT_TRUE(HeldElsewhere()) << open.name;
      guard.Dispose();
      EXPECT_FALSE(guard.Acquired());
      EXPECT_EQ(guard.Model(), nullptr);
      EXPECT_FALSE(HeldElsewhere()) << open.name;
      guard.Dispose();  // a second disposal does nothing
    }
    // The destructor has now run on a guard disposed twice already, and must not have upset the
    // lock either.
    EXPECT_FALSE(HeldElsewhere()) << open.name;
  }
  EXPECT_TRUE(capture.Logs().empty());
}

TEST_F(GuardTest, TryGuardsComeBackUnacquiredWhileAnotherThreadHoldsAnyGuard) {
  // A read guard shuts out other threads' readers too, so both tries must fail under either kind
  // of hold.
  for (const NamedOpen& held : {kRead, kEdit}) {
    OtherThreadGuard other(guards, held.open);
    for (const NamedOpen& open : {kTryRead, kTryEdit}) {
      Guard<TestModel> guard = (guards.*open.open)();
      EXPECT_FALSE(guard.Acquired()) << open.name << " while " << held.name;
      EXPECT_EQ(guard.Model(), nullptr);
      guard.Dispose();
    }
    other.Release();
    EXPECT_TRUE(guards.TryRead().Acquired()) << "nothing of the failed tries stays behind";
  }
}

TEST_F(GuardTest, NestedGuardsShareTheOuterHoldAndWarnUnlessUsingCurrent) {
  for (const NamedOpen& outer : {kRead, kEdit}) {
    for (const NamedOpen& inner : kAllOpens) {
      capture.Clear();
      Guard<TestModel> outerGuard = (guards.*outer.open)();
      {
        Guard<TestModel> innerGuard = (guards.*inner.open)();
        EXPECT_TRUE(innerGuard.Acquired()) << inner.name << " inside " << outer.name;
      }
      // The inner guard is gone by now, and its disposal must not have ended the outer guard's
      // hold.
      EXPECT_TRUE(HeldElsewhere()) << inner.name << " inside " << outer.name;
      const bool usesCurrent =
          inner.open == kReadOrUseCurrent.open || inner.open == kEditOrUseCurrent.open;
      std::vector<std::string> expected;
      if (!usesCurrent) {
        // For example, Edit inside Read expects "EditGuard opened inside ReadGuard". The two
        // variants that use the current guard expect no warning.
        expected.push_back(std::string(inner.className) + " opened inside " + outer.className);
      }
      EXPECT_EQ(Messages(LoggingLevel::Warn), expected) << inner.name << " inside " << outer.name;
      outerGuard.Dispose();
      EXPECT_FALSE(HeldElsewhere());
    }
  }
}

TEST_F(GuardTest, ConvertingMoveKeepsTheOneHold) {
  Guard<TestModel> guard = guards.Edit();
  Guard<ITestModelReadonly> general = std::move(guard);
  EXPECT_FALSE(guard.Acquired());  // NOLINT(bugprone-use-after-move): the moved-from state
  ASSERT_TRUE(general.Acquired());
  EXPECT_EQ(general.Model(), static_cast<ITestModelReadonly*>(model.get()));
  // Lends the guard without a hold of its own: it is still in scope below, yet disposing the
  // general guard frees the model.
  GuardRef<IModel> lent = general;
  EXPECT_TRUE(lent.Acquired());
  EXPECT_TRUE(HeldElsewhere());

  general.Dispose();
  EXPECT_FALSE(HeldElsewhere());
}

TEST_F(GuardTest, CurrentEditIsTheThreadsFirstEditGuard) {
  EXPECT_FALSE(service->CurrentEdit().Acquired());
  Guard<TestModel> read = guards.Read();
  EXPECT_FALSE(service->CurrentEdit().Acquired());
  {
    // Nested in a read guard, but still the first edit guard of this thread, so it becomes the
    // current edit. Other threads do not see it.
    Guard<TestModel> edit = guards.EditOrUseCurrent();
    EXPECT_EQ(service->CurrentEdit().Model(), model.get());
    EXPECT_FALSE(OnOtherThread([this] { return service->CurrentEdit().Acquired(); }));
    Guard<TestModel> nestedEdit = guards.EditOrUseCurrent();
    // Disposing the nested edit must not clear the current edit, which belongs to the outer one.
    nestedEdit.Dispose();
    EXPECT_TRUE(service->CurrentEdit().Acquired()) << "still the first edit guard's";
  }
  EXPECT_FALSE(service->CurrentEdit().Acquired());
}

TEST_F(GuardTest, NoModelIsAnInvalidOperation) {
  auto uninitialized = std::make_shared<TestModelService>();
  IGuardService<ITestModel>& view = *uninitialized;
  try {
    // A missing model throws even from a try: an unacquired guard stands only for a model held by
    // another thread.
    view.TryEdit();
    FAIL() << "opened without a model";
  } catch (const base::InvalidOperationException& e) {
    EXPECT_STREQ(e.what(), "Model is not initialized");
  }
}

TEST_F(GuardTest, BlockingGuardTimesOutLeavingTheThreadAsItWas) {
  GuardConfig::LockTimeoutMs = 20;  // real time: the monitor's wait is not on the test clock
  // The exception is the same in both passes. Validation only adds the error entry naming the
  // thread that holds the lock and the one that wanted it.
  for (bool validation : {true, false}) {
    GuardConfig::DisableValidation = !validation;
    capture.Clear();
    OtherThreadGuard other(guards, kEdit.open);
    try {
      guards.Read();
      FAIL() << "opened while another thread held the model";
    } catch (const base::InvalidOperationException& e) {
      EXPECT_STREQ(e.what(), "Model lock timeout");
    }
    std::vector<std::string> errors = Messages(LoggingLevel::Error);
    if (validation) {
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_THAT(errors[0], StartsWith("Possible deadlock on model guard opening\n\nlocked by "
                                        "thread " +
                                        std::to_string(other.ThreadId()) + "\n"));
      EXPECT_THAT(errors[0], HasSubstr("\n\nattempt to lock by thread " +
                                       std::to_string(base::CurrentThreadId()) + "\n"));
    } else {
      EXPECT_TRUE(errors.empty());
    }
    other.Release();
    Guard<TestModel> guard = guards.Edit();
    EXPECT_TRUE(guard.Acquired());
    // Opened inside the edit guard above, which logs the one warning expected after the loop. The
    // capture is cleared at the start of each pass, so only the second pass's warning is left
    // there.
    EXPECT_TRUE(guards.TryRead().Acquired());
  }
  EXPECT_THAT(Messages(LoggingLevel::Warn),
              ::testing::ElementsAre("ReadGuard opened inside EditGuard"))
      << "only the deliberate nesting warns: the timed-out open left no current guard";
}

// Validation on: the model's hash before and after each guard's span.
TEST_F(GuardTest, ChangeInsideAReadSpanIsLoggedAtDisposal) {
  {
    Guard<TestModel> read = guards.Read();
    // Writes through a read guard, which the types allow. Only the comparison of hashes at
    // disposal brings it to light.
    read.Model()->SetValue(1);
  }
  EXPECT_EQ(Messages(LoggingLevel::Error),
            std::vector<std::string>{"Model was edited inside ReadGuard"});
  EXPECT_THAT(capture.Logs().at(0).Entry, HasSubstr("[Guard<TestModel>]"));
}

TEST_F(GuardTest, EditInsideAReadSpanIsAccepted) {
  Guard<TestModel> read = guards.Read();
  {
    Guard<TestModel> edit = guards.EditOrUseCurrent();
    // A change made under a nested edit guard is legitimate, so the outer read must accept the new
    // state. Otherwise the nested read below or the final disposal would log an error.
    edit.Model()->SetValue(1);
  }
  Guard<TestModel> after = guards.ReadOrUseCurrent();
  after.Dispose();
  read.Dispose();
  EXPECT_TRUE(capture.Logs().empty());
}

TEST_F(GuardTest, NestedOpenAfterAChangedReadSpanIsLoggedAtOnce) {
  Guard<TestModel> read = guards.Read();
  read.Model()->SetValue(1);
  {
    Guard<TestModel> nested = guards.ReadOrUseCurrent();
    // The message ending in "!" comes from opening a nested guard, the one without it from
    // disposal.
    EXPECT_EQ(Messages(LoggingLevel::Error),
              std::vector<std::string>{"Model was edited inside ReadGuard!"});
  }
  read.Dispose();
  // The check at the nested opening does not accept the changed state as the new starting point,
  // so disposal reports the same change again.
  EXPECT_EQ(Messages(LoggingLevel::Error),
            (std::vector<std::string>{"Model was edited inside ReadGuard!",
                                      "Model was edited inside ReadGuard"}));
}

TEST_F(GuardTest, ValidationOffChecksNothing) {
  GuardConfig::DisableValidation = true;
  Guard<TestModel> read = guards.Read();
  read.Model()->SetValue(1);
  // Opening and disposing a nested guard are both points where validation would have compared
  // hashes.
  guards.ReadOrUseCurrent().Dispose();
  read.Dispose();
  EXPECT_TRUE(capture.Logs().empty());
}

TEST_F(GuardTest, FailingHashOpensNothing) {
  model->throwOnHash = true;
  EXPECT_THROW(guards.Edit(), std::runtime_error);
  // Must come before the next opens, which take the hash again.
  model->throwOnHash = false;
  EXPECT_FALSE(HeldElsewhere());
  EXPECT_TRUE(guards.Read().Acquired());
  // Had the failed open stayed on as the thread's current guard, the Read above would have logged
  // a nesting warning.
  EXPECT_TRUE(capture.Logs().empty()) << "no nesting left behind";
}

class GuardTimingTest : public GuardTest {
 protected:
  void SetUp() override {
    GuardTest::SetUp();
    // Without validation the warning is a single line with no call stack, so it can be compared
    // whole. The base TearDown turns validation on again.
    GuardConfig::DisableValidation = true;
  }
};

TEST_F(GuardTimingTest, OutermostGuardWarnsWhenHoldingExceedsTheLimit) {
  struct Case {
    NamedOpen open;
    int heldMs;
    std::vector<std::string> expected;
  };
  // The limit is 300 ms and must be exceeded: 301 warns, 300 does not. Waiting is 0 because the
  // clock stands still while an uncontended guard opens.
  const Case cases[] = {
      {kEdit, 301, {"Model Editing (too slow): 301 ms + waiting 0 ms"}},
      {kRead, 301, {"Model Reading (too slow): 301 ms + waiting 0 ms"}},
      {kTryRead, 300, {}},
      {kEditOrUseCurrent, 0, {}},
  };
  for (const Case& c : cases) {
    capture.Clear();
    Guard<TestModel> guard = (guards.*c.open.open)();
    clock.Advance(std::chrono::milliseconds(c.heldMs));
    guard.Dispose();
    EXPECT_EQ(Messages(LoggingLevel::Warn), c.expected) << c.open.name << " " << c.heldMs;
  }
}

TEST_F(GuardTimingTest, NestedGuardsAreNotTimed) {
  Guard<TestModel> outer = guards.Read();
  {
    Guard<TestModel> inner = guards.EditOrUseCurrent();
    // Both guards are open during these 400 ms, but only the outer one reports them.
    clock.Advance(std::chrono::milliseconds(400));
  }
  EXPECT_TRUE(capture.Logs().empty());
  outer.Dispose();
  EXPECT_EQ(Messages(LoggingLevel::Warn),
            std::vector<std::string>{"Model Reading (too slow): 400 ms + waiting 0 ms"});
}

TEST_F(GuardTimingTest, WithValidationTheWarningShowsTheHoldersCallStack) {
  // Undoes the fixture's setting, since the call stack is added only with validation on.
  GuardConfig::DisableValidation = false;
  Guard<TestModel> guard = guards.Read();
  clock.Advance(std::chrono::milliseconds(350));
  guard.Dispose();
  auto warnings = Messages(LoggingLevel::Warn);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], StartsWith("Model Reading (too slow): 350 ms + waiting 0 ms\n   at "));
  EXPECT_THAT(warnings[0], EndsWith("\n"));
}

TEST_F(GuardTimingTest, WaitingCountsTowardsTheLimit) {
  struct Case {
    int waitedMs;
    int heldMs;
    std::vector<std::string> expected;
  };
  // Waiting and holding are added before the comparison: 200 + 150 = 350 warns although each part
  // is below 300, while 100 + 200 = 300 does not.
  const Case cases[] = {
      {200, 150, {"Model Reading (too slow): 150 ms + waiting 200 ms"}},
      {100, 200, {}},  // 300 in all: not above the limit
  };
  for (const Case& c : cases) {
    capture.Clear();
    Guard<TestModel> holder = guards.Edit();
    std::thread waiter([&] {
      Guard<TestModel> guard = guards.Read();
      // Runs only once Read has returned, so this time counts as holding, not as waiting.
      clock.Advance(std::chrono::milliseconds(c.heldMs));
    });
    while (service->Waiters() == 0) std::this_thread::yield();  // its waiting time is running
    // The waiter is blocked on the lock here, so this advance becomes its waiting time.
    clock.Advance(std::chrono::milliseconds(c.waitedMs));
    holder.Dispose();  // held no longer than the limit itself
    waiter.join();
    EXPECT_EQ(Messages(LoggingLevel::Warn), c.expected) << c.waitedMs << " + " << c.heldMs;
  }
}

TEST_F(GuardTimingTest, ReleaseUnlocksEvenWhenLoggingFails) {
  const base::HandlerId failing = logging::EngineLogger::LogAdded.Subscribe(
      [](const std::string&, LoggingLevel, const std::exception_ptr&) {
        throw std::runtime_error("log sink failed");
      });
  Guard<TestModel> guard = guards.Edit();
  // Takes the guard past the limit, so that its disposal has a warning to log and runs into the
  // throwing handler.
  clock.Advance(std::chrono::milliseconds(1000));
  guard.Dispose();
  // The event is static, so the handler has to go before anything else logs, in this test or a
  // later one.
  logging::EngineLogger::LogAdded.Unsubscribe(failing);
  EXPECT_FALSE(HeldElsewhere());
}

TEST_F(GuardTest, GuardsOfTwoModelInstancesOnOneThreadEachReleaseTheirOwn) {
  auto second = std::make_shared<TestModelService>();
  second->Initialize();
  IGuardService<TestModel>& secondGuards = *second;
  // The fixture's HeldElsewhere() probes only the first service, hence a version that takes the
  // service.
  auto heldElsewhere = [](IGuardService<TestModel>& service) {
    return !OnOtherThread([&] { return service.TryRead().Acquired(); });
  };
  // Both orders are tried because the guards are independent: the one opened first may also be
  // released first, without freeing the other's model.
  for (bool firstReleasedFirst : {false, true}) {
    Guard<TestModel> first = guards.Edit();
    Guard<TestModel> other = secondGuards.Edit();
    EXPECT_TRUE(heldElsewhere(guards));
    EXPECT_TRUE(heldElsewhere(secondGuards));
    (firstReleasedFirst ? first : other).Dispose();
    (firstReleasedFirst ? other : first).Dispose();
    EXPECT_FALSE(heldElsewhere(guards)) << firstReleasedFirst;
    EXPECT_FALSE(heldElsewhere(secondGuards)) << firstReleasedFirst;
  }
  EXPECT_TRUE(capture.Logs().empty()) << "neither guard is nested in the other";
}

TEST_F(GuardTest, ThreadsSerialiseOnTheModel) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        Guard<TestModel> edit = guards.Edit();
        // Reading here and writing before + 1 below loses an update if two threads ever overlap,
        // which the final sum would show.
        const int before = edit.Model()->Value();
        {
          Guard<ITestModelReadonly> read = Guard<ITestModelReadonly>(guards.ReadOrUseCurrent());
          ASSERT_EQ(read.Model()->Value(), before);
        }
        edit.Model()->SetValue(before + 1);
        // Disposed by hand so that the try below competes with the other threads instead of
        // nesting in this guard.
        edit.Dispose();
        Guard<TestModel> attempt = guards.TryRead();
        if (attempt.Acquired()) {
          // The try may fail under contention. When it succeeds, this thread has already added at
          // least 1, so the value is above 0.
          EXPECT_GT(attempt.Model()->Value(), 0);
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // Four threads of 200 rounds each add 1, so 800 means that no increment was lost.
  EXPECT_EQ(guards.Read().Model()->Value(), kThreads * kRounds);
  EXPECT_TRUE(Messages(LoggingLevel::Error).empty());
}

}  // namespace
}  // namespace core::test
