/*
 * Checks the helpers that views use around engine objects: finding or adding a component, walking
 * children, carrying animator parameters over a rebind, insetting a panel by the safe area,
 * keeping the screen on and ending a thread's profiling. Tests that need objects create them
 * through the fixture's host, and the safe area test runs a frame before it looks at the result.
 * Screen and thread profiling keep static state, so each test that depends on it sets or resets it
 * first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/exceptions.h"
#include "game/views/common/add_intend_from_safe_area.h"
#include "game/views/common/animator_extension.h"
#include "game/views/common/game_object_extensions.h"
#include "game/views/common/profiler.h"
#include "game/views/common/screen_service.h"
#include "platform/engine/animator.h"
#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/profiler.h"
#include "platform/engine/screen.h"
#include "platform/engine/transform.h"
#include "support/engine/engine_fixture.h"

namespace game {
namespace {

using platform::engine::Animator;
using platform::engine::AnimatorControllerParameter;
using platform::engine::AnimatorControllerParameterType;
using platform::engine::GameObject;
using platform::engine::RectTransform;

class ViewExtensionsTest : public platform::engine::test::EngineFixture {};

TEST_F(ViewExtensionsTest, GetComponentOrAddAddsOnlyWhenMissing) {
  auto object = host->CreateObject("Object");
  auto first = GameObjectExtensions::GetComponentOrAdd<platform::engine::Camera>(*object);
  EXPECT_EQ(GameObjectExtensions::GetComponentOrAdd<platform::engine::Camera>(*object), first);
  // Equal pointers alone would not reveal a second camera left on the object, so the cameras are
  // counted as well.
  std::vector<std::shared_ptr<platform::engine::Camera>> cameras;
  object->GetComponents(cameras);
  EXPECT_EQ(cameras.size(), 1u);
}

TEST_F(ViewExtensionsTest, GetChildrenWalksTheDirectChildrenAgainAtEachEnumeration) {
  auto parent = host->CreateObject("Parent");
  for (const char* name : {"A", "B", "C"}) GameObject::Create(name, *parent);
  // The grandchild must never appear in the names below, which shows that the walk does not
  // descend.
  GameObject::Create("Grandchild", *parent->GetChild(0));
  // Calls GetChildren afresh each time, so the second call has to see the new order.
  const auto names = [&] {
    std::vector<std::string> seen;
    for (auto* child : GameObjectExtensions::GetChildren(parent->GetTransform())) {
      seen.push_back(child->Owner().Name());
    }
    return seen;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C"}));
  parent->GetChild(0)->GetTransform().SetAsLastSibling();
  EXPECT_EQ(names(), (std::vector<std::string>{"B", "C", "A"}));
  // After A has moved to the end, the first child is B, which has no children. A would not do as
  // the leaf, since it holds the grandchild.
  auto leaf = parent->GetChild(0);
  const auto children = GameObjectExtensions::GetChildren(leaf->GetTransform());
  EXPECT_EQ(children.begin(), children.end());
}

TEST_F(ViewExtensionsTest, SavingAndLoadingAroundARebindKeepsEveryParameter) {
  auto animator = host->CreateObject("Actor")->AddComponent<Animator>();
  // Registers a parameter and returns its hash, by which the animator's setters and getters
  // address it.
  const auto add = [&](const char* name, AnimatorControllerParameterType type) {
    AnimatorControllerParameter parameter;
    parameter.name = name;
    parameter.type = type;
    animator->AddParameter(parameter);
    return Animator::StringToHash(name);
  };
  const int32_t speed = add("Speed", AnimatorControllerParameterType::Float);
  const int32_t weapon = add("Weapon", AnimatorControllerParameterType::Int);
  const int32_t dead = add("Dead", AnimatorControllerParameterType::Bool);
  const int32_t hit = add("Hit", AnimatorControllerParameterType::Trigger);
  animator->SetFloat(speed, 2.5f);
  animator->SetInteger(weapon, 3);
  animator->SetBool(dead, true);
  animator->SetTrigger(hit);

  // Saving has to come before Rebind, which puts the values back to their defaults, as the zero
  // speed below shows.
  const auto saved = AnimatorExtension::SaveAnimatorState(*animator);
  ASSERT_EQ(saved.size(), 4u);
  EXPECT_EQ(saved[0].Parameter.name, "Speed");
  animator->Rebind();
  EXPECT_FLOAT_EQ(animator->GetFloat(speed), 0.0f);
  AnimatorExtension::LoadAnimatorState(*animator, saved);
  EXPECT_FLOAT_EQ(animator->GetFloat(speed), 2.5f);
  EXPECT_EQ(animator->GetInteger(weapon), 3);
  EXPECT_TRUE(animator->GetBool(dead));
  // A trigger has no getter of its own here; its pending state is read as a bool.
  EXPECT_TRUE(animator->GetBool(hit));

  // 7 is none of the four types saved above, and saving then throws instead of leaving the
  // parameter out. It is added last because it would make the earlier save throw too.
  add("Odd", static_cast<AnimatorControllerParameterType>(7));
  EXPECT_THROW(AnimatorExtension::SaveAnimatorState(*animator), base::ArgumentOutOfRangeException);
}

TEST_F(ViewExtensionsTest, TheSafeAreaInsetsContentSymmetricallyByTheLargerSide) {
  struct Case {
    platform::engine::SafeAreaInsets insets;
    float inset;  // 0: left as it was
  };
  // Only the first two numbers count, and the larger one is used on both sides: {30, 60, 10, 0}
  // gives max(30, 60) = 60. With {0, 0, 40, 40} both are zero and the rectangle is left as it was.
  for (const Case& c : std::vector<Case>{
           {{80, 0, 0, 0}, 80}, {{30, 60, 10, 0}, 60}, {{0, 0, 40, 40}, 0}, {{0, 0, 0, 0}, 0}}) {
    platform::engine::Screen::SetSafeAreaInsets(c.insets);
    auto canvas = host->CreateObject("Canvas");
    canvas->AddComponent<RectTransform>();
    auto panel = GameObject::Create("Panel", *canvas);
    auto rect = panel->AddComponent<RectTransform>();
    // A starting offset of (5, 7) tells the outcomes apart: it survives when there is no inset,
    // and is replaced, not added to, when there is one, so even y becomes 0.
    rect->SetOffsetMin({5, 7});
    panel->AddComponent<AddIntendFromSafeArea>();
    RunFrame();
    if (c.inset == 0) {
      EXPECT_EQ(rect->OffsetMin(), (platform::engine::Vector2{5, 7})) << c.insets.left;
    } else {
      EXPECT_EQ(rect->OffsetMin(), (platform::engine::Vector2{c.inset, 0})) << c.insets.left;
      // The upper corner's offset is negative because moving it inward means moving it left.
      EXPECT_EQ(rect->OffsetMax(), (platform::engine::Vector2{-c.inset, 0})) << c.insets.left;
    }
  }
  // Without a layout rectangle nothing happens.
  platform::engine::Screen::SetSafeAreaInsets({80, 0, 0, 0});
  auto plain = host->CreateObject("Plain");
  plain->AddComponent<AddIntendFromSafeArea>();
  RunFrame();
  // The component must also stay silent, so no console message may mention it.
  EXPECT_TRUE(ConsoleWith("AddIntendFromSafeArea").empty());
}

TEST_F(ViewExtensionsTest, TheScreenServiceSetsAndClearsTheKeepOnFlag) {
  auto screen = std::make_shared<ScreenService>();
  screen->NeverSleep();
  EXPECT_TRUE(platform::engine::Screen::KeepScreenOn());
  screen->SystemSetting();
  EXPECT_FALSE(platform::engine::Screen::KeepScreenOn());
}

TEST_F(ViewExtensionsTest, ProfilerStopEndsTheCallingThreadsRegistration) {
  platform::engine::ThreadProfiling::ResetForTesting();
  auto profiler = std::make_shared<Profiler>();
  std::thread::id userThread;
  std::thread worker([&] {
    // The id is taken inside the worker, because a joined std::thread object no longer reports it.
    userThread = std::this_thread::get_id();
    profiler->Start("User thread", "User thread");
    profiler->Stop();
  });
  // Joining first makes the id written by the worker ready to read here.
  worker.join();
  EXPECT_EQ(platform::engine::ThreadProfiling::EndedCount(userThread), 1);
  // The test's own thread never called Stop, so its count must stay at zero.
  EXPECT_EQ(platform::engine::ThreadProfiling::EndedCount(std::this_thread::get_id()), 0);
}

}  // namespace
}  // namespace game
