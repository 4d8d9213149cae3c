/*
 * Checks the state that components read from the engine: buttons as each frame sees them, the
 * screen's size and safe area, and an animator's parameters. Input set between frames takes effect
 * in the next frame run, so the button test records one answer per update and compares the whole
 * sequence.
 */
#include "platform/engine/input.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "base/exceptions.h"
#include "platform/engine/animator.h"
#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/instantiate.h"
#include "platform/engine/screen.h"
#include "support/engine/engine_fixture.h"

namespace platform::engine {
namespace {

// Notes, each update, whether "Cancel" went down in that frame.
class CancelWatcher final : public Component {
 public:
  std::vector<bool> downs;

 protected:
  // One entry per frame, so an index in downs is a frame's number counted from zero.
  void OnUpdate() override { downs.push_back(Input::GetButtonDown("Cancel")); }
};

class ScreenInputTest : public test::EngineFixture {};

// Five frames run. Frames 1 and 2 hold the button and give true, false; frame 3 sees the release
// and gives false; the tap gives true in frame 4 and has ended by frame 5.
TEST_F(ScreenInputTest, AButtonIsDownInTheFirstFrameThatSeesItHeldOnly) {
  auto watcher = host->CreateObject("Watcher")->AddComponent<CancelWatcher>();
  Input::Press("Cancel");
  RunFrames(2);  // held across two frames: one press
  Input::Release("Cancel");
  RunFrame();
  // Asked outside a frame, the answer still describes the last frame run.
  EXPECT_TRUE(Input::GetButtonUp("Cancel"));
  Input::Tap("Cancel");
  RunFrames(2);
  EXPECT_THAT(watcher->downs, ::testing::ElementsAre(true, false, false, true, false));
  EXPECT_FALSE(Input::GetButton("Submit"));
}

TEST_F(ScreenInputTest, TheScreenKeepsItsSizeSafeAreaAndKeepOnFlag) {
  EXPECT_EQ(Screen::Width(), 1920);
  Screen::SetSize(2400, 1080);
  Screen::SetSafeAreaInsets({80, 0, 0, 0});
  // The left inset moves the area's start and shrinks its width: 2400 - 80 = 2320.
  EXPECT_EQ(Screen::SafeArea(), (Rect{80, 0, 2320, 1080}));
  Screen::SetKeepScreenOn(true);
  EXPECT_TRUE(Screen::KeepScreenOn());
  // Opposite insets must leave some area: 1200 + 1200 uses up the whole width of 2400, and 540 +
  // 540 the whole height of 1080. A negative inset is refused as well.
  const SafeAreaInsets bad[] = {{-1, 0, 0, 0}, {1200, 1200, 0, 0}, {0, 0, 540, 540}};
  for (const auto& insets : bad) {
    EXPECT_THROW(Screen::SetSafeAreaInsets(insets), base::ArgumentOutOfRangeException);
  }
  EXPECT_THROW(Screen::SetSize(0, 10), base::ArgumentOutOfRangeException);
  auto camera = host->CreateObject("UICamera")->AddComponent<Camera>();
  EXPECT_EQ(camera->PixelWidth(), 2400);
  EXPECT_EQ(camera->Name(), "UICamera");
}

TEST_F(ScreenInputTest, AnimatorParametersGoBackToTheirDefaultsAtRebindAndSurviveACopy) {
  auto object = GameObject::Create("Hero");
  auto animator = object->AddComponent<Animator>();
  // Each default sits in the slot of its own type: 1.5 as the float, 3 as the integer, true as the
  // flag. The trigger has none and starts unset.
  animator->AddParameter({"Speed", 0, AnimatorControllerParameterType::Float, 1.5f});
  animator->AddParameter({"Level", 0, AnimatorControllerParameterType::Int, 0, 3});
  animator->AddParameter({"Alive", 0, AnimatorControllerParameterType::Bool, 0, 0, true});
  animator->AddParameter({"Hit", 0, AnimatorControllerParameterType::Trigger});
  const int32_t speed = Animator::StringToHash("Speed");
  // The hash is signed while these constants exceed the int32_t maximum, so the casts compare the
  // same 32 bits.
  EXPECT_EQ(Animator::StringToHash(""), static_cast<int32_t>(2166136261u));  // FNV-1a basis
  EXPECT_EQ(Animator::StringToHash("a"), static_cast<int32_t>(0xe40c292cu));

  animator->SetFloat(speed, 4.0f);
  animator->SetInteger(Animator::StringToHash("Level"), 7);
  animator->SetBool(Animator::StringToHash("Alive"), false);
  animator->SetTrigger(Animator::StringToHash("Hit"));
  EXPECT_EQ(animator->GetFloat(speed), 4.0f);
  EXPECT_TRUE(animator->GetBool(Animator::StringToHash("Hit")));
  // All four values were changed above, so each check below proves a return to the default, with
  // the trigger cleared.
  animator->Rebind();
  EXPECT_EQ(animator->GetFloat(speed), 1.5f);
  EXPECT_EQ(animator->GetInteger(Animator::StringToHash("Level")), 3);
  EXPECT_TRUE(animator->GetBool(Animator::StringToHash("Alive")));
  EXPECT_FALSE(animator->GetBool(Animator::StringToHash("Hit")));

  animator->SetInteger(speed, 1);  // a float asked as an integer: a warning, nothing set
  // A parameter of another type counts as not found, so the console gets one warning and the float
  // keeps its value.
  EXPECT_EQ(ConsoleWith("no parameter of hash").size(), 1u);
  EXPECT_EQ(animator->GetFloat(speed), 1.5f);

  auto copy = Instantiate(*object)->GetComponent<Animator>();
  ASSERT_EQ(copy->Parameters().size(), 4u);
  EXPECT_EQ(copy->GetInteger(Animator::StringToHash("Level")), 3);
}

}  // namespace
}  // namespace platform::engine
