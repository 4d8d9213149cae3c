/*
 * Tests state machine behaviours by calling their callbacks directly with hand-made state infos,
 * without running a state machine. The fixture's animator serves as the store of parameters that
 * the behaviours read and write. One behaviour raises a flag when an attack should end; the other
 * two write random values drawn from static generators, which the tests seed to get repeatable
 * results.
 */
#include "game/views/common/animation/state_behaviours.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "platform/engine/animation_curve.h"
#include "platform/engine/animator.h"
#include "platform/engine/game_object.h"
#include "support/engine/engine_fixture.h"

namespace game {
namespace {

using platform::engine::Animator;
using platform::engine::AnimatorControllerParameterType;
using platform::engine::AnimatorStateInfo;

class StateBehavioursTest : public platform::engine::test::EngineFixture {
 protected:
  void SetUp() override {
    animator = host->CreateObject("Actor")->AddComponent<Animator>();
    for (const char* name : {"Speed", "Crouch", "Roll"}) {
      animator->AddParameter({.name = name, .type = AnimatorControllerParameterType::Float});
    }
    for (const char* name : {"Dead", "PickUp", "AttackInterrupt"}) {
      animator->AddParameter({.name = name, .type = AnimatorControllerParameterType::Bool});
    }
    animator->AddParameter({.name = "Pose", .type = AnimatorControllerParameterType::Int});
  }
  // The generators outlive the test, so they are put back on a fixed seed; otherwise later tests
  // would depend on which ones ran before.
  ~StateBehavioursTest() override {
    FloatAnimationParamRandomizer::Rnd().Seed(5489u);
    IntAnimationParamRandomizer::Rnd().Seed(5489u);
  }

  bool Interrupted() const { return animator->GetBool(Animator::StringToHash("AttackInterrupt")); }
  float Float(const char* name) const { return animator->GetFloat(Animator::StringToHash(name)); }

  std::shared_ptr<Animator> animator;
};

TEST_F(StateBehavioursTest, AnAttackIsInterruptedByMovementOrWhenItsLengthHasPassed) {
  struct Case {
    const char* name;
    float speed;
    bool dead;
    int frames;  // of 0.25 s
    bool interrupted;
  };
  // The state is 1 s long: three frames reach 0.75 s and do not interrupt, while four reach 1 s
  // exactly, which is enough. Quarter seconds add up without rounding, so this boundary is
  // reliable.
  const Case cases[] = {
      {"still", 0, false, 3, false},
      {"length passed", 0, false, 4, true},
      {"speed changed a little", 0.0001f, false, 1, true},
      {"dead", 0, true, 1, true},
  };
  for (const Case& c : cases) {
    animator->SetFloat(Animator::StringToHash("Speed"), 0);
    animator->SetBool(Animator::StringToHash("Dead"), false);
    // Raised beforehand so that the check after OnStateEnter proves that entering clears it. The
    // cases share one animator, which is why all three parameters are reset.
    animator->SetBool(Animator::StringToHash("AttackInterrupt"), true);
    AnimationAttackWait wait;
    wait.OnStateEnter(*animator, AnimatorStateInfo{1.0f, 0}, 0);
    EXPECT_FALSE(Interrupted()) << c.name;
    // Changed after entering, so that the change falls within the state. Even 0.0001 must
    // interrupt, so there is no tolerance.
    animator->SetFloat(Animator::StringToHash("Speed"), c.speed);
    animator->SetBool(Animator::StringToHash("Dead"), c.dead);
    for (int frame = 0; frame < c.frames; ++frame) {
      RunFrame(0.25f);
      wait.OnStateUpdate(*animator, AnimatorStateInfo{1.0f, 0}, 0);
    }
    EXPECT_EQ(Interrupted(), c.interrupted) << c.name;
  }
}

TEST_F(StateBehavioursTest, TheFloatRandomizerIsSeededMappedAndRunsOncePerLoopPastItsMark) {
  FloatAnimationParamRandomizer randomizer;
  randomizer.ParamName = "Roll";
  randomizer.OnEnterExecute = true;
  randomizer.OnMoveExecute = true;
  // Both keys have slope 2, the same as the line between them, so the curve is straight: a draw of
  // 0.25 becomes 0.5.
  randomizer.Propagator = platform::engine::AnimationCurve({{0, 0, 2, 2}, {1, 2, 2, 2}});  // 2x
  FloatAnimationParamRandomizer::Rnd().Seed(7);
  randomizer.OnStateEnter(*animator, {}, 0);
  const float first = Float("Roll");
  // A second generator on the same seed repeats the draw. This works only if OnStateEnter took the
  // first value after seeding.
  platform::engine::EngineRandom reference(7);
  EXPECT_NEAR(first, 2 * reference.Value(), 1e-5f);
  EXPECT_GE(first, 0.0f);
  EXPECT_LT(first, 2.0f);
  randomizer.OnStateExit(*animator, {}, 0);  // not asked on exit
  EXPECT_EQ(Float("Roll"), first);

  int runs = 0;
  for (float time : {0.5f, 0.95f, 0.97f, 1.2f, 1.91f, 1.99f, 2.1f}) {
    // The curve gives values from 0 to 2, so anything but -1 after the call means that it ran.
    animator->SetFloat(Animator::StringToHash("Roll"), -1);
    randomizer.OnStateMove(*animator, AnimatorStateInfo{1.0f, time}, 0);
    if (Float("Roll") != -1) ++runs;
  }
  // This fits one run at 0.95 and one at 1.91. 0.97 and 1.99 fall in loops already served, and
  // 0.5, 1.2 and 2.1 come before the mark in theirs.
  EXPECT_EQ(runs, 2);
}

TEST_F(StateBehavioursTest, TheIntegerRandomizerStaysBelowItsBound) {
  IntAnimationParamRandomizer randomizer;
  randomizer.ParamName = "Pose";
  randomizer.HighestBound = 3;
  IntAnimationParamRandomizer::Rnd().Seed(11);
  std::set<int32_t> seen;
  // With 60 draws it is very unlikely that one of three values is missed, and the fixed seed makes
  // the outcome repeatable.
  for (int i = 0; i < 60; ++i) {
    randomizer.OnStateEnter(*animator, {}, 0);
    seen.insert(animator->GetInteger(Animator::StringToHash("Pose")));
  }
  EXPECT_EQ(seen, (std::set<int32_t>{0, 1, 2}));
  // No value lies below a bound of 0; the result is then expected to be 0 and not an error.
  randomizer.HighestBound = 0;
  randomizer.OnStateEnter(*animator, {}, 0);
  EXPECT_EQ(animator->GetInteger(Animator::StringToHash("Pose")), 0);
}

}  // namespace
}  // namespace game
