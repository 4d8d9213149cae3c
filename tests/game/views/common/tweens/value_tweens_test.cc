/*
 * Runs the concrete tween types against their target components and checks what each one writes. A
 * table test takes them through the same steps: add the target, add the tween, apply the fraction
 * 0.5 and read the target back. The order matters, because a tween looks for its target when it
 * wakes, which on an active object happens as it is added. The remaining tests cover single types:
 * ignored settings, pressing and releasing, what disabling restores, the object lists of the size
 * tween, and who owns a changed material.
 */
#include "game/views/common/tweens/value_tweens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/views/common/bindings/progress_bar_pro.h"
#include "game/views/common/hsv_target/hsv_changeable.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/material.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/renderer.h"
#include "platform/engine/shader.h"
#include "platform/engine/transform.h"
#include "support/engine/engine_fixture.h"

namespace game {
namespace {

using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::RectTransform;
using platform::engine::Vector2;
using platform::engine::Vector3;

// An HSV target that records what it is given.
class RecordingHsvTarget final : public platform::engine::Component, public IHsvChangeable {
 public:
  Vector3 CurrentHsv() const override { return current; }
  // The timed overload records nothing, so `current` changes only through the single-value
  // overload or a reset.
  void SetHsv(Vector3 /*from*/, Vector3 /*to*/, float /*duration*/,
              const platform::engine::AnimationCurve* /*curve*/) override {}
  void SetHsv(Vector3 value) override { current = value; }
  void ResetHsv() override { current = {}; }
  bool IsHaveOwnTweener() const override { return false; }

  // Three different non-zero values make it recognisable when a tween takes its start from the
  // target.
  Vector3 current{0.2f, 0.4f, 0.6f};
  ENGINE_COMPONENT(RecordingHsvTarget, Component);
};

class ValueTweensTest : public platform::engine::test::EngineFixture {
 protected:
  // The anchored-position and size tweens work on a RectTransform, so it has to be there before
  // the tween is added.
  std::shared_ptr<GameObject> UiObject(const std::string& name) {
    auto object = host->CreateObject(name);
    object->AddComponent<RectTransform>();
    return object;
  }
};

void ExpectVectorNear(Vector3 actual, Vector3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-5) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-5) << what;
}

TEST_F(ValueTweensTest, EveryValueTweenAppliesTheHalfwayValueToTheTargetItFoundAtWake) {
  // Halfway between these two is {3, 6, 8}, the value that several checks below expect in full or
  // in part.
  const Vector3 from{2, 4, 6};
  const Vector3 to{4, 8, 10};
  struct Case {
    std::string name;
    // Builds the tween on `object` (active) and answers it.
    std::function<std::shared_ptr<Tweener>(GameObject& object)> make;
    std::function<void(GameObject& object)> check;
  };
  const std::vector<Case> cases = {
      {"position", [](GameObject& o) { return o.AddComponent<TweenPosition>(); },
       [](GameObject& o) {
         ExpectVectorNear(o.GetTransform().LocalPosition(), {3, 6, 8}, "position");
       }},
      {"anchored", [](GameObject& o) { return o.AddComponent<TweenAnchoredPosition>(); },
       [](GameObject& o) {
         EXPECT_EQ(dynamic_cast<RectTransform&>(o.GetTransform()).AnchoredPosition(),
                   (Vector2{3, 6}));
       }},
      {"rotation",
       [](GameObject& o) {
         auto t = o.AddComponent<TweenRotation>();
         // Blends the two end quaternions, which the check below works out by hand.
         t->UseQuaternionLerp = true;
         return t;
       },
       [](GameObject& o) {
         // The normalised component-wise mean of the end rotations.
         const auto a = platform::engine::Quaternion::Euler({2, 4, 6});
         const auto b = platform::engine::Quaternion::Euler({4, 8, 10});
         const float mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2, mz = (a.z + b.z) / 2,
                     mw = (a.w + b.w) / 2;
         // The mean of two different unit quaternions is shorter than 1, so it has to be divided
         // by its length to be a rotation again.
         const float n = std::sqrt(mx * mx + my * my + mz * mz + mw * mw);
         const auto q = o.GetTransform().LocalRotation();
         EXPECT_NEAR(q.x, mx / n, 1e-6);
         EXPECT_NEAR(q.y, my / n, 1e-6);
         EXPECT_NEAR(q.z, mz / n, 1e-6);
         EXPECT_NEAR(q.w, mw / n, 1e-6);
       }},
      {"size", [](GameObject& o) { return o.AddComponent<TweenSizeDelta>(); },
       [](GameObject& o) {
         EXPECT_EQ(dynamic_cast<RectTransform&>(o.GetTransform()).SizeDelta(), (Vector2{3, 6}));
       }},
      {"press",
       [](GameObject& o) {
         // The scale has to be set before the tween is added, because the tween takes its normal
         // scale on waking. Halfway from 1 to the pressed 0.9 is 0.95, and z stays at 1.
         o.GetTransform().SetLocalScale({1, 1, 1});
         return o.AddComponent<TweenSizeOnPress>();
       },
       [](GameObject& o) {
         ExpectVectorNear(o.GetTransform().LocalScale(), {0.95f, 0.95f, 1}, "press");
       }},
      {"alpha",
       [](GameObject& o) {
         o.AddComponent<platform::engine::CanvasGroup>();
         return o.AddComponent<TweenCanvasGroupAlpha>();
       },
       [](GameObject& o) {
         // Alpha takes the x of the vector and is not limited to 1 here.
         EXPECT_FLOAT_EQ(o.GetComponent<platform::engine::CanvasGroup>()->Alpha, 3.0f);
       }},
      {"colour",
       [](GameObject& o) {
         o.AddComponent<platform::engine::Image>();
         auto t = o.AddComponent<TweenColor>();
         // The colour tween has its own pair of ends and ignores the vectors set in the loop
         // below. Green, for example, is halfway from 1 to 0.5, which gives 0.75.
         t->_colorFrom = {1, 1, 1, 1};
         t->_colorTo = {0, 0.5f, 0, 0};
         return t;
       },
       [](GameObject& o) {
         EXPECT_EQ(o.GetComponent<platform::engine::Image>()->GraphicColor,
                   (Color{0.5f, 0.75f, 0.5f, 0.5f}));
       }},
      {"hsv",
       [](GameObject& o) {
         o.AddComponent<RecordingHsvTarget>();
         return o.AddComponent<TweenHsv>();
       },
       [](GameObject& o) {
         ExpectVectorNear(o.GetComponent<RecordingHsvTarget>()->current, {3, 6, 8}, "hsv");
       }},
      {"material",
       [](GameObject& o) {
         o.AddComponent<platform::engine::Renderer>()->SetSharedMaterial(
             std::make_shared<platform::engine::Material>("Unlit"));
         return o.AddComponent<TweenMaterialFloatParameter>();
       },
       [](GameObject& o) {
         auto renderer = o.GetComponent<platform::engine::Renderer>();
         // Only the x of the halfway vector, 3, reaches the float parameter.
         EXPECT_FLOAT_EQ(
             renderer->GetMaterial()->GetFloat(platform::engine::Shader::PropertyToID("_Part0")),
             3.0f);
       }},
      {"progress",
       [](GameObject& o) {
         // The bar's own animation is off, so its value can be read right after the tween sets it.
         // The expected 0.5 is the plain fraction, not a blend of the two vectors.
         o.AddComponent<ProgressBarPro>()->AnimateBar = false;
         return o.AddComponent<TweenProgress>();
       },
       [](GameObject& o) { EXPECT_FLOAT_EQ(o.GetComponent<ProgressBarPro>()->Value(), 0.5f); }},
  };
  for (const Case& c : cases) {
    auto object = UiObject(c.name);
    auto tween = c.make(*object);
    // The press tween works out its ends from the scale it found on waking. Overwriting them would
    // replace the 1 to 0.9 range that its check relies on.
    if (!dynamic_cast<TweenSizeOnPress*>(tween.get())) {
      tween->_from = from;
      tween->_to = to;
    }
    EXPECT_TRUE(tween->ValidTarget()) << c.name;
    tween->TweenImmediately(0.5f);
    c.check(*object);
  }
}

TEST_F(ValueTweensTest, WithoutATargetARunAppliesNothingAndEndsInItsFirstStep) {
  auto object = host->CreateObject("Bare");
  auto tween = object->AddComponent<TweenColor>();
  std::vector<std::string> calls;
  tween->AddOnStart([&] { calls.push_back("start"); });
  tween->AddOnFinished([&] { calls.push_back("finish"); });
  EXPECT_FALSE(tween->ValidTarget());
  tween->Play();
  EXPECT_FALSE(tween->Running());
  RunFrame();
  // A run without a target still calls its start callbacks, but it is dropped without a finish.
  // Code that waits for the finish of such a tween gets no call.
  EXPECT_EQ(calls, std::vector<std::string>{"start"});
}

TEST_F(ValueTweensTest, TheProgressTweenIgnoresItsCurveAndTheHsvTweenItsFrom) {
  auto object = UiObject("Bar");
  auto bar = object->AddComponent<ProgressBarPro>();
  bar->AnimateBar = false;
  auto progress = object->AddComponent<TweenProgress>();
  // A cubic through these flat-ended keys gives 0.15625 at 0.25, so a bar value of exactly 0.25
  // shows that the curve was not applied.
  progress->Curve = platform::engine::AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 0}});
  progress->TweenImmediately(0.25f);
  EXPECT_FLOAT_EQ(bar->Value(), 0.25f);

  auto target = object->AddComponent<RecordingHsvTarget>();
  auto hsv = object->AddComponent<TweenHsv>();
  // The start passed here is replaced by the target's current value, as the next line shows. The
  // zero duration then applies the end value at once.
  hsv->Play(0.0f, Vector3{9, 9, 9}, Vector3{1, 1, 1});
  EXPECT_EQ(hsv->_from, (Vector3{0.2f, 0.4f, 0.6f}));
  EXPECT_EQ(target->current, (Vector3{1, 1, 1}));
}

TEST_F(ValueTweensTest, PressShrinksReleaseRestoresAndDisablingPutsBackTheWakeScale) {
  auto object = UiObject("Button");
  auto press = object->AddComponent<TweenSizeOnPress>();
  // With zero duration the scale changes inside the press and release events, so no frame is
  // needed between them.
  press->_duration = 0.0f;
  platform::engine::PointerEvents::Press(*object, {});
  ExpectVectorNear(object->GetTransform().LocalScale(), {0.9f, 0.9f, 1}, "pressed");
  platform::engine::PointerEvents::Release(*object, {});
  ExpectVectorNear(object->GetTransform().LocalScale(), {1, 1, 1}, "released");

  press->_duration = 1.0f;
  RunFrame(0.0f);
  platform::engine::PointerEvents::Press(*object, {});
  RunFrame(0.5f);
  // Disabled in the middle of the shrink, the button must not stay at a partial scale, so the
  // scale found on waking is put back.
  press->SetEnabled(false);
  ExpectVectorNear(object->GetTransform().LocalScale(), {1, 1, 1}, "disabled");
}

TEST_F(ValueTweensTest, ADisabledAlphaTweenShowsItsFromAlpha) {
  auto object = UiObject("Fade");
  auto group = object->AddComponent<platform::engine::CanvasGroup>();
  auto fade = object->AddComponent<TweenCanvasGroupAlpha>();
  fade->_from = {0.2f, 0, 0};
  fade->_to = {1, 0, 0};
  fade->_duration = 1.0f;
  RunFrame(0.0f);
  fade->Play();
  RunFrame(0.5f);
  // Halfway from 0.2 to 1 is 0.2 + 0.8 * 0.5 = 0.6.
  EXPECT_FLOAT_EQ(group->Alpha, 0.6f);
  fade->SetEnabled(false);
  // Disabling puts back the start alpha, neither the 0.6 reached so far nor the end value.
  EXPECT_FLOAT_EQ(group->Alpha, 0.2f);
}

TEST_F(ValueTweensTest, ASizeDeltaRunHidesBothObjectListsAndShowsOneAtItsEnd) {
  auto object = UiObject("Panel");
  auto collapsedOnly = GameObject::Create("Collapsed", *object);
  auto expandedOnly = GameObject::Create("Expanded", *object);
  expandedOnly->SetActive(false);
  auto size = object->AddComponent<TweenSizeDelta>();
  // A forward run ends by showing the AfterFinished list, and a reverse run ends by showing the
  // AfterStart list. Both lists are hidden while a run is under way.
  size->InvertStateAfterStart = {collapsedOnly};
  size->InvertStateAfterFinished = {expandedOnly};
  size->_to = {100, 50, 0};
  bool otherCalled = false;
  // Registered before the play on purpose: with object lists set, Play drops the callbacks added
  // earlier. A caller that needs the finish cannot rely on one added beforehand.
  size->AddOnFinished([&] { otherCalled = true; });

  RunFrame(0.0f);
  size->Play(1.0f);
  EXPECT_FALSE(collapsedOnly->ActiveSelf());
  EXPECT_FALSE(expandedOnly->ActiveSelf());
  RunFrame(1.0f);
  EXPECT_TRUE(expandedOnly->ActiveSelf());
  EXPECT_FALSE(collapsedOnly->ActiveSelf());
  EXPECT_FALSE(otherCalled);  // dropped by the switching play

  size->PlayReverse(1.0f);
  EXPECT_FALSE(expandedOnly->ActiveSelf());
  RunFrame(1.0f);
  EXPECT_TRUE(collapsedOnly->ActiveSelf());
  EXPECT_FALSE(expandedOnly->ActiveSelf());
  // `_from` was left at its default, so the reverse run ends at a size of zero.
  EXPECT_EQ(dynamic_cast<RectTransform&>(object->GetTransform()).SizeDelta(), (Vector2{0, 0}));
}

TEST_F(ValueTweensTest, TheMaterialTweenChangesARendererOwnCopyNotTheSharedMaterial) {
  auto shared = std::make_shared<platform::engine::Material>("Glow");
  // Counted after the shared material exists, so the one extra material below is the renderer's
  // own copy. It appears as soon as the tween is added, before a run starts.
  const int before = platform::engine::Material::LiveCount();
  auto object = host->CreateObject("Crystal");
  auto renderer = object->AddComponent<platform::engine::Renderer>();
  renderer->SetSharedMaterial(shared);
  auto glow = object->AddComponent<TweenMaterialFloatParameter>();
  EXPECT_EQ(platform::engine::Material::LiveCount(), before + 1);
  glow->Play(0.0f, 0.0f, 2.0f);
  const int id = platform::engine::Shader::PropertyToID("_Part0");
  EXPECT_FLOAT_EQ(glow->Material()->GetFloat(id), 2.0f);
  // The shared material does not even have the property, so other renderers using it would not see
  // the change.
  EXPECT_FALSE(shared->HasProperty(id));
}

}  // namespace
}  // namespace game
