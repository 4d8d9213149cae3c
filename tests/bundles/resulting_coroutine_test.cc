/*
 * Checks a wrapper that steps an inner routine, passes its yields on to the engine, and ends at
 * the first yielded value of the result type. That value is stored in Result and handed to the
 * finish handlers. If the inner routine ends without such a value, the wrapper is done but has no
 * result and calls no handler. The tests step it by hand first, then let the engine drive it.
 */
#include "bundles/resulting_coroutine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routines.h"
#include "support/engine/engine_fixture.h"

namespace bundles {
namespace {

using platform::engine::Routine;
using platform::engine::WaitUntil;

struct LoadedThing {
  std::string name;
};
using ThingPtr = std::shared_ptr<LoadedThing>;

// Yields `wait`, then nothing, then the thing, then (never reached) another thing; counts steps.
Routine YieldsWaitNothingThenThing(std::shared_ptr<WaitUntil> wait, ThingPtr thing, int& steps) {
  // The counter is held by reference in the coroutine frame, so the caller's variable has to
  // outlive the routine.
  ++steps;
  co_yield wait;
  ++steps;
  co_yield {};
  ++steps;
  co_yield thing;
  ++steps;
  co_yield std::make_shared<LoadedThing>(LoadedThing{"second"});
}

Routine YieldsOnlyOtherValues(int& steps) {
  ++steps;
  // A string does not match a ThingPtr result, so the wrapper has to treat it as an ordinary
  // yield.
  co_yield std::string("not a thing");
  ++steps;
}

TEST(ResultingCoroutineTest, TheFirstValueOfTheResultTypeEndsItAndCallsEachHandlerOnce) {
  int steps = 0;
  bool ready = false;
  auto wait = std::make_shared<WaitUntil>([&] { return ready; });
  auto thing = std::make_shared<LoadedThing>(LoadedThing{"atlas"});
  ResultingCoroutine<ThingPtr> routine(YieldsWaitNothingThenThing(wait, thing, steps));

  std::vector<std::string> calls;
  // Adding a handler from within a handler grows the list during the walk, so the walk has to cope
  // with that.
  routine.AddOnFinished([&](const ThingPtr& result) {
    calls.push_back("first " + result->name);
    // Added while the handlers run: called by the same walk.
    routine.AddOnFinished([&](const ThingPtr&) { calls.emplace_back("added meanwhile"); });
  });
  routine.AddOnFinished(nullptr);  // an empty handler is skipped
  routine.AddOnFinished([&](const ThingPtr&) { calls.emplace_back("second"); });

  ASSERT_TRUE(routine.MoveNext());
  EXPECT_EQ(routine.Current().Wait(), wait);  // passed on for the engine to wait on
  EXPECT_FALSE(routine.IsDone());
  ASSERT_TRUE(routine.MoveNext());
  EXPECT_TRUE(routine.Current().IsEmpty());
  EXPECT_TRUE(calls.empty());

  // The thing itself is not passed on as a yield: the move that finds it stores it, calls the
  // handlers and returns false.
  EXPECT_FALSE(routine.MoveNext());
  EXPECT_TRUE(routine.IsDone());
  ASSERT_TRUE(routine.Result.has_value());
  EXPECT_EQ(*routine.Result, thing);
  // The handler added during the walk went to the end of the list, so it runs after "second".
  EXPECT_EQ(calls, (std::vector<std::string>{"first atlas", "second", "added meanwhile"}));
  EXPECT_TRUE(routine.Current().IsEmpty());

  // Finished: not stepped again, and a late handler is never called.
  routine.AddOnFinished([&](const ThingPtr&) { calls.emplace_back("late"); });
  EXPECT_FALSE(routine.MoveNext());
  // The inner routine stays suspended at the yield of the thing; a fourth step would mean it was
  // moved past its result.
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(calls.size(), 3u);
}

TEST(ResultingCoroutineTest, AnInnerRoutineEndingWithoutAResultLeavesItDoneAndEmpty) {
  int steps = 0;
  ResultingCoroutine<ThingPtr> routine(YieldsOnlyOtherValues(steps));
  bool called = false;
  routine.AddOnFinished([&](const ThingPtr&) { called = true; });
  ASSERT_TRUE(routine.MoveNext());
  EXPECT_NE(routine.Current().As<std::string>(), nullptr);
  EXPECT_FALSE(routine.MoveNext());
  // Done does not imply a result, and the handler was not told, so callers have to check Result as
  // well.
  EXPECT_TRUE(routine.IsDone());
  EXPECT_FALSE(routine.Result.has_value());
  EXPECT_FALSE(called);
  EXPECT_EQ(steps, 2);

  ResultingCoroutine<std::string> withoutInner;
  // Even without an inner routine, it takes one MoveNext to become done.
  EXPECT_FALSE(withoutInner.IsDone());
  EXPECT_FALSE(withoutInner.MoveNext());
  EXPECT_TRUE(withoutInner.IsDone());
  EXPECT_FALSE(withoutInner.Result.has_value());
}

TEST(ResultingCoroutineTest, ResetEmptiesTheResultAndPassesTheInnerRoutinesRefusal) {
  int steps = 0;
  auto thing = std::make_shared<LoadedThing>(LoadedThing{"atlas"});
  ResultingCoroutine<ThingPtr> routine(
      YieldsWaitNothingThenThing(std::make_shared<WaitUntil>([] { return true; }), thing, steps));
  while (routine.MoveNext()) {
  }
  ASSERT_TRUE(routine.Result.has_value());
  // The wrapper clears its own state before the inner routine refuses, so after the exception it
  // is no longer done and has no result.
  EXPECT_THROW(routine.Reset(), base::NotSupportedException);
  EXPECT_FALSE(routine.Result.has_value());
  EXPECT_FALSE(routine.IsDone());
}

class ResultingCoroutineOnEngineTest : public platform::engine::test::EngineFixture {};

TEST_F(ResultingCoroutineOnEngineTest,
       TheEngineWaitsOnWhatItYieldsAndAnAtOnceResultIsThereAtStart) {
  auto holder = host->CreateObject("Runner")->AddComponent<platform::engine::Component>();
  int steps = 0;
  bool ready = false;
  auto thing = std::make_shared<LoadedThing>(LoadedThing{"atlas"});
  // The test keeps its own pointer so that it can read the result while the engine runs the
  // routine.
  auto waiting = std::make_shared<ResultingCoroutine<ThingPtr>>(
      YieldsWaitNothingThenThing(std::make_shared<WaitUntil>([&] { return ready; }), thing, steps));
  holder->StartRoutine(waiting);
  RunFrames(3);
  EXPECT_EQ(steps, 1);  // held by the wait
  ready = true;
  // This frame passes the wait and stops at the empty yield; the next one reaches the thing.
  RunFrame();
  EXPECT_FALSE(waiting->IsDone());
  RunFrame();
  EXPECT_TRUE(waiting->IsDone());
  EXPECT_EQ(waiting->Result.value_or(nullptr), thing);

  auto atOnce = std::make_shared<ResultingCoroutine<std::string>>(
      []() -> Routine { co_yield std::string("x"); }());
  holder->StartRoutine(atOnce);
  // StartRoutine takes the first step inside the call, so the result is readable before a frame
  // has run.
  EXPECT_EQ(atOnce->Result.value_or(""), "x");
}

}  // namespace
}  // namespace bundles
