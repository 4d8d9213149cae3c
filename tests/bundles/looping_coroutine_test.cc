/*
 * Checks a loop that runs at most one routine on an engine component and asks a factory for a new
 * one when woken while idle. The factory numbers its instances, and the recorded steps show which
 * instance ran and how far it got. Waking takes the first step at once; later steps need frames.
 */
#include "bundles/looping_coroutine.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/routines.h"
#include "support/engine/engine_fixture.h"

namespace bundles {
namespace {

using platform::engine::Routine;

class LoopingCoroutineTest : public platform::engine::test::EngineFixture {
 protected:
  // Each instance records its steps under its own number; it lasts `length` steps, throwing at
  // the last one when asked.
  Routine Counted(int instance, int length, bool throwAtEnd) {
    for (int step = 0; step < length; ++step) {
      // Instance 2 at step 1 records 201. Instances count from 1, so the first routine starts at
      // 100.
      steps.push_back(instance * 100 + step);
      if (throwAtEnd && step + 1 == length) throw std::runtime_error("inner step failed");
      // No yield follows the last step, so the routine ends in the same move that records it. With
      // length 1 it ends without yielding.
      if (step + 1 < length) co_yield {};
    }
  }

  LoopingCoroutine MakeLoop(int length, bool throwAtEnd = false) {
    // The counter rises inside the factory, so `instances` counts routines made, not wakes.
    return LoopingCoroutine(
        *holder, [this, length, throwAtEnd] { return Counted(++instances, length, throwAtEnd); });
  }

  std::shared_ptr<platform::engine::Component> holder =
      host->CreateObject("Loop")->AddComponent<platform::engine::Component>();
  std::vector<int> steps;
  int instances = 0;
};

TEST_F(LoopingCoroutineTest, AWakeStartsOneRoutineAndAWakeAfterItEndedAFreshOne) {
  auto loop = MakeLoop(3);
  loop.TryWake();
  loop.TryWake();
  EXPECT_TRUE(loop.Looping());
  EXPECT_EQ(steps, (std::vector<int>{100}));  // stepped once inside the call
  RunFrame();
  loop.TryWake();
  RunFrame();
  // The wake between the frames neither restarted the routine nor gave it an extra step.
  EXPECT_EQ(steps, (std::vector<int>{100, 101, 102}));
  EXPECT_FALSE(loop.Looping());
  RunFrame();
  EXPECT_EQ(instances, 1);

  loop.TryWake();
  EXPECT_EQ(instances, 2);
  EXPECT_EQ(steps.back(), 200);
}

TEST_F(LoopingCoroutineTest, ARoutineEndingInItsFirstStepLeavesTheLoopIdle) {
  auto loop = MakeLoop(1);
  loop.TryWake();
  // The routine ended inside TryWake, so the loop must not be marked as running after that call
  // returns.
  EXPECT_FALSE(loop.Looping());
  loop.TryWake();
  EXPECT_EQ(instances, 2);
  EXPECT_EQ(host->Routines().Count(), 0u);
}

TEST_F(LoopingCoroutineTest, AbortStopsARunningLoopAndDoesNothingWhenIdle) {
  auto loop = MakeLoop(5);
  loop.Abort();
  EXPECT_EQ(instances, 0);
  loop.TryWake();
  RunFrame();
  loop.Abort();
  EXPECT_FALSE(loop.Looping());
  RunFrames(3);
  EXPECT_EQ(steps, (std::vector<int>{100, 101}));
  loop.TryWake();
  EXPECT_EQ(steps.back(), 200);
}

TEST_F(LoopingCoroutineTest, AThrowingInnerRoutineStillLeavesTheLoopIdle) {
  auto loop = MakeLoop(2, true);
  loop.TryWake();
  // The first step ran in TryWake; this frame runs the second one, which throws under the engine,
  // and the message goes to the console.
  RunFrame();
  EXPECT_FALSE(loop.Looping());
  EXPECT_FALSE(ConsoleWith("inner step failed").empty());
  loop.TryWake();
  EXPECT_EQ(instances, 2);
}

TEST_F(LoopingCoroutineTest, TheLoopStopsItsRoutineWhenItGoes) {
  {
    auto loop = MakeLoop(5);
    loop.TryWake();
  }
  RunFrames(2);
  EXPECT_EQ(steps, (std::vector<int>{100}));
  EXPECT_EQ(host->Routines().Count(), 0u);
}

}  // namespace
}  // namespace bundles
