/*
 * Tests components that drive an Animator from outside: a binding that copies a view model flag
 * into a bool parameter, and two switches that turn the animator itself off or on. The fixture
 * supplies a door whose animator has the parameter IsOpen. The binding test sets up its screen
 * while it is inactive, activates it, and then expects the parameter to match the flag one frame
 * after each change.
 */
#include "game/views/common/animation/animator_switches.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"
#include "core/views/view.h"
#include "platform/engine/animator.h"
#include "platform/engine/game_object.h"
#include "support/views/view_fixture.h"

namespace game {
namespace {

using platform::engine::Animator;
using platform::engine::GameObject;

class AnimatedDoorViewModel final : public core::RootSimpleViewModel {
 public:
  core::BoolProperty Open;
  VIEW_MODEL(AnimatedDoorViewModel, core::RootSimpleViewModel, VM_FIELD(Open))
};

class AnimatorSwitchesTest : public core::test::ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    door = GameObject::Create("Door", *uiRoot);
    animator = door->AddComponent<Animator>();
    animator->AddParameter(
        {.name = "IsOpen", .type = platform::engine::AnimatorControllerParameterType::Bool});
  }
  std::shared_ptr<GameObject> door;
  std::shared_ptr<Animator> animator;
};

TEST_F(AnimatorSwitchesTest, TheAnimatorFlagFollowsTheViewModelFlag) {
  auto screen = GameObject::Create("Screen", *uiRoot);
  screen->SetActive(false);
  screen->AddComponent<core::View<AnimatedDoorViewModel>>();
  auto binding = GameObject::Create("Binding", *screen)->AddComponent<SingleAnimationController>();
  binding->Path.SetPath("Open");
  binding->Animator = animator;
  binding->AnimationName = "IsOpen";
  screen->SetActive(true);
  auto& model = dynamic_cast<AnimatedDoorViewModel&>(
      *screen->GetComponent<core::IView>()->DataContext()->ViewModel());
  const int32_t hash = Animator::StringToHash("IsOpen");
  // Each value differs from the one before it, so the parameter has to follow changes in both
  // directions.
  for (bool open : {true, false, true}) {
    model.Open.Set(open);
    RunFrame();
    EXPECT_EQ(animator->GetBool(hash), open);
  }
}

TEST_F(AnimatorSwitchesTest, TheSwitchesTurnTheAnimatorOffAndOn) {
  auto holder = GameObject::Create("Holder", *uiRoot);
  holder->SetActive(false);
  auto onDisable = holder->AddComponent<AnimateOnDisable>();
  onDisable->_animator = animator;
  // The animator belongs to the door and not to this holder, so what happens to it can only come
  // from the component being enabled and disabled.
  holder->SetActive(true);
  EXPECT_FALSE(animator->Enabled());
  onDisable->SetEnabled(false);
  EXPECT_TRUE(animator->Enabled());

  auto disabler = door->AddComponent<DisableAnimator>();
  // No animator is assigned here; the component has to find the one on its own object.
  disabler->DisableAnimatorOnEvent();
  EXPECT_FALSE(animator->Enabled());
  // This object has no animator, and the call must simply return. Nothing is asserted: reaching
  // the end is the check.
  GameObject::Create("Bare", *uiRoot)->AddComponent<DisableAnimator>()->DisableAnimatorOnEvent();
}

}  // namespace
}  // namespace game
