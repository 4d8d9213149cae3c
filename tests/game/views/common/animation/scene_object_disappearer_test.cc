/*
 * Tests a component that takes a scene object out of view: after a given time with Hide, step by
 * step while it stands in front of something, or at start for renderers facing the front. A last
 * test covers an obstacle that is disabled by an animation event. The fixture runs one frame, so
 * the component has started before a test on the building begins. Time moves only with the frames
 * a test runs, so 10 frames of 0.1 s stand for one second.
 */
#include "game/views/common/animation/scene_object_disappearer.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/animation_events.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/material.h"
#include "platform/engine/nav_mesh_obstacle.h"
#include "platform/engine/renderer.h"
#include "platform/engine/shader.h"
#include "platform/engine/transform.h"
#include "support/engine/engine_fixture.h"

namespace game {
namespace {

using platform::engine::GameObject;

class SceneObjectDisappearerTest : public platform::engine::test::EngineFixture {
 protected:
  SceneObjectDisappearerTest() {
    building = host->CreateObject("Building");
    renderer = building->AddComponent<platform::engine::Renderer>();
    renderer->SetSharedMaterial(std::make_shared<platform::engine::Material>("Standard"));
    whole = GameObject::Create("Whole", *building);
    ruins = GameObject::Create("Ruins", *building);
    disappearer = building->AddComponent<SceneObjectDisappearer>();
    // The building is active, so these fields must be filled before the first frame below, in
    // which the component starts and uses them.
    disappearer->_renderers = {renderer};
    disappearer->_parameters = {"_Alpha"};
    disappearer->_undamagedObject = whole;
    disappearer->_damagedObject = ruins;
    RunFrame(0.1f);  // started: the whole look shown, the ruins hidden
  }

  // Reads the material the renderer itself uses, so a value written only to the shared material
  // would not count.
  float Alpha() const {
    return renderer->GetMaterial()->GetFloat(platform::engine::Shader::PropertyToID("_Alpha"));
  }

  std::shared_ptr<GameObject> building;
  std::shared_ptr<platform::engine::Renderer> renderer;
  std::shared_ptr<GameObject> whole;
  std::shared_ptr<GameObject> ruins;
  std::shared_ptr<SceneObjectDisappearer> disappearer;
};

TEST_F(SceneObjectDisappearerTest, HideWithAReplaceShaderFadesAfterThePause) {
  EXPECT_TRUE(whole->ActiveSelf());
  EXPECT_FALSE(ruins->ActiveSelf());
  disappearer->_replaceShader = "Fade";
  disappearer->Hide(3);
  // The two looks swap inside Hide itself, before any frame has run.
  EXPECT_FALSE(whole->ActiveSelf());
  EXPECT_TRUE(ruins->ActiveSelf());
  RunFrames(9, 0.1f);
  EXPECT_EQ(renderer->GetMaterial()->ShaderName(), "Standard");  // still pausing
  RunFrames(2, 0.1f);
  EXPECT_EQ(renderer->GetMaterial()->ShaderName(), "Fade");
  RunFrames(10, 0.1f);  // half the fade
  // 2.1 s have passed. A fade running from 1 s to 3 s would stand at 0.45 here, and the tolerance
  // also takes in a fade that began a frame later.
  EXPECT_NEAR(Alpha(), 0.5f, 0.06f);
  EXPECT_TRUE(building->ActiveSelf());
  // This makes 32 frames, or 3.2 s, a little beyond the 3 s asked for.
  RunFrames(11, 0.1f);
  EXPECT_FALSE(building->ActiveSelf());
}

TEST_F(SceneObjectDisappearerTest, HideWithoutAReplaceShaderDeactivatesAfterTheTime) {
  disappearer->Hide(3);
  // 2.9 s is just short of the time given to Hide; the two frames further down bring it to 3.1 s.
  RunFrames(29, 0.1f);
  EXPECT_TRUE(building->ActiveSelf());
  RunFrames(2, 0.1f);
  EXPECT_FALSE(building->ActiveSelf());
  // With no shader to fade with, the parameter must never be written, so the material does not
  // even have it.
  EXPECT_FALSE(
      renderer->GetMaterial()->HasProperty(platform::engine::Shader::PropertyToID("_Alpha")));

  // Without renderers Hide does nothing.
  auto bare = host->CreateObject("Bare")->AddComponent<SceneObjectDisappearer>();
  bare->Hide(0.1f);
  // Three frames are well past 0.1 s, so an owner that is still active shows that no hiding was
  // pending.
  RunFrames(3, 0.1f);
  EXPECT_TRUE(bare->Owner().ActiveSelf());
}

TEST_F(SceneObjectDisappearerTest, AnOccluderReachesMinAfterTheSpanOverItsSpeed) {
  disappearer->OcclusionSpeed = 0.85f;  // (1 − 0.15) / 0.85 = 1 s
  EXPECT_TRUE(disappearer->FullVisible());
  for (int frame = 0; frame < 9; ++frame) {
    RunFrame(0.1f);
    // HideInFront uses up the request, so it has to be made again before each call; a call without
    // it moves the value back up.
    disappearer->Hidden = true;
    disappearer->HideInFront();
  }
  // Each call moves the value by 0.85 * 0.1 = 0.085. Nine calls from 1 leave 0.235, and the tenth
  // reaches 0.15.
  EXPECT_GT(disappearer->Transparent(), 0.15f);
  RunFrame(0.1f);
  disappearer->Hidden = true;
  disappearer->HideInFront();
  EXPECT_NEAR(disappearer->Transparent(), 0.15f, 1e-5f);
  EXPECT_NEAR(Alpha(), 0.15f, 1e-5f);
  RunFrame(0.1f);
  disappearer->Hidden = true;
  disappearer->HideInFront();
  EXPECT_FLOAT_EQ(disappearer->Transparent(), 0.15f);  // clamped
  EXPECT_FALSE(disappearer->Hidden);                   // cleared each time
  RunFrame(0.1f);
  disappearer->HideInFront();  // no longer occluding: back up
  // One step up from the minimum: 0.15 + 0.085 = 0.235, still far from fully visible.
  EXPECT_NEAR(disappearer->Transparent(), 0.235f, 1e-5f);
  EXPECT_FALSE(disappearer->FullVisible());
}

TEST_F(SceneObjectDisappearerTest, PermanentHiddenSwitchesOffFrontFacingRenderersAtStart) {
  auto house = host->CreateObject("House");
  house->SetActive(false);
  auto front = GameObject::Create("Front", *house)->AddComponent<platform::engine::Renderer>();
  auto back = GameObject::Create("Back", *house)->AddComponent<platform::engine::Renderer>();
  // Rotation is the only difference between the two renderers, so it alone decides which one is
  // switched off.
  back->GetTransform().SetRotation(platform::engine::Quaternion::Euler({0, 180, 0}));
  auto hider = house->AddComponent<SceneObjectDisappearer>();
  hider->PermanentHidden = true;
  hider->_renderers = {front, back};
  // Activated only now, so that the flag and the renderer list are in place when the component
  // starts.
  house->SetActive(true);
  RunFrame();
  EXPECT_FALSE(front->RendererEnabled);
  EXPECT_TRUE(back->RendererEnabled);
}

TEST_F(SceneObjectDisappearerTest, TheObstacleGoesOnItsAnimationEvent) {
  platform::engine::ComponentRegistry::Shared().Register<ObstacleSceneObjectDisappearer>();
  auto wall = host->CreateObject("Wall");
  auto obstacle = wall->AddComponent<platform::engine::NavMeshObstacle>();
  wall->AddComponent<ObstacleSceneObjectDisappearer>()->Obstacle = obstacle;
  // The event is addressed by name, and the expected 1 matches the one component on the wall that
  // answers to it.
  EXPECT_EQ(platform::engine::AnimationEvents::Fire(*wall, "OnAnimationObstacleRemoved"), 1);
  EXPECT_FALSE(obstacle->Enabled());
}

}  // namespace
}  // namespace game
