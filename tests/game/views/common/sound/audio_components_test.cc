/*
 * Checks that the audio components turn pointer clicks and animation callbacks into posts to the
 * sound service. A journal takes the service's place for the length of a test and notes each post
 * as text, so the tests compare event name and target object in one string. One test sends clicks
 * through a small button tree, the other feeds speed, crouch and clip number to the step sounds
 * case by case.
 */
#include "game/views/common/sound/audio_components.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/canvas_group.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/selectable.h"
#include "support/engine/engine_fixture.h"
#include "support/scoped_service.h"

namespace game {
namespace {

using ::testing::ElementsAre;

// Notes "<event>@<object name>" per post.
class AudioComponentsSoundJournal final : public ISoundViewService {
 public:
  void PostEvent(std::string_view eventName,
                 std::shared_ptr<platform::engine::GameObject> eventTarget) override {
    // A null target leaves the part after the "@" empty instead of being dereferenced.
    posts.push_back(std::string(eventName) + "@" + (eventTarget ? eventTarget->Name() : ""));
  }
  void PostEvent(SoundEventId eventId,
                 std::shared_ptr<platform::engine::GameObject> eventTarget) override {
    // Forwards to the overload above, so a post by id is noted in the same form as a post by name.
    PostEvent(SoundEventIdExtensions::EventName(eventId), std::move(eventTarget));
  }
  void SetListenerParent(platform::engine::Transform&) override {}
  std::vector<std::string> posts;
};

class AudioComponentsTest : public platform::engine::test::EngineFixture {
 protected:
  std::shared_ptr<AudioComponentsSoundJournal> sound =
      std::make_shared<AudioComponentsSoundJournal>();
  // Must stay below the journal: members are built in order, so the slot receives a finished
  // object, and it is destroyed before the journal pointer.
  core::test::ScopedService<ISoundViewService> _soundSlot{sound};
};

TEST_F(AudioComponentsTest, APointerClickPostsOnTheChosenObjectOrItsOwnBesideTheButton) {
  auto canvas = host->CreateObject("Canvas");
  canvas->AddComponent<platform::engine::UiInputReceiver>();
  auto button = platform::engine::GameObject::Create("Button", *canvas);
  auto control = button->AddComponent<platform::engine::Button>();
  int clicks = 0;
  // Declared after the counter it captures by reference, so it unsubscribes before the counter
  // goes away.
  auto subscription = control->Clicked.SubscribeScoped([&] { ++clicks; });
  auto click = button->AddComponent<AudioOnClick>();
  click->SoundEventName = "ui_click";
  auto label = platform::engine::GameObject::Create("Label", *button);
  // A click on the label reaches the button's object, the nearest with click handlers.
  EXPECT_TRUE(platform::engine::PointerEvents::Click(*label));
  auto other = host->CreateObject("Panel");
  // Until now the target was unset and the component's own object was used. The click still lands
  // on the button, but the post must name the panel.
  click->GameObject = other;
  EXPECT_TRUE(platform::engine::PointerEvents::Click(*button));
  // Disables the sound alone. The button goes on counting, which is why three clicks stand against
  // two posts.
  click->SetEnabled(false);
  EXPECT_TRUE(platform::engine::PointerEvents::Click(*button));
  EXPECT_THAT(sound->posts, ElementsAre("ui_click@Button", "ui_click@Panel"));
  EXPECT_EQ(clicks, 3);
}

TEST_F(AudioComponentsTest, StepSoundsFollowSpeedCrouchAndClip) {
  auto character = host->CreateObject("Hero");
  auto animator = character->AddComponent<platform::engine::Animator>();
  animator->AddParameter({"Speed", platform::engine::Animator::StringToHash("Speed")});
  platform::engine::AnimatorControllerParameter crouch;
  crouch.name = "Crouch";
  crouch.nameHash = platform::engine::Animator::StringToHash("Crouch");
  // The type has to be set because this parameter is written with SetBool. The speed parameter
  // above keeps the default type and is written with SetFloat.
  crouch.type = platform::engine::AnimatorControllerParameterType::Bool;
  animator->AddParameter(crouch);
  auto steps = character->AddComponent<AudioOnAnimation>();

  struct Case {
    float speed;
    bool crouch;
    int32_t clip;
    bool sounds;
  };
  // A clip sounds only in its own speed range, so that of several blended clips just one is heard.
  // Standing, clip 2 sounds at 0.3, clip 3 at 0.75 and clip 0 at 0.95, while clip 3 is silent at
  // 0.6 and 0.9. Crouching, clip 10 sounds at 0.3 and clip 11 at 0.7, and the standing clips stay
  // silent.
  const Case cases[] = {
      {0.75f, false, 2, false}, {0.75f, false, 3, true},  {0.75f, false, 0, false},
      {0.95f, false, 1, false}, {0.95f, false, 0, true},  {0.3f, false, 1, false},
      {0.3f, false, 2, true},   {0.6f, false, 3, false},  {0.9f, false, 3, false},
      {0.3f, false, 10, false}, {0.05f, false, 3, false}, {0.7f, true, 10, false},
      {0.7f, true, 11, true},   {0.3f, true, 11, false},  {0.3f, true, 10, true},
      {0.6f, true, 3, false},   {0.3f, true, 0, false},
  };
  for (const auto& c : cases) {
    sound->posts.clear();
    // The animator keeps its values between cases, so both parameters are written each time.
    animator->SetFloat(platform::engine::Animator::StringToHash("Speed"), c.speed);
    animator->SetBool(platform::engine::Animator::StringToHash("Crouch"), c.crouch);
    steps->PlayStepSound(c.clip);
    if (c.sounds) {
      EXPECT_THAT(sound->posts,
                  ElementsAre(c.crouch ? "player_sneak_walk@Hero" : "player_walk@Hero"))
          << c.speed << " " << c.crouch << " " << c.clip;
    } else {
      EXPECT_TRUE(sound->posts.empty()) << c.speed << " " << c.crouch << " " << c.clip;
    }
  }
  sound->posts.clear();
  // The name is posted as given. The last case left the animator in a state where its step was
  // silent, and that must not matter here.
  steps->PlayAudioOnAnimation("player_jump");
  EXPECT_THAT(sound->posts, ElementsAre("player_jump@Hero"));

  // This object has no animator to read a speed from, so the step must be dropped quietly.
  auto without = host->CreateObject("Prop")->AddComponent<AudioOnAnimation>();
  sound->posts.clear();
  without->PlayStepSound(3);
  EXPECT_TRUE(sound->posts.empty());
}

}  // namespace
}  // namespace game
