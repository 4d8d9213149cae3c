/*
 * Pins down the timing and callback rules of a tween run, using a position tween whose x goes from
 * 0 to 1 in one second. The tests advance time by hand and read x as the applied fraction. Play
 * takes its first step inside the call and adds the time of the latest frame, so many tests run a
 * zero-length frame first to start from exactly 0. Other tests cover the run types, the runner
 * that hosts the runs, and curves that go past 1.
 */
#include "game/views/common/tweens/tweener.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "game/views/common/tweens/value_tweens.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "support/engine/engine_fixture.h"

namespace game {
namespace {

using platform::engine::GameObject;
using platform::engine::Vector3;

// The x of the local position shows the fraction a run applied last.
class TweenerTest : public platform::engine::test::EngineFixture {
 protected:
  void SetUp() override {
    object = host->CreateObject("Panel");
    tween = object->AddComponent<TweenPosition>();
    tween->_from = {0, 0, 0};
    tween->_to = {1, 0, 0};
    tween->_duration = 1.0f;
  }

  float Shown() const { return object->GetTransform().LocalPosition().x; }

  std::shared_ptr<GameObject> object;
  std::shared_ptr<TweenPosition> tween;
  std::vector<std::string> calls;
};

TEST_F(TweenerTest, AOnceRunStepsInsidePlayAndEndsAtExactlyOneWithItsFinishCallbacks) {
  RunFrame(0.25f);  // the first step inside Play adds this frame's time
  tween->AddOnFinished([this] { calls.push_back("persistent"); });
  auto twice = [this] { calls.push_back("twice"); };
  tween->AddOnFinished(twice);
  // The same callback is added a second time on purpose: entries are not merged, so it runs twice
  // per finish.
  tween->AddOnFinished(twice);
  // The true flag makes the entry one-shot, so it is missing from the second run below.
  tween->AddOnFinished([this] { calls.push_back("one-shot"); }, true);
  tween->Play();
  EXPECT_TRUE(tween->Running());
  EXPECT_FLOAT_EQ(Shown(), 0.25f);
  RunFrame(0.5f);
  EXPECT_FLOAT_EQ(Shown(), 0.75f);
  EXPECT_TRUE(calls.empty());
  // The elapsed time would be 1.25 s here, but the applied fraction stops at exactly 1.
  RunFrame(0.5f);
  EXPECT_FLOAT_EQ(Shown(), 1.0f);
  EXPECT_FALSE(tween->Running());
  EXPECT_EQ(calls, (std::vector<std::string>{"persistent", "twice", "twice", "one-shot"}));

  calls.clear();
  tween->Play();
  RunFrame(1.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"persistent", "twice", "twice"}));
}

TEST_F(TweenerTest, AZeroOrNaNDurationCompletesInThePlayCallBeforeItsStartCallbacks) {
  // A NaN compares false with every number, so a check such as `duration <= 0` alone would not
  // catch it.
  for (float duration : {0.0f, -1.0f, std::nanf("")}) {
    calls.clear();
    tween->ClearSubscribers();
    tween->_duration = duration;
    tween->AddOnStart([this] { calls.push_back("start"); });
    tween->AddOnFinished([this] { calls.push_back("finish"); });
    tween->Play();
    EXPECT_FLOAT_EQ(Shown(), 1.0f) << duration;
    EXPECT_FALSE(tween->Running()) << duration;
    // The whole run happens inside Play before the start callbacks are called, which is why finish
    // comes before start.
    EXPECT_EQ(calls, (std::vector<std::string>{"finish", "start"})) << duration;
  }
}

TEST_F(TweenerTest, AReverseRunInterruptingAForwardOneTakesTheFullDurationBack) {
  tween->Play();
  RunFrame(0.6f);
  EXPECT_FLOAT_EQ(Shown(), 0.6f);
  // Clears the 0.6 s frame time, which PlayReverse would otherwise add to its first step.
  RunFrame(0.0f);
  tween->PlayReverse();
  // The reverse run jumps from 0.6 to the end value and then needs the full second. It does not
  // continue from the current position.
  EXPECT_FLOAT_EQ(Shown(), 1.0f);
  RunFrame(0.5f);
  EXPECT_FLOAT_EQ(Shown(), 0.5f);
  RunFrame(0.5f);
  EXPECT_FLOAT_EQ(Shown(), 0.0f);
  EXPECT_FALSE(tween->Running());
}

TEST_F(TweenerTest, OnAnInactiveObjectPlayAppliesTheEndValueAndCallsNothing) {
  tween->AddOnStart([this] { calls.push_back("start"); });
  tween->AddOnFinished([this] { calls.push_back("finish"); });
  object->SetActive(false);
  // With no frames to run on, Play goes straight to the end of its direction: 1 for Play and 0 for
  // PlayReverse. No start or finish callback is made.
  tween->Play();
  EXPECT_FLOAT_EQ(Shown(), 1.0f);
  tween->PlayReverse();
  EXPECT_FLOAT_EQ(Shown(), 0.0f);
  EXPECT_FALSE(tween->Running());
  EXPECT_TRUE(calls.empty());
}

TEST_F(TweenerTest, LoopAndPingPongRunUntilStoppedAndNeverFinish) {
  struct Case {
    TweenStyle style;
    std::vector<float> shown;  // after each frame of 0.5 s
  };
  // Loop shows the full 1.0 at the end of a pass before it wraps to 0.5. PingPong turns round at
  // both ends.
  for (const Case& c : {Case{TweenStyle::Loop, {0.5f, 1.0f, 0.5f, 1.0f}},
                        Case{TweenStyle::PingPong, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f}}}) {
    tween->ClearSubscribers();
    tween->AddOnFinished([this] { calls.push_back("finish"); });
    tween->_tweenStyle = c.style;
    RunFrame(0.0f);
    tween->Play();
    for (float expected : c.shown) {
      RunFrame(0.5f);
      EXPECT_FLOAT_EQ(Shown(), expected) << static_cast<int>(c.style);
    }
    EXPECT_TRUE(tween->Running());
    tween->Stop();
    EXPECT_FALSE(tween->Running());
  }
  // The list is not cleared between the two styles, so a finish call from either of them would
  // still be in it.
  EXPECT_TRUE(calls.empty());
}

TEST_F(TweenerTest, StopKeepsTheValueResetAppliesZeroAndPlayStartsOver) {
  RunFrame(0.0f);
  tween->Play();
  RunFrame(0.4f);
  tween->Stop();
  RunFrame(0.4f);
  // Stop leaves the value where it was, and the 0.4 s frame after it adds nothing.
  EXPECT_FLOAT_EQ(Shown(), 0.4f);
  tween->Reset();
  EXPECT_FLOAT_EQ(Shown(), 0.0f);
  tween->TweenImmediately(0.3f);
  EXPECT_FLOAT_EQ(Shown(), 0.3f);
  RunFrame(0.0f);
  tween->Play();
  // Play begins at 0 again and ignores the 0.3 applied by hand.
  EXPECT_FLOAT_EQ(Shown(), 0.0f);
}

TEST_F(TweenerTest, DisablingDropsEveryCallbackOnlyWithResetOnDisable) {
  for (bool reset : {true, false}) {
    calls.clear();
    tween->ClearSubscribers();
    tween->ResetOnDisable = reset;
    tween->AddOnFinished([this] { calls.push_back("finish"); });
    RunFrame(0.0f);
    tween->Play();
    RunFrame(0.5f);
    tween->SetEnabled(false);
    // Without ResetOnDisable the run still counts as running while the component is disabled.
    EXPECT_EQ(tween->Running(), !reset);
    tween->SetEnabled(true);
    RunFrame(0.0f);
    tween->Play();
    RunFrame(1.0f);
    // With the reset, the callback is gone and the second run finishes silently. Without it, the
    // callback survives and is called once, for the run that completes.
    EXPECT_EQ(calls.size(), reset ? 0u : 1u) << reset;
  }
}

TEST_F(TweenerTest, AStartCallbackAddingAnEntryDoesNotRunItInTheSameStart) {
  int added = 0;
  std::function<void()> readd;
  // The callback adds itself again as a one-shot entry. If the start loop went over the live list,
  // it would keep meeting the new entry and not end.
  readd = [&] {
    ++added;
    tween->AddOnStart(readd, true);
  };
  tween->AddOnStart(readd, true);
  tween->Play();
  EXPECT_EQ(added, 1);
  // The entry added during the first start must survive the removal of the used one-shot, so this
  // start calls it and the count reaches 2.
  tween->Play();
  EXPECT_EQ(added, 2);
}

TEST_F(TweenerTest, TheRunTypesPlayOnEnableAndAfterTheStartDelay) {
  auto lateObject = host->CreateObject("Late");
  // The run types and values have to be set before activation, since activation is what triggers
  // the OnEnable run.
  lateObject->SetActive(false);
  auto onStart = lateObject->AddComponent<TweenCanvasGroupAlpha>();
  auto group = lateObject->AddComponent<platform::engine::CanvasGroup>();
  onStart->_canvasGroup = group;
  onStart->RunType = TweenRunType::OnStart;
  onStart->_startDelay = 0.5f;
  onStart->_to = {0.25f, 0, 0};
  onStart->_duration = 0.0f;
  auto onEnable = lateObject->AddComponent<TweenPosition>();
  onEnable->RunType = TweenRunType::OnEnable;
  onEnable->_to = {3, 0, 0};
  onEnable->_duration = 0.0f;

  lateObject->SetActive(true);
  // No frame has run yet: the OnEnable tween with zero duration completes inside SetActive.
  EXPECT_FLOAT_EQ(lateObject->GetTransform().LocalPosition().x, 3.0f);
  // At 0.25 s the 0.5 s delay is still open, so alpha keeps its 1. The two frames that follow
  // bring the time to 0.75 s.
  RunFrame(0.25f);
  EXPECT_FLOAT_EQ(group->Alpha, 1.0f);
  RunFrame(0.25f);
  RunFrame(0.25f);
  EXPECT_FLOAT_EQ(group->Alpha, 0.25f);
}

TEST_F(TweenerTest, TheRunnerWarnsWithoutItsHostAndRefusesAMissingTween) {
  auto other = host->CreateObject("Other");
  auto container = other->AddComponent<TweenColor>();
  TweenRunner runner(*container);
  EXPECT_THROW(
      {
        try {
          runner.TweenImmediately(nullptr, 0.5f);
        } catch (const base::ArgumentNullException& e) {
          EXPECT_STREQ(e.what(), "Argument 'info' is null.");
          // Rethrown after the message check so that EXPECT_THROW still sees the exception type.
          throw;
        }
      },
      base::ArgumentNullException);
  // The runner was built on this component. The local pointer still owns the object, so the runner
  // meets a destroyed component and not freed memory.
  platform::engine::DestroyImmediate(*container);
  runner.StartTween(tween.get(), true);
  EXPECT_EQ(
      ConsoleWith("Coroutine container not configured... did you forget to call Init?").size(), 1u);
  EXPECT_FLOAT_EQ(Shown(), 0.0f);
}

TEST_F(TweenerTest, ACurveBeyondOneOvershootsARotationButNotAPosition) {
  // The middle key gives 1.5 at time 0.5. The position is limited to its end value of 10 where 15
  // would be the unlimited result, while the rotation goes on to 60 * 1.5 = 90 degrees.
  const platform::engine::AnimationCurve overshoot(
      {{0, 0, 0, 0}, {0.5f, 1.5f, 0, 0}, {1, 1, 0, 0}});
  tween->Curve = overshoot;
  tween->_to = {10, 0, 0};
  tween->TweenImmediately(0.5f);
  EXPECT_FLOAT_EQ(Shown(), 10.0f);

  auto rotation = object->AddComponent<TweenRotation>();
  rotation->Curve = overshoot;
  rotation->_to = {0, 0, 60};
  rotation->TweenImmediately(0.5f);
  const auto expected = platform::engine::Quaternion::AroundZ(90);
  const auto actual = object->GetTransform().LocalRotation();
  EXPECT_NEAR(actual.z, expected.z, 1e-6);
  EXPECT_NEAR(actual.w, expected.w, 1e-6);
}

}  // namespace
}  // namespace game
