/*
 * Tests a layout that holds its items on the first frame of their clip and then releases them one
 * after another, and two components that feed engine time to shaders. The fixture builds the
 * layout while it is inactive; a test then activates it and steps frames of 0.05 s. An item counts
 * as held while its clip plays at speed 0 and as moving at speed 1, which is how the tests tell
 * waiting items from started ones. The shader test leaves the layout alone and works on an object
 * of its own.
 */
#include "game/views/common/animation/animated_layout.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/animation_clip.h"
#include "platform/engine/game_object.h"
#include "platform/engine/host.h"
#include "platform/engine/legacy_animation.h"
#include "platform/engine/material.h"
#include "platform/engine/renderer.h"
#include "platform/engine/shader.h"
#include "support/engine/engine_fixture.h"

namespace game {
namespace {

using platform::engine::Animation;
using platform::engine::AnimationClip;
using platform::engine::GameObject;

// A layout of three items, each showing a 0.5 s clip, under a controller with delay 0.1 s and
// initial delay 0.2 s; the layout starts inactive.
class AnimatedLayoutTest : public platform::engine::test::EngineFixture {
 protected:
  AnimatedLayoutTest() {
    layout = host->CreateObject("Layout");
    // Switched off before any component is added, so that the controller and the items wake only
    // when a test activates the layout, with the delays and clips already set.
    layout->SetActive(false);
    controller = layout->AddComponent<AnimatedLayoutController>();
    controller->_delay = 0.1f;
    controller->_initialDelay = 0.2f;
    for (int i = 0; i < 3; ++i) {
      auto item = GameObject::Create("Item" + std::to_string(i), *layout);
      auto animation = item->AddComponent<Animation>();
      animation->Clip = clip;
      item->AddComponent<AnimatedLayoutItem>();
      animations.push_back(animation);
    }
  }

  // A held item is playing too, so the speed has to be checked as well. The state is read only
  // once the clip is known to be playing.
  bool Moving(int index) const {
    const auto& animation = animations.at(static_cast<std::size_t>(index));
    return animation->IsPlaying("Show") && animation->State("Show")->Speed == 1.0f;
  }

  // The seconds after which each item started to move, in frames of 0.05 s.
  std::array<float, 3> StartTimes() {
    // -1 marks an item that has not started. It stays in the result if the 12 frames, 0.6 s in
    // all, pass without a start, and then fails the callers' range checks.
    std::array<float, 3> starts{-1, -1, -1};
    for (int frame = 1; frame <= 12; ++frame) {
      RunFrame(0.05f);
      for (int i = 0; i < 3; ++i) {
        // Only the first moving frame is kept; later frames must not overwrite it.
        if (starts[static_cast<std::size_t>(i)] < 0 && Moving(i)) {
          // Frames count from 1 because the frame has already run when the item is looked at: a
          // start seen after the fourth frame gives 0.05 * 4 = 0.2 s.
          starts[static_cast<std::size_t>(i)] = 0.05f * static_cast<float>(frame);
        }
      }
    }
    return starts;
  }

  std::shared_ptr<AnimationClip> clip = std::make_shared<AnimationClip>("Show", 0.5f);
  std::shared_ptr<GameObject> layout;
  std::shared_ptr<AnimatedLayoutController> controller;
  std::vector<std::shared_ptr<Animation>> animations;
};

TEST_F(AnimatedLayoutTest, ItemsHoldTheirFirstFrameThenStartOneDelayApartBySiblingIndex) {
  layout->SetActive(true);
  for (const auto& animation : animations) {
    EXPECT_TRUE(animation->IsPlaying("Show"));  // holding the first frame
    EXPECT_EQ(animation->State("Show")->Speed, 0.0f);
  }
  const auto starts = StartTimes();
  EXPECT_NEAR(starts[0], 0.2f, 0.051f);
  // Item 1 is due at 0.2 + 1 * 0.1 = 0.3 s. Starts are seen only at frame ends, so the tolerance
  // is just over one frame and accepts 0.25, 0.3 or 0.35.
  EXPECT_NEAR(starts[1], 0.3f, 0.051f);
  EXPECT_NEAR(starts[2], 0.4f, 0.051f);
  // The accepted ranges of neighbours overlap, since 0.25 fits both item 0 and item 1, so the
  // order needs its own check.
  EXPECT_LT(starts[0], starts[1]);
  EXPECT_LT(starts[1], starts[2]);
}

TEST_F(AnimatedLayoutTest, ReplayingRestartsEveryItemFromItsFirstFrame) {
  layout->SetActive(true);
  // Nine frames make 0.45 s: past item 0's start at about 0.2 s, and before its 0.5 s clip could
  // end.
  RunFrames(9, 0.05f);  // the first two are moving
  ASSERT_TRUE(Moving(0));
  controller->Play();
  for (const auto& animation : animations) {
    EXPECT_TRUE(animation->IsPlaying("Show"));
    EXPECT_EQ(animation->State("Show")->Speed, 0.0f);
    // Item 0 was part-way through its clip, so a time of 0 shows a rewind and not just a pause.
    EXPECT_EQ(animation->State("Show")->Time, 0.0f);
  }
  const auto starts = StartTimes();
  EXPECT_NEAR(starts[0], 0.2f, 0.051f);
  EXPECT_NEAR(starts[2], 0.4f, 0.051f);

  // A disabled item leaves the layout and is not replayed.
  layout->GetChild(1)->SetActive(false);
  // StartTimes ran past the last due time, so the items have been released. Speed 0 on item 0 then
  // shows that it is held again, and speed 1 on item 1 that this call left it alone.
  controller->Play();
  EXPECT_EQ(animations[0]->State("Show")->Speed, 0.0f);
  EXPECT_EQ(animations[1]->State("Show")->Speed, 1.0f);
}

TEST_F(AnimatedLayoutTest, AnItemWithoutAControllerLogsAndDisablesItself) {
  auto loose = host->CreateObject("Loose");
  auto item = GameObject::Create("Item", *loose)->AddComponent<AnimatedLayoutItem>();
  // No frame runs before these checks, so the search for a controller and the disabling must
  // happen while the component is being added.
  EXPECT_EQ(ConsoleWith("No Animated layout controller found...").size(), 1u);
  EXPECT_FALSE(item->Enabled());
}

TEST_F(AnimatedLayoutTest, ShaderTimeFeedsMaterialsAndTheGlobalFloatTheTimeModuloItsPeriod) {
  auto object = host->CreateObject("Water");
  auto renderer = object->AddComponent<platform::engine::Renderer>();
  renderer->SetSharedMaterial(std::make_shared<platform::engine::Material>("Water"));
  auto feed = object->AddComponent<ShaderTime>();
  feed->RendererToSetTime = {renderer};
  auto global = object->AddComponent<ShaderTimeGlobal>();
  global->ShaderTimeName = "_GlobalTime";
  global->MaxPeriod = 0.5f;
  RunFrames(5, 0.25f);

  const auto now = static_cast<float>(platform::engine::Time::ScaledTimeSinceStart());
  // Below 1 s the modulo would change nothing and prove nothing. At 1.25 s, for example, t is 0.25
  // and the vector is (0.0125, 0.25, 0.5, 0.75).
  ASSERT_GT(now, 1.0f);
  const float t = std::fmod(now, 1.0f);
  ASSERT_EQ(feed->Materials.size(), 1u);
  EXPECT_EQ(feed->Materials[0], renderer->GetMaterial());  // the renderer's own copy
  const auto value =
      renderer->GetMaterial()->GetVector(platform::engine::Shader::PropertyToID("Time"));
  EXPECT_FLOAT_EQ(value.x, t / 20);
  EXPECT_FLOAT_EQ(value.y, t);
  EXPECT_FLOAT_EQ(value.z, 2 * t);
  EXPECT_FLOAT_EQ(value.w, 3 * t);
  EXPECT_FLOAT_EQ(platform::engine::Shader::GetGlobalFloat("_GlobalTime"), std::fmod(now, 0.5f));
}

}  // namespace
}  // namespace game
