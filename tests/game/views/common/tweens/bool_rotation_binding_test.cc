/*
 * Checks that a bool property of a view model drives a rotation tween through a binding. The
 * fixture builds an inactive screen with the view and a child holding the binding, so a test can
 * finish the wiring before it activates the screen. Running a frame then delivers the queued
 * property change, and the test reads the pivot's rotation or the captured log.
 */
#include "game/views/common/tweens/bool_rotation_binding.h"

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>

#include "base/exceptions.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"
#include "core/views/view.h"
#include "game/views/common/tweens/value_tweens.h"
#include "logging/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "support/log_capture.h"
#include "support/views/view_fixture.h"

namespace game {
namespace {

using platform::engine::GameObject;
using platform::engine::Quaternion;

class RotationScreenViewModel final : public core::RootSimpleViewModel {
 public:
  core::BoolProperty Open;
  VIEW_MODEL(RotationScreenViewModel, core::RootSimpleViewModel, VM_FIELD(Open))
};

class BoolRotationBindingTest : public core::test::ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    screen = GameObject::Create("Screen", *uiRoot);
    screen->SetActive(false);
    screen->AddComponent<core::View<RotationScreenViewModel>>();
    binding = GameObject::Create("Arrow", *screen)->AddComponent<BoolRotationBinding>();
    binding->Path.SetPath("Open");
  }

  RotationScreenViewModel& ViewModel() {
    // The reference cast throws std::bad_cast if the context holds another type, so a wrongly
    // wired fixture stops here and not at a later assertion.
    return dynamic_cast<RotationScreenViewModel&>(
        *screen->GetComponent<core::IView>()->DataContext()->ViewModel());
  }

  std::shared_ptr<GameObject> screen;
  std::shared_ptr<BoolRotationBinding> binding;
};

// Compares component by component, so a quaternion with all four signs flipped fails although it
// stands for the same rotation.
void ExpectRotation(const GameObject& object, const Quaternion& expected) {
  const Quaternion q = object.GetTransform().LocalRotation();
  EXPECT_NEAR(q.x, expected.x, 1e-5);
  EXPECT_NEAR(q.y, expected.y, 1e-5);
  EXPECT_NEAR(q.z, expected.z, 1e-5);
  EXPECT_NEAR(q.w, expected.w, 1e-5);
}

TEST_F(BoolRotationBindingTest, TheFlagPlaysTheTweenForwardOrBackward) {
  // An inactive tween jumps to the end of its run.
  auto pivot = GameObject::Create("Pivot", *uiRoot);
  pivot->SetActive(false);
  auto tween = pivot->AddComponent<TweenRotation>();
  tween->_tweenTarget = std::static_pointer_cast<platform::engine::Transform>(
      pivot->GetTransform().shared_from_this());
  tween->_from = {0, 0, 0};
  tween->_to = {0, 0, 90};
  binding->Tweener = tween;
  // Inverted, the initial false of Open plays the tween forward to 90 degrees, and setting it to
  // true plays it back to 0.
  binding->Invert = true;
  screen->SetActive(true);
  RunFrame();
  ExpectRotation(*pivot, Quaternion::Euler({0, 0, 90}));

  ViewModel().Open.Set(true);
  RunFrame();
  ExpectRotation(*pivot, Quaternion::Euler({0, 0, 0}));
}

TEST_F(BoolRotationBindingTest, WithoutItsTweenTheChangeFailsWithANullReference) {
  screen->SetActive(true);
  RunFrame();
  auto failure = logs.Find(logging::LoggingLevel::Error, "Error in properties queue");
  // The failure is dereferenced below, so the test has to stop here when nothing was logged.
  ASSERT_TRUE(failure);
  bool nullReference = false;
  try {
    // The log keeps the exception as a pointer, and rethrowing it is how its type is found out.
    // The catch-all swallows other types so that they fail the expectation below.
    std::rethrow_exception(failure->Exception);
  } catch (const base::NullReferenceException&) {
    nullReference = true;
  } catch (...) {
  }
  EXPECT_TRUE(nullReference);
}

}  // namespace
}  // namespace game
