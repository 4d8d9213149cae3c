/*
 * Drives an Animation component frame by frame through the fixture's host and checks clip time,
 * playing state and rewinding after each step. The fixture puts the component on a Chest object
 * with two clips, Show of 1 s as the default and Open of 0.5 s. The tests then mix Play, RunFrame
 * and Stop, and read or change a clip's Time and Speed through the object that State returns for
 * its name.
 */
#include "platform/engine/legacy_animation.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/animation_clip.h"
#include "platform/engine/game_object.h"
#include "support/engine/engine_fixture.h"

namespace platform::engine {
namespace {

class LegacyAnimationTest : public test::EngineFixture {
 protected:
  LegacyAnimationTest() {
    animation = host->CreateObject("Chest")->AddComponent<Animation>();
    animation->Clip = show;
    animation->Clips = {show, open};
  }

  // Members are initialised before the constructor body runs, so both clips exist when it assigns
  // them.
  std::shared_ptr<AnimationClip> show = std::make_shared<AnimationClip>("Show", 1.0f);
  std::shared_ptr<AnimationClip> open = std::make_shared<AnimationClip>("Open", 0.5f);
  std::shared_ptr<Animation> animation;
};

TEST_F(LegacyAnimationTest, AClipAdvancesByFrameTimeAndStopsRewoundAtItsEnd) {
  ASSERT_TRUE(animation->Play());
  EXPECT_TRUE(animation->IsPlaying("Show"));
  RunFrames(3, 0.25f);
  EXPECT_FLOAT_EQ(animation->State("Show")->Time, 0.75f);
  // The fourth frame brings the time from 0.75 s to the clip's full 1 s, which ends it and puts
  // Time back to 0.
  RunFrame(0.25f);
  EXPECT_FALSE(animation->IsPlaying());
  EXPECT_FLOAT_EQ(animation->State("Show")->Time, 0.0f);

  // At speed 0 it holds its frame and keeps playing; at 2 it runs twice as fast.
  AnimationState* state = animation->State("Show");
  state->Speed = 0.0f;
  animation->Play("Show");
  RunFrames(8, 0.25f);
  EXPECT_TRUE(animation->IsPlaying("Show"));
  EXPECT_FLOAT_EQ(state->Time, 0.0f);
  state->Speed = 2.0f;
  RunFrame(0.25f);
  EXPECT_FLOAT_EQ(state->Time, 0.5f);
}

TEST_F(LegacyAnimationTest, PlayingAClipStopsTheOthersAndStopRewindsThemAll) {
  animation->Play("Show");
  RunFrame(0.25f);
  ASSERT_TRUE(animation->Play("Open"));
  EXPECT_FALSE(animation->IsPlaying("Show"));
  EXPECT_FLOAT_EQ(animation->State("Show")->Time, 0.0f);
  RunFrame(0.25f);
  animation->Stop();
  EXPECT_FALSE(animation->IsPlaying());
  EXPECT_FLOAT_EQ(animation->State("Open")->Time, 0.0f);
  // An unknown name is answered with false or null, not with an exception.
  EXPECT_FALSE(animation->Play("Missing"));
  EXPECT_EQ(animation->State("Missing"), nullptr);
  auto empty = host->CreateObject("Empty")->AddComponent<Animation>();
  EXPECT_FALSE(empty->Play());
}

}  // namespace
}  // namespace platform::engine
