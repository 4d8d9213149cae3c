/*
 * Runs coroutines on a component and checks at which point of a frame they resume. The component's
 * hooks and the routines write to one journal, so the expected lists show the phases in order:
 * updates, then routines, then late updates, then end-of-frame waits. A routine's first step runs
 * inside StartRoutine, and many tests clear the journal after starting to look at the frames
 * alone. The last tests cover stopping, exceptions, changes to the list during a phase, and
 * stepping a routine by hand.
 */
#include "platform/engine/routines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "platform/engine/game_object.h"
#include "support/engine/engine_fixture.h"

namespace platform::engine {
namespace {

using ::testing::ElementsAre;

// A component whose hooks note the phase they run in, so routines can be placed among them.
class RoutineHost final : public Component {
 public:
  explicit RoutineHost(std::vector<std::string>& journal) : _journal(journal) {}

 protected:
  void OnUpdate() override { _journal.push_back("update"); }
  void OnLateUpdate() override { _journal.push_back("late"); }

 private:
  std::vector<std::string>& _journal;
};

class RoutinesTest : public test::EngineFixture {
 protected:
  RoutinesTest() {
    object = host->CreateObject("Runner");
    runner = object->AddComponent<RoutineHost>(journal);
  }

  // Notes "<name><n>" at each step, yielding nothing between.
  Routine Counting(std::string name, int steps) {
    // Two steps give r0, r1 and r.end, so the routine needs one resumption more than its last
    // number suggests. The name is taken by value because the body goes on long after the call
    // that created it has returned.
    for (int i = 0; i < steps; ++i) {
      journal.push_back(name + std::to_string(i));
      co_yield {};
    }
    journal.push_back(name + ".end");
  }

  std::vector<std::string> journal;
  std::shared_ptr<GameObject> object;
  std::shared_ptr<RoutineHost> runner;
};

TEST_F(RoutinesTest, TheFirstStepRunsInsideStartThenOneStepAFrameAfterTheUpdates) {
  const auto handle = runner->StartRoutine(Counting("r", 2));
  EXPECT_THAT(journal, ElementsAre("r0"));
  RunFrame();
  RunFrame();
  EXPECT_THAT(journal, ElementsAre("r0", "update", "r1", "late", "update", "r.end", "late"));
  EXPECT_FALSE(host->Routines().IsRunning(handle));
  // A finished routine is removed from the runner, not just marked as ended.
  EXPECT_EQ(host->Routines().Count(), 0u);
}

// Starts a routine from its update: the routine must not step a second time in that frame.
class UpdateStarter final : public Component {
 public:
  explicit UpdateStarter(std::vector<std::string>& journal) : _journal(journal) {}
  bool started = false;

 protected:
  void OnUpdate() override {
    // Sets the flag and reads its old value in one go, so only the first update starts a routine.
    if (std::exchange(started, true)) return;
    StartRoutine(Steps());
  }

 private:
  Routine Steps() {
    _journal.push_back("s0");
    co_yield {};
    _journal.push_back("s1");
  }
  std::vector<std::string>& _journal;
};

TEST_F(RoutinesTest, ARoutineStartedInAnUpdateResumesOnlyNextFrame) {
  object->AddComponent<UpdateStarter>(journal);
  RunFrame();
  // s0 comes from the start itself. Without a guard, the routine phase of the same frame would add
  // s1 before late.
  EXPECT_THAT(journal, ElementsAre("update", "s0", "late"));
  RunFrame();
  EXPECT_THAT(journal, ElementsAre("update", "s0", "late", "update", "s1", "late"));
}

TEST_F(RoutinesTest, ATimedWaitUsesScaledTimeAndNeverEndsInTheFrameItBegan) {
  // The lambda is kept in a named local because a coroutine reaches its captures through the
  // closure object, which must still exist whenever a step runs. The same holds for the other
  // capturing lambdas here.
  auto waiting = [this]() -> Routine {
    co_yield std::make_shared<WaitSeconds>(0.0f);
    journal.push_back("zero");
    co_yield std::make_shared<WaitSeconds>(0.5f);
    journal.push_back("scaled");
    co_yield std::make_shared<WaitSecondsRealtime>(0.5f);
    journal.push_back("real");
  };
  runner->StartRoutine(waiting());
  journal.clear();
  RunFrame(0.25f);  // the zero wait began before this frame: over now
  EXPECT_THAT(journal, ElementsAre("update", "zero", "late"));
  journal.clear();
  // From here a frame of 0.25 s adds only 0.125 s to the scaled wait, so 0.5 s takes four frames.
  host->SetTimeScale(0.5f);
  RunFrames(3, 0.25f);  // 0.375 s of scaled time
  EXPECT_THAT(journal, ::testing::Not(::testing::Contains("scaled")));
  RunFrame(0.25f);  // 0.5 s
  EXPECT_THAT(journal, ::testing::Contains("scaled"));
  journal.clear();
  RunFrame(0.25f);
  RunFrame(0.25f);  // 0.5 s unscaled, whatever the scale
  EXPECT_THAT(journal, ElementsAre("update", "late", "update", "real", "late"));
}

TEST_F(RoutinesTest, AZeroWaitYieldedInAFrameResumesInTheNextOne) {
  auto waiting = [this]() -> Routine {
    // This plain yield moves the zero wait into a frame's routine phase. In the first frame the
    // routine resumes and begins the wait, and in the second the wait is over. In the test before,
    // the wait began inside StartRoutine and so ended one frame earlier.
    co_yield {};
    co_yield std::make_shared<WaitSeconds>(0.0f);
    journal.push_back("zero");
  };
  runner->StartRoutine(waiting());
  RunFrame();
  EXPECT_THAT(journal, ElementsAre("update", "late"));
  RunFrame();
  EXPECT_THAT(journal, ElementsAre("update", "late", "update", "zero", "late"));
}

TEST_F(RoutinesTest, EndOfFrameWaitsRunAfterTheLateUpdatesAndNestedRoutinesAreAwaited) {
  auto outer = [this]() -> Routine {
    co_yield std::make_shared<WaitForEndOfFrame>();
    journal.push_back("end-of-frame");
    // Yielding a routine starts it at once: inner0 appears in the same end-of-frame phase, and the
    // outer routine goes on only after the inner one has ended.
    co_yield Counting("inner", 1);
    journal.push_back("after-inner");
  };
  runner->StartRoutine(outer());
  RunFrame();
  EXPECT_THAT(journal, ElementsAre("update", "late", "end-of-frame", "inner0"));
  journal.clear();
  RunFrame();  // the inner routine ends in this frame's routine phase; the outer waits a frame
  RunFrame();
  EXPECT_THAT(journal, ElementsAre("update", "inner.end", "late", "update", "after-inner", "late"));
}

// The end-of-frame phase runs while any routine waits for it: one stopped while waiting leaves
// the other's wait, and a wait yielded again after a plain frame is seen again.
TEST_F(RoutinesTest, EndOfFrameWaitsAreKeptThroughStopsAndRepeatedWaits) {
  auto waiting = [this](std::string name) -> Routine {
    co_yield std::make_shared<WaitForEndOfFrame>();
    journal.push_back(name + ".eof");
    co_yield {};
    journal.push_back(name + ".next");
    co_yield std::make_shared<WaitForEndOfFrame>();
    journal.push_back(name + ".eof2");
  };
  runner->StartRoutine(waiting("a"));
  const RoutineHandle b = runner->StartRoutine(waiting("b"));
  // b is already waiting when it is stopped, so none of its entries may appear, while a's wait
  // must still be served.
  runner->StopRoutine(b);
  RunFrame();
  EXPECT_THAT(journal, ElementsAre("update", "late", "a.eof"));
  journal.clear();
  RunFrames(2);
  // In the first frame a.next runs with the routines and then waits for the end of that same
  // frame, which gives a.eof2 after late. The second frame has only the hooks left.
  EXPECT_THAT(journal, ElementsAre("update", "a.next", "late", "a.eof2", "update", "late"));
  EXPECT_EQ(host->Routines().Count(), 0u);
}

TEST_F(RoutinesTest, RoutinesStopWhenTheObjectDeactivatesNotWhenTheComponentIsDisabled) {
  runner->StartRoutine(Counting("r", 5));
  runner->SetEnabled(false);
  RunFrame();
  // The missing update and late entries show that the component is disabled, yet r1 shows that its
  // routine was still stepped.
  EXPECT_THAT(journal, ElementsAre("r0", "r1"));
  object->SetActive(false);
  // Activating the object again does not bring the routine back: r2 never appears and the count is
  // zero.
  object->SetActive(true);
  RunFrame();
  EXPECT_THAT(journal, ElementsAre("r0", "r1"));
  EXPECT_EQ(host->Routines().Count(), 0u);
  // Enabled again, so that the refusal below can only come from the inactive object.
  runner->SetEnabled(true);

  object->SetActive(false);
  EXPECT_THROW(runner->StartRoutine(Counting("x", 1)), base::InvalidOperationException);
}

TEST_F(RoutinesTest, AThrowingStepEndsOnlyThatRoutineAndIsLoggedWithItsComponent) {
  auto throwing = []() -> Routine {
    co_yield {};
    throw std::runtime_error("step failed");
  };
  runner->StartRoutine(throwing());
  // Started after the failing routine and stepped after it in the same phase, so c1 shows that the
  // exception did not end the phase.
  RoutineHandle later = runner->StartRoutine(Counting("c", 3));
  journal.clear();
  RunFrame();
  EXPECT_THAT(journal, ElementsAre("update", "c1", "late"));
  EXPECT_TRUE(host->Routines().IsRunning(later));
  ASSERT_EQ(ConsoleWith("step failed").size(), 1u);
  // The entry names the component type and its object, which tells the reader whose routine
  // failed.
  EXPECT_THAT(ConsoleWith("step failed")[0], ::testing::HasSubstr("RoutineHost (Runner)"));
}

TEST_F(RoutinesTest, ARoutineMayStopItselfAndIsDestroyedAfterItsStep) {
  // Declared before the lambda that captures it and filled only when StartRoutine returns. The
  // first yield is therefore needed: a stop before it would use a handle that has not been set.
  RoutineHandle self;
  // The routine's own handle is only known after the start returns; stopping then is ordinary.
  auto routine = [&]() -> Routine {
    co_yield {};
    runner->StopRoutine(self);
    journal.push_back("after-stop");  // the step goes on to its next suspension
    co_yield {};
    journal.push_back("never");
  };
  self = runner->StartRoutine(routine());
  RunFrames(3);
  EXPECT_THAT(journal,
              ElementsAre("update", "after-stop", "late", "update", "late", "update", "late"));
}

TEST_F(RoutinesTest, AStepThatStopsAndStartsOthersLeavesTheRestOfThePhaseInOrder) {
  RoutineHandle first;
  RoutineHandle third;
  first = runner->StartRoutine(Counting("a", 3));
  auto stopping = [&]() -> Routine {
    co_yield {};
    // The list changes before and after this entry in the middle of the phase.
    runner->StopRoutine(first);
    runner->StopRoutine(third);
    runner->StartRoutine(Counting("n", 2));
    journal.push_back("stopper");
    co_yield {};
    journal.push_back("stopper.end");
  };
  runner->StartRoutine(stopping());
  third = runner->StartRoutine(Counting("c", 3));
  runner->StartRoutine(Counting("d", 2));
  journal.clear();
  RunFrame();
  RunFrame();
  // The routines start in the order a, stopper, c, d. In the first frame a has already stepped
  // when it is stopped, while c is stopped before its turn, so there is no c1. The new routine
  // notes n0 inside its start and is not stepped again until the next frame, where it comes after
  // d.
  EXPECT_THAT(journal, ElementsAre("update", "a1", "n0", "stopper", "d1", "late", "update",
                                   "stopper.end", "d.end", "n1", "late"));
  // Only the routine n is left: it has noted n1 and still has its final step to run.
  EXPECT_EQ(host->Routines().Count(), 1u);
}

TEST_F(RoutinesTest, AStandaloneRoutineStepsByHandAndReadsTypedValues) {
  auto producing = []() -> Routine {
    // Stepping by hand does not evaluate the wait. It is merely offered through Current, and the
    // next MoveNext goes on regardless.
    co_yield std::make_shared<WaitUntil>([] { return true; });
    co_yield std::string("scene-url");
    co_yield 7;
  };
  Routine routine = producing();
  ASSERT_TRUE(routine.MoveNext());
  EXPECT_NE(routine.Current().Wait(), nullptr);
  ASSERT_TRUE(routine.MoveNext());
  ASSERT_NE(routine.Current().As<std::string>(), nullptr);
  EXPECT_EQ(*routine.Current().As<std::string>(), "scene-url");
  // A value of another type gives a null pointer, so a caller can test for the type before
  // reading.
  EXPECT_EQ(routine.Current().As<int>(), nullptr);
  ASSERT_TRUE(routine.MoveNext());
  EXPECT_EQ(*routine.Current().As<int>(), 7);
  EXPECT_FALSE(routine.MoveNext());
  // The last value, 7, is no longer visible once the routine has ended.
  EXPECT_TRUE(routine.Current().IsEmpty());
  EXPECT_FALSE(routine.MoveNext());  // finished: not resumed again
  EXPECT_THROW(routine.Reset(), base::NotSupportedException);
}

TEST_F(RoutinesTest, ATypedValueIsTakenAsNextFrameByTheRunner) {
  auto typed = [this]() -> Routine {
    // The runner has no use for the value and treats it like an empty yield, so the routine
    // resumes in the following frame.
    co_yield 42;
    journal.push_back("resumed");
  };
  runner->StartRoutine(typed());
  RunFrame();
  EXPECT_THAT(journal, ElementsAre("update", "resumed", "late"));
}

}  // namespace
}  // namespace platform::engine
