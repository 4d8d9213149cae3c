/*
 * Checks how renderers share or copy materials, how material properties survive a copy, the
 * turning order of Euler angles, and how press and release find a handler. The material tests
 * compare the count of live materials before and after a step, which reveals a copy that is made
 * too often or kept too long. The quaternion test needs no engine host and therefore uses no
 * fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/material.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/renderer.h"
#include "platform/engine/shader.h"
#include "platform/engine/vector.h"
#include "support/engine/engine_fixture.h"

namespace platform::engine {
namespace {

class RenderingStateTest : public test::EngineFixture {};

TEST_F(RenderingStateTest, ARendererCopiesItsSharedMaterialOnceAtTheFirstReadAndCountsIt) {
  // The later counts are taken relative to this one, so materials already alive elsewhere do not
  // disturb the test.
  const int before = Material::LiveCount();
  auto shared = std::make_shared<Material>("Standard");
  const int tint = Shader::PropertyToID("_Tint");
  EXPECT_EQ(Shader::PropertyToID("_Tint"), tint);
  EXPECT_NE(Shader::PropertyToID("_Other"), tint);
  shared->SetFloat(tint, 0.5f);
  {
    auto renderer = host->CreateObject("Rock")->AddComponent<Renderer>();
    renderer->SetSharedMaterial(shared);
    EXPECT_EQ(Material::LiveCount(), before + 1);
    // The first read makes the copy and the count rises to before + 2; the second read returns the
    // same pointer and adds nothing.
    auto own = renderer->GetMaterial();
    EXPECT_EQ(renderer->GetMaterial(), own);
    EXPECT_EQ(Material::LiveCount(), before + 2);
    EXPECT_EQ(own->Name(), "Standard (Instance)");
    EXPECT_FLOAT_EQ(own->GetFloat(tint), 0.5f);
    // Writing to the copy must leave the shared material at 0.5.
    own->SetFloat(tint, 1.0f);
    EXPECT_FLOAT_EQ(shared->GetFloat(tint), 0.5f);
    renderer->SetSharedMaterial(shared);  // drops the copy
    // The local pointer also holds the copy, so the count falls back to before + 1 only once this
    // is released too.
    own = nullptr;
    EXPECT_EQ(Material::LiveCount(), before + 1);
  }
}

TEST_F(RenderingStateTest, TexturePropertiesAreCopiedAndAnAssignedMaterialIsReadUncopied) {
  auto bricks = std::make_shared<Texture>("Bricks", 8, 8);
  auto wall = std::make_shared<Material>("Wall");
  wall->SetTexture("_MainTex", bricks);
  // A null texture still creates the property: it is counted among the two names and found by
  // HasProperty.
  wall->SetTexture("_BumpMap", nullptr);
  // The old entry shows that the call replaces the list's contents: appending would give three
  // names, not two.
  std::vector<std::string> names{"stale"};
  wall->GetTexturePropertyNames(names);
  EXPECT_EQ(names.size(), 2U);
  EXPECT_TRUE(wall->HasProperty(Shader::PropertyToID("_BumpMap")));
  auto copy = Material::CopyOf(*wall);
  EXPECT_EQ(copy->GetTexture(Shader::PropertyToID("_MainTex")), bricks);
  copy->SetMainColor(Color{1, 0, 0, 1});
  EXPECT_EQ(copy->GetColor(Shader::PropertyToID("_Color")), (Color{1, 0, 0, 1}));

  auto renderer = host->CreateObject("Wall")->AddComponent<Renderer>();
  renderer->SetMaterial(copy);
  // Taken after the copy was made by hand, so an unchanged count means that GetMaterial handed
  // back the assigned material without copying it again.
  const int count = Material::LiveCount();
  EXPECT_EQ(renderer->GetMaterial(), copy);
  EXPECT_EQ(renderer->SharedMaterial(), copy);
  EXPECT_EQ(Material::LiveCount(), count);
}

TEST(QuaternionEulerTest, EulerAnglesTurnAboutZThenXThenY) {
  const Quaternion z = Quaternion::Euler({0, 0, 90});
  const Quaternion expected = Quaternion::AroundZ(90);
  EXPECT_NEAR(z.z, expected.z, 1e-6);
  EXPECT_NEAR(z.w, expected.w, 1e-6);
  // (90, 90, 0): x first sends +z to -y, which y then leaves (y first would give +x).
  const Vector3 turned = Quaternion::Euler({90, 90, 0}) * Vector3{0, 0, 1};
  EXPECT_NEAR(turned.x, 0.0f, 1e-6);
  EXPECT_NEAR(turned.y, -1.0f, 1e-6);
  EXPECT_NEAR(turned.z, 0.0f, 1e-6);
}

class PressRecorder final : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  // Down is noted as 1 and up as 2, so the expected list {1, 2} checks the order as well as the
  // delivery.
  void OnPointerDown(const PointerEventData& /*eventData*/) override { events.push_back(1); }
  void OnPointerUp(const PointerEventData& /*eventData*/) override { events.push_back(2); }
  std::vector<int> events;
  ENGINE_COMPONENT(PressRecorder, Component);
};

TEST_F(RenderingStateTest, PressAndReleaseReachTheNearestHandlerUpTheParents) {
  auto parent = host->CreateObject("Button");
  auto recorder = parent->AddComponent<PressRecorder>();
  auto label = GameObject::Create("Label", *parent);
  EXPECT_TRUE(PointerEvents::Press(*label, {}));
  EXPECT_TRUE(PointerEvents::Release(*label, {}));
  EXPECT_EQ(recorder->events, (std::vector<int>{1, 2}));
  recorder->SetEnabled(false);
  // With its only handler disabled, the parent no longer takes the press, and no ancestor is left
  // that could.
  EXPECT_FALSE(PointerEvents::Press(*label, {}));
}

}  // namespace
}  // namespace platform::engine
