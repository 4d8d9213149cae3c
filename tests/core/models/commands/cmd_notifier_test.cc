/*
 * Drives a CmdNotifier through the announcements of a command's run and records what its callbacks
 * see. A run goes from Inactive to Active with OnStarting, to Finishing with OnOk or OnError and
 * back to Inactive with OnFinished, while OnCancelled leaves an inactive command as it is. The
 * fixture's Record makes callbacks that append to one mutex-guarded list, which the tests compare
 * after announcing steps from the main thread or from a worker. Worker steps of a command bound to
 * the main thread show up there after PumpMainThread, so those tests join the worker first and
 * pump afterwards.
 */
#include "core/models/commands/cmd_notifier.h"

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/exceptions.h"
#include "support/log_capture.h"
#include "support/main_thread_fixture.h"
#include "support/scoped_service.h"

namespace core {
namespace {

using logging::LoggingLevel;
using test::ScopedService;
// Declared ahead so that the Notifier alias can name the command type that itself contains a
// Notifier.
struct TestCmd;
using Notifier = CmdNotifier<TestCmd>;

// The smallest command that can own a notifier. Tests create it with make_shared, because queued
// deliveries hold shared ownership of it. The notifier is built inside the constructor, so the
// creating thread and the services present at that moment matter.
struct TestCmd : ICmd, std::enable_shared_from_this<TestCmd> {
  std::string Tag() const override { return "TestCmd"; }
  // Declared before the notifier, so it is initialised before the notifier's handler could write
  // to it. It stays null until a failure is handed over, for example when an ok callback throws.
  std::exception_ptr failure;  // what the notifier handed over as the command's failure
  Notifier notifier{*this, [this](std::exception_ptr e) { failure = std::move(e); }};
};

// What the callbacks saw: the step, the state the notifier was in and the thread.
struct Delivery {
  std::string step;
  // Read inside the callback, so it shows whether the transition came before the delivery.
  CmdState state;
  std::thread::id thread;
};

class CmdNotifierTest : public test::MainThreadFixture {
 protected:
  void SetUp() override { StartApp(); }

  // A callback that records its delivery.
  Notifier::Action Record(std::string step) {
    // The closure owns its step name but points back to the fixture, which has to outlive the
    // delivery. The lock is needed because inline deliveries can run on a worker thread.
    return [this, step = std::move(step)](TestCmd& cmd) {
      std::lock_guard lock(_mutex);
      _deliveries.push_back({step, cmd.notifier.State(), std::this_thread::get_id()});
    };
  }

  // Throws if one of the five slots is still taken, so a second call on the same command also
  // proves that the slots were emptied.
  void SetAll(TestCmd& cmd) {
    cmd.notifier.SetOnCancelled(Record("cancelled"));
    cmd.notifier.SetOnStarting(Record("starting"));
    cmd.notifier.SetOnOk(Record("ok"));
    cmd.notifier.SetOnError(Record("error"));
    cmd.notifier.SetOnFinished(Record("finished"));
  }

  // Returns a copy made under the lock, so a test can compare it without blocking callbacks.
  std::vector<std::string> Steps() const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> steps;
    for (const Delivery& d : _deliveries) steps.push_back(d.step);
    return steps;
  }
  std::vector<Delivery> Deliveries() const {
    std::lock_guard lock(_mutex);
    return _deliveries;
  }

  // The messages of the error entries logged so far.
  std::vector<std::string> Errors() const {
    // Keeps the log's order and drops other levels, so an exact comparison also catches surplus
    // errors.
    std::vector<std::string> errors;
    for (const auto& log : logs.Logs()) {
      if (log.Level == LoggingLevel::Error) errors.push_back(log.Message);
    }
    return errors;
  }

  test_support::LogCapture logs;

 private:
  // Mutable because the const readers lock it too.
  mutable std::mutex _mutex;
  std::vector<Delivery> _deliveries;
};

TEST_F(CmdNotifierTest, EachSlotIsSetOnceAndNeverEmpty) {
  struct Case {
    // A pointer to the setter under test, which lets one loop body check the five slots by the
    // same rules.
    void (Notifier::*set)(Notifier::Action);
    const char* alreadySet;
  };
  const Case cases[] = {
      {&Notifier::SetOnCancelled, "OnCancelled action is already set."},
      {&Notifier::SetOnStarting, "OnStarting action is already set."},
      {&Notifier::SetOnOk, "OnOk action is already set."},
      {&Notifier::SetOnError, "OnError action is already set."},
      {&Notifier::SetOnFinished, "OnFinished action is already set."},
  };
  for (const Case& c : cases) {
    // A fresh command for each case, so the slots start empty.
    auto cmd = std::make_shared<TestCmd>();
    // The rejected empty action must not occupy the slot: the call after this block sets a real
    // one and is expected to succeed.
    try {
      (cmd->notifier.*c.set)(nullptr);
      // ADD_FAILURE marks the test as failed but does not leave it, so the remaining setters are
      // still checked.
      ADD_FAILURE() << "an empty action was accepted";
    } catch (const base::ArgumentNullException& e) {
      EXPECT_EQ(e.ParamName(), "action");
    }
    (cmd->notifier.*c.set)(Record("first"));
    try {
      (cmd->notifier.*c.set)(Record("second"));
      ADD_FAILURE() << "a second action was accepted";
    } catch (const base::InvalidOperationException& e) {
      EXPECT_STREQ(e.what(), c.alreadySet);
    }
  }
}

TEST_F(CmdNotifierTest, SecondOkCallbackIsRejectedAndTheFirstStillRuns) {
  auto cmd = std::make_shared<TestCmd>();
  cmd->notifier.SetOnOk(Record("first"));
  EXPECT_THROW(cmd->notifier.SetOnOk(Record("second")), base::InvalidOperationException);
  // No starting callback is set here. The announcement is still required, since OnOk is accepted
  // in Active alone.
  cmd->notifier.OnStarting();
  cmd->notifier.OnOk();
  EXPECT_EQ(Steps(), (std::vector<std::string>{"first"}));
}

// The state changes before the callback is called: "starting" sees Active, "ok" sees Finishing and
// "finished" already sees Inactive.
TEST_F(CmdNotifierTest, ARunDeliversInOrderWithTheNewStateAndEmptiesTheSlots) {
  auto cmd = std::make_shared<TestCmd>();
  SetAll(*cmd);
  cmd->notifier.OnStarting();
  cmd->notifier.OnOk();
  cmd->notifier.OnFinished();

  auto deliveries = Deliveries();
  // ASSERT rather than EXPECT, because the lines below index three deliveries.
  ASSERT_EQ(Steps(), (std::vector<std::string>{"starting", "ok", "finished"}));
  EXPECT_EQ(deliveries[0].state, CmdState::Active);
  EXPECT_EQ(deliveries[1].state, CmdState::Finishing);
  EXPECT_EQ(deliveries[2].state, CmdState::Inactive);
  EXPECT_EQ(cmd->notifier.State(), CmdState::Inactive);

  // A second run delivers nothing: the callbacks of the first are gone.
  cmd->notifier.OnStarting();
  // The first run ended with ok, so its error callback was never used. Ending this run with an
  // error shows that finishing drops unused callbacks as well.
  cmd->notifier.OnError();
  cmd->notifier.OnFinished();
  EXPECT_EQ(Steps().size(), 3u);
  EXPECT_TRUE(Errors().empty());
  // The emptied slots take new callbacks.
  EXPECT_NO_THROW(SetAll(*cmd));
}

// Reads the command's state when the last callback holding it is released.
struct ReadsStateWhenReleased {
  // A plain reference: a shared_ptr here would make a cycle, with the command owning the callback
  // and the callback owning the command.
  TestCmd& cmd;
  ~ReadsStateWhenReleased() { (void)cmd.notifier.State(); }
};

TEST_F(CmdNotifierTest, CallbacksEmptiedAtFinishedAreReleasedOutsideTheLock) {
  auto cmd = std::make_shared<TestCmd>();
  // The temporary that initialises the shared probe is destroyed on this line and reads the state
  // too, which is harmless as the notifier is idle.
  auto probe = std::make_shared<ReadsStateWhenReleased>(ReadsStateWhenReleased{*cmd});
  cmd->notifier.SetOnOk([probe](TestCmd&) {});
  std::weak_ptr<ReadsStateWhenReleased> alive = probe;
  // From here the callback holds the last reference, so the probe's destructor runs at the moment
  // the notifier lets the callback go.
  probe.reset();
  cmd->notifier.OnStarting();
  cmd->notifier.OnOk();
  cmd->notifier.OnFinished();  // would deadlock on the notifier's lock
  EXPECT_TRUE(alive.expired());
  EXPECT_EQ(cmd->notifier.State(), CmdState::Inactive);
}

// Cancelling replaces a run instead of ending one, so neither "starting" nor "finished" is
// delivered although both callbacks are set.
TEST_F(CmdNotifierTest, CancelledDeliversOnlyItsCallbackAndStaysInactive) {
  auto cmd = std::make_shared<TestCmd>();
  SetAll(*cmd);
  cmd->notifier.OnCancelled();
  EXPECT_EQ(Steps(), (std::vector<std::string>{"cancelled"}));
  EXPECT_EQ(Deliveries()[0].state, CmdState::Inactive);
  EXPECT_EQ(cmd->notifier.State(), CmdState::Inactive);
}

TEST_F(CmdNotifierTest, AnnouncementInTheWrongStateIsLoggedAndChangesNothing) {
  struct Case {
    // Valid announcements that bring the command into the state to test. With OnStarting and OnOk,
    // for example, it is in Finishing when OnError arrives.
    std::vector<void (Notifier::*)()> before;
    void (Notifier::*wrong)();
    CmdState state;
    const char* logged;
  };
  // The messages are compared in full, including the full stop that ends those for OnStarting and
  // OnCancelled but not the others.
  const Case cases[] = {
      {{},
       &Notifier::OnOk,
       CmdState::Inactive,
       "TestCmd: invalid command state Inactive, OnOk() expected Active"},
      {{},
       &Notifier::OnError,
       CmdState::Inactive,
       "TestCmd: invalid command state Inactive, OnError() expected Active"},
      {{},
       &Notifier::OnFinished,
       CmdState::Inactive,
       "TestCmd: invalid command state Inactive, OnFinished() expected Finishing"},
      {{&Notifier::OnStarting},
       &Notifier::OnStarting,
       CmdState::Active,
       "TestCmd: invalid command state Active, OnStarting() expected Inactive."},
      {{&Notifier::OnStarting},
       &Notifier::OnCancelled,
       CmdState::Active,
       "TestCmd: invalid command state Active, OnCancelled() expected Inactive."},
      {{&Notifier::OnStarting},
       &Notifier::OnFinished,
       CmdState::Active,
       "TestCmd: invalid command state Active, OnFinished() expected Finishing"},
      {{&Notifier::OnStarting, &Notifier::OnOk},
       &Notifier::OnError,
       CmdState::Finishing,
       "TestCmd: invalid command state Finishing, OnError() expected Active"},
  };
  for (const Case& c : cases) {
    auto cmd = std::make_shared<TestCmd>();
    SetAll(*cmd);
    for (auto step : c.before) (cmd->notifier.*step)();
    // Deliveries pile up over the cases, and the valid steps add their own, so the wrong call is
    // measured against the count just before it.
    size_t delivered = Steps().size();
    // Leaves the wrong call's entry as the sole error the check below can find.
    logs.Clear();

    (cmd->notifier.*c.wrong)();

    EXPECT_EQ(Errors(), (std::vector<std::string>{c.logged}));
    EXPECT_EQ(Steps().size(), delivered) << c.logged;
    EXPECT_EQ(cmd->notifier.State(), c.state) << c.logged;
    // The slots were not emptied.
    EXPECT_THROW(cmd->notifier.SetOnFinished(Record("again")), base::InvalidOperationException);
  }
}

// The exception must not leave OnOk, and the state must still have moved on to Finishing, or
// OnFinished would be refused and "finished" would be missing.
TEST_F(CmdNotifierTest, ThrowingCallbackIsLoggedAndTheRunGoesOn) {
  auto cmd = std::make_shared<TestCmd>();
  cmd->notifier.SetOnOk([](TestCmd&) { throw base::InvalidOperationException("ok failed"); });
  cmd->notifier.SetOnFinished(Record("finished"));
  cmd->notifier.OnStarting();
  cmd->notifier.OnOk();
  cmd->notifier.OnFinished();

  auto logged = logs.Find(LoggingLevel::Error, "notification error");
  ASSERT_TRUE(logged);
  EXPECT_EQ(logged->Message, "TestCmd: notification error - ok failed");
  // The log entry keeps the exception itself, so its type can still be recovered and not just its
  // text.
  EXPECT_NE(base::ExceptionAs<base::InvalidOperationException>(logged->Exception), nullptr);
  EXPECT_EQ(Steps(), (std::vector<std::string>{"finished"}));
}

// In the queued pass the ok callback throws during the drain, when the worker has already
// announced OnFinished. The error callback must still come before the waiting "finished".
TEST_F(CmdNotifierTest, AThrowingOkCallbackFailsTheCommandForItsCallerInlineOrQueued) {
  for (const bool queued : {false, true}) {
    SCOPED_TRACE(queued ? "queued to the main thread" : "inline");
    auto cmd = std::make_shared<TestCmd>();  // on the main thread: worker steps are queued
    cmd->notifier.SetOnOk([](TestCmd&) { throw base::InvalidOperationException("ok failed"); });
    std::string seen;
    cmd->notifier.SetOnError([&, record = Record("error")](TestCmd& c) {
      // The failure has to be stored in the command before the error callback runs, otherwise the
      // message read here would be missing.
      seen = base::ExceptionMessage(c.failure);
      record(c);
    });
    cmd->notifier.SetOnFinished(Record("finished"));
    cmd->notifier.OnStarting();
    if (queued) {
      std::thread([&] {
        cmd->notifier.OnOk();
        cmd->notifier.OnFinished();
      }).join();
      // The worker has been joined, so both steps were announced, yet nothing may run before the
      // pump.
      EXPECT_TRUE(seen.empty());
      PumpMainThread();
    } else {
      cmd->notifier.OnOk();
      cmd->notifier.OnFinished();
    }
    // The error callback ran with the failure, before finished.
    EXPECT_EQ(seen, "ok failed");
    const std::vector<std::string> steps = Steps();
    ASSERT_GE(steps.size(), 2u);
    // The recorded steps carry over from the inline pass to the queued one, so the last two
    // entries are compared. The size check above keeps end() - 2 inside the vector.
    EXPECT_EQ(std::vector<std::string>(steps.end() - 2, steps.end()),
              (std::vector<std::string>{"error", "finished"}));
    EXPECT_TRUE(logs.Contains(LoggingLevel::Error, "TestCmd: notification error - ok failed"));
  }
}

TEST_F(CmdNotifierTest, CommandCreatedOnAWorkerDeliversInlineOnTheAnnouncingThread) {
  std::shared_ptr<TestCmd> cmd;
  // The thread that constructs the command decides how it delivers, so the object is made on a
  // worker and used after the join.
  std::thread([&] { cmd = std::make_shared<TestCmd>(); }).join();
  SetAll(*cmd);

  std::thread::id reporter;
  std::thread([&] {
    reporter = std::this_thread::get_id();
    cmd->notifier.OnStarting();
    cmd->notifier.OnOk();
    cmd->notifier.OnFinished();
  }).join();

  ASSERT_EQ(Steps(), (std::vector<std::string>{"starting", "ok", "finished"}));
  // A step that had been queued in addition would now appear as a fourth delivery and fail the
  // size check.
  PumpMainThread();  // nothing was queued
  auto deliveries = Deliveries();
  ASSERT_EQ(deliveries.size(), 3u);
  for (const Delivery& d : deliveries) EXPECT_EQ(d.thread, reporter) << d.step;
}

TEST_F(CmdNotifierTest, CommandCreatedOnTheMainThreadDeliversWorkerStepsAtTheNextDrain) {
  auto cmd = std::make_shared<TestCmd>();
  SetAll(*cmd);
  cmd->notifier.OnStarting();  // on the main thread: at once
  ASSERT_EQ(Steps(), (std::vector<std::string>{"starting"}));

  // Both steps are announced before the join returns, so the unchanged count below means they are
  // waiting and not merely late.
  std::thread([&] {
    cmd->notifier.OnOk();
    cmd->notifier.OnFinished();
  }).join();
  EXPECT_EQ(Steps().size(), 1u);

  // The queued closures keep the command alive, and emptying the slots did not cancel them.
  std::weak_ptr<TestCmd> alive = cmd;
  // Drops the test's own reference, which leaves the queued closures as the command's owners until
  // the pump has run them.
  cmd.reset();
  EXPECT_FALSE(alive.expired());
  PumpMainThread();
  EXPECT_TRUE(alive.expired());

  auto deliveries = Deliveries();
  ASSERT_EQ(Steps(), (std::vector<std::string>{"starting", "ok", "finished"}));
  for (const Delivery& d : deliveries) EXPECT_EQ(d.thread, std::this_thread::get_id()) << d.step;
}

TEST_F(CmdNotifierTest, SwitchesChooseTheDeliveryThreadFromThenOn) {
  // Created on the main thread but switched to sync mode: inline on the worker.
  auto mainCreated = std::make_shared<TestCmd>();
  mainCreated->notifier.SetOnStarting(Record("sync"));
  mainCreated->notifier.SwitchToSyncMode();
  // Created on a worker but switched to the main thread: queued.
  std::shared_ptr<TestCmd> workerCreated;
  std::thread([&] { workerCreated = std::make_shared<TestCmd>(); }).join();
  workerCreated->notifier.SetOnStarting(Record("main"));
  workerCreated->notifier.SwitchToMainThread();

  std::thread::id reporter;
  // One worker announces both commands, so a difference in delivery can come from the switches
  // alone.
  std::thread([&] {
    reporter = std::this_thread::get_id();
    mainCreated->notifier.OnStarting();
    workerCreated->notifier.OnStarting();
  }).join();
  ASSERT_EQ(Steps(), (std::vector<std::string>{"sync"}));
  EXPECT_EQ(Deliveries()[0].thread, reporter);

  PumpMainThread();
  ASSERT_EQ(Steps(), (std::vector<std::string>{"sync", "main"}));
  EXPECT_EQ(Deliveries()[1].thread, std::this_thread::get_id());
}

TEST_F(CmdNotifierTest, ConstructionRequiresBothMainThreadServices) {
  {
    // The command throws while its notifier member is being built. Each service is replaced by
    // null in a block of its own, so that one missing service is enough to cause the throw.
    ScopedService<IMainThreadEvents> none(nullptr);
    EXPECT_THROW(std::make_shared<TestCmd>(), base::InvalidOperationException);
  }
  {
    ScopedService<IMainThread> none(nullptr);
    EXPECT_THROW(std::make_shared<TestCmd>(), base::InvalidOperationException);
  }
}

}  // namespace
}  // namespace core
