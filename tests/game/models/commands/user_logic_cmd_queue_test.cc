/*
 * Exercises the queue that lets one user command run at a time. ExecuteCommand starts an item if
 * the queue is idle and otherwise lets it wait; ExecutePendingCommand ends the running item and
 * starts the next; UndoCommands takes the running item back and cancels the waiting ones.
 * Recording items and a change handler write to one log, so the tests compare the exact order of
 * calls and notices. The fixture holds the model's guard for the whole test, as the queue's calls
 * take it.
 */
#include "game/models/commands/user_logic_cmd_queue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "logging/log_manager.h"
#include "support/fake_auto_refresh.h"
#include "support/fake_composite_model.h"
#include "support/fake_gameplay_model.h"
#include "support/log_capture.h"

namespace game {
namespace {

using test::CallLog;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// An item that records what the queue does to it.
class RecordingItem final : public IUserLogicCmdQueueable {
 public:
  // With cancellable false the item answers a cancel with false, which tells the queue to keep it
  // waiting.
  RecordingItem(CallLog& log, std::string name, bool cancellable = true)
      : _log(log), _name(std::move(name)), _cancellable(cancellable) {}

  void ExecuteImpl(GameplayGuard guard) override {
    _log.push_back(_name + ".Execute");
    // Runs after the call is logged, so an item that throws here still shows that it was started.
    if (onExecute) onExecute(guard);
  }
  void UndoImpl(GameplayGuard /*guard*/) override { _log.push_back(_name + ".Undo"); }
  bool CancelImpl() override {
    // Logs the answer as well as the call: ".Cancel" leaves the queue, ".Keep" stays in it.
    _log.push_back(_name + (_cancellable ? ".Cancel" : ".Keep"));
    return _cancellable;
  }

  std::function<void(GameplayGuard)> onExecute;

 private:
  CallLog& _log;
  std::string _name;
  bool _cancellable;
};

class UserLogicCmdQueueTest : public ::testing::Test {
 public:
  void SetUp() override {
    logging::LogManager::TryInitializeDefault();
    queue->OnChanged.Subscribe([this] {
      // Records the queue's state as a handler sees it at the moment of the notice. The expected
      // "idle" lines have no ",allowed", although auto refresh is allowed right afterwards: the
      // notice is raised first.
      log.push_back(std::string("Changed:") +
                    (queue->IsCommandRunning(guard) ? "running" : "idle") +
                    ",pending=" + std::to_string(queue->GetPendingCount(guard)) +
                    (autoRefresh->Allowed() ? ",allowed" : ""));
    });
  }

  std::shared_ptr<RecordingItem> Item(std::string name, bool cancellable = true) {
    return std::make_shared<RecordingItem>(log, std::move(name), cancellable);
  }

  // Declared first because the models service, the items and the change handler all write to it;
  // the guard in turn needs the models, and the queue needs the auto refresh.
  CallLog log;
  std::shared_ptr<test::FakeCompositeModelService> models =
      std::make_shared<test::FakeCompositeModelService>(log);
  core::Guard<IGameplayModel> guard = models->Gameplay().Edit();
  std::shared_ptr<test::FakeAutoRefresh> autoRefresh = std::make_shared<test::FakeAutoRefresh>();
  std::shared_ptr<UserLogicCmdQueue> queue = std::make_shared<UserLogicCmdQueue>(autoRefresh);
};

TEST_F(UserLogicCmdQueueTest, AnItemOnAnIdleQueueRunsAtOnceAfterTheChangeWasRaised) {
  queue->ExecuteCommand(guard, Item("A"));
  EXPECT_THAT(log, ElementsAre("Changed:running,pending=0", "A.Execute"));
  EXPECT_FALSE(autoRefresh->Allowed());
  EXPECT_TRUE(queue->IsCommandRunning(guard));

  // With nothing waiting, handing the turn on just ends A and leaves the queue idle.
  queue->ExecutePendingCommand(guard);
  EXPECT_FALSE(queue->IsCommandRunning(guard));
  EXPECT_TRUE(autoRefresh->Allowed());
  EXPECT_EQ(log.back(), "Changed:idle,pending=0");
}

TEST_F(UserLogicCmdQueueTest, WaitingItemsRunInOrderWhenTheTurnIsHandedOn) {
  queue->ExecuteCommand(guard, Item("A"));
  queue->ExecuteCommand(guard, Item("B"));
  queue->ExecuteCommand(guard, Item("C"));
  EXPECT_EQ(queue->GetPendingCount(guard), 2);
  log.clear();

  // B has already left the waiting items when the notice is raised, so pending is 1 (only C) and
  // not 2.
  queue->ExecutePendingCommand(guard);  // A succeeded
  EXPECT_THAT(log, ElementsAre("Changed:running,pending=1", "B.Execute"));
  queue->ExecutePendingCommand(guard);
  queue->ExecutePendingCommand(guard);
  EXPECT_THAT(log, ElementsAre("Changed:running,pending=1", "B.Execute",
                               "Changed:running,pending=0", "C.Execute", "Changed:idle,pending=0"));
}

TEST_F(UserLogicCmdQueueTest, UndoTakesTheRunningItemBackAndCancelsTheWaitingOnes) {
  queue->ExecuteCommand(guard, Item("A"));
  queue->ExecuteCommand(guard, Item("B"));
  queue->ExecuteCommand(guard, Item("C"));
  log.clear();

  queue->UndoCommands(guard);
  // The running item is undone first, then the waiting ones are cancelled in the order they came,
  // and one notice covers the whole change.
  EXPECT_THAT(log, ElementsAre("A.Undo", "B.Cancel", "C.Cancel", "Changed:idle,pending=0"));
  EXPECT_TRUE(autoRefresh->Allowed());
}

TEST_F(UserLogicCmdQueueTest, AnItemThatIsNotCancellableKeepsItsPlaceAndRunsNext) {
  queue->ExecuteCommand(guard, Item("A"));
  queue->ExecuteCommand(guard, Item("B", false));
  queue->ExecuteCommand(guard, Item("C"));
  queue->ExecuteCommand(guard, Item("D", false));
  log.clear();

  queue->UndoCommands(guard);
  // Every waiting item is asked before any is started. B and D stay in their order, so B runs and
  // D is the one pending.
  EXPECT_THAT(log, ElementsAre("A.Undo", "B.Keep", "C.Cancel", "D.Keep",
                               "Changed:running,pending=1", "B.Execute"));
  EXPECT_FALSE(autoRefresh->Allowed());
}

TEST_F(UserLogicCmdQueueTest, CancelForgetsTheRunningItemWithoutUndoOrNotice) {
  queue->ExecuteCommand(guard, Item("A"));
  queue->ExecuteCommand(guard, Item("B"));
  queue->ExecuteCommand(guard, Item("C", false));
  log.clear();

  // A leaves no line in the log: it is dropped without Undo, and no change is raised. C refuses to
  // be cancelled and goes on waiting, but is not started yet.
  queue->CancelCommands(guard);
  EXPECT_THAT(log, ElementsAre("B.Cancel", "C.Keep"));
  EXPECT_FALSE(queue->IsCommandRunning(guard));
  EXPECT_EQ(queue->GetPendingCount(guard), 1);
  EXPECT_FALSE(autoRefresh->Allowed());  // until the failing command's undo hands the turn on

  log.clear();
  // No item is running now, so nothing is undone; C is asked once more, stays, and is started by
  // this call.
  queue->UndoCommands(guard);
  EXPECT_THAT(log, ElementsAre("C.Keep", "Changed:running,pending=0", "C.Execute"));
}

TEST_F(UserLogicCmdQueueTest, AnItemStartedByACancelledHandlerKeepsRunning) {
  queue->ExecuteCommand(guard, Item("A"));
  queue->ExecuteCommand(guard, Item("B"));
  queue->ExecuteCommand(guard, Item("C"));
  // R's cancellation executes E while no item runs: E starts at once and stays the running item.
  class Requeueing final : public IUserLogicCmdQueueable {
   public:
    Requeueing(UserLogicCmdQueueTest& t) : _t(t) {}
    void ExecuteImpl(GameplayGuard) override {}
    void UndoImpl(GameplayGuard) override {}
    bool CancelImpl() override {
      _t.log.push_back("R.Cancel");
      // Calls back into the queue while it is still going through its waiting items.
      _t.queue->ExecuteCommand(_t.guard, _t.Item("E", false));
      return true;
    }

   private:
    UserLogicCmdQueueTest& _t;
  };
  queue->ExecuteCommand(guard, std::make_shared<Requeueing>(*this));
  log.clear();

  queue->UndoCommands(guard);
  // The notice says pending=1 because R is still counted while its own CancelImpl runs; once that
  // returns true, the count drops to 0. No idle notice follows, as E holds the turn.
  EXPECT_THAT(log, ElementsAre("A.Undo", "B.Cancel", "C.Cancel", "R.Cancel",
                               "Changed:running,pending=1", "E.Execute"));
  EXPECT_TRUE(queue->IsCommandRunning(guard));
  EXPECT_EQ(queue->GetPendingCount(guard), 0);
  EXPECT_FALSE(autoRefresh->Allowed());
}

TEST_F(UserLogicCmdQueueTest, AnItemThatFailsToStartIsCancelledAndTheQueueGoesOn) {
  test_support::LogCapture capture;
  auto a = Item("A");
  a->onExecute = [](GameplayGuard) { throw std::runtime_error("no network command"); };
  // The exception does not reach the caller. The queue cancels the item instead and gives the turn
  // back, otherwise it would stay busy for good.
  queue->ExecuteCommand(guard, a);
  EXPECT_THAT(log, ElementsAre("Changed:running,pending=0", "A.Execute", "A.Cancel",
                               "Changed:idle,pending=0"));

  // Started from another item's reply handling: the failure stays with B, C runs next, and
  // nothing reaches A, whose turn it was.
  log.clear();
  auto b = Item("B");
  b->onExecute = [](GameplayGuard) { throw std::runtime_error("no network command"); };
  queue->ExecuteCommand(guard, Item("A"));
  queue->ExecuteCommand(guard, b);
  queue->ExecuteCommand(guard, Item("C"));
  log.clear();
  // The first A ends here, B fails to start and is cancelled, and C starts, all within this one
  // call. The pending=1 in the first notice is C.
  EXPECT_NO_THROW(queue->ExecutePendingCommand(guard));
  EXPECT_THAT(log, ElementsAre("Changed:running,pending=1", "B.Execute", "B.Cancel",
                               "Changed:running,pending=0", "C.Execute"));
  EXPECT_TRUE(capture.Contains(logging::LoggingLevel::Error, "User command failed to start: "));
}

TEST_F(UserLogicCmdQueueTest, AnItemThatHandedTheTurnOnBeforeFailingIsNotTakenOutAgain) {
  auto a = Item("A");
  a->onExecute = [this](GameplayGuard g) {
    // Starts B while A's ExecuteImpl is still on the stack, so B is the running item by the time A
    // throws.
    queue->ExecutePendingCommand(g);  // as a preliminary action does
    throw std::runtime_error("late failure");
  };
  // Only occupies the queue, so that A is started by a hand-over and has B waiting behind it.
  queue->ExecuteCommand(guard, Item("X"));
  queue->ExecuteCommand(guard, a);
  queue->ExecuteCommand(guard, Item("B"));
  log.clear();

  queue->ExecutePendingCommand(guard);
  // There is no "A.Cancel": A no longer had the turn when it failed. Cleaning up after it as after
  // a failed start would throw out B, which is running.
  EXPECT_THAT(log, ElementsAre("Changed:running,pending=1", "A.Execute",
                               "Changed:running,pending=0", "B.Execute"));
  EXPECT_TRUE(queue->IsCommandRunning(guard));
}

TEST_F(UserLogicCmdQueueTest, AFailingChangeHandlerIsLoggedAndTheQueueGoesOn) {
  test_support::LogCapture capture;
  // Throws on each notice, and a notice comes before the item is started, so an escaping exception
  // would keep A and B from running.
  queue->OnChanged.Subscribe([] { throw std::runtime_error("handler failed"); });
  queue->ExecuteCommand(guard, Item("A"));
  queue->ExecuteCommand(guard, Item("B"));
  EXPECT_NO_THROW(queue->ExecutePendingCommand(guard));
  EXPECT_EQ(log.back(), "B.Execute");
  EXPECT_TRUE(capture.Contains(logging::LoggingLevel::Error, "OnChanged handler failed: "));
}

TEST_F(UserLogicCmdQueueTest, UninitialisingDropsEverythingWithoutNotices) {
  queue->ExecuteCommand(guard, Item("A"));
  queue->ExecuteCommand(guard, Item("B"));
  log.clear();
  // Given back before the queue is shut down. The fixture's change handler reads the queue through
  // this guard, so it must not be called from here on, which the empty log confirms.
  guard.Dispose();
  queue->Initialize();
  queue->Uninitialize();
  EXPECT_THAT(log, IsEmpty());
  // A fresh guard is needed to ask for the state, as the fixture's own is disposed.
  auto again = models->Gameplay().Edit();
  EXPECT_FALSE(queue->IsCommandRunning(again));
  EXPECT_EQ(queue->GetPendingCount(again), 0);
  // Dropping the items does not allow auto refresh again, unlike a turn that ends normally.
  EXPECT_FALSE(autoRefresh->Allowed());
}

}  // namespace
}  // namespace game
