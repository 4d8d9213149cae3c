/*
 * Checks how a camera turns world points into screen pixels and viewport fractions. Every case
 * starts with a new camera on an 800 by 600 screen: one makes it orthographic, so that pixels
 * equal world units, and the other shows the division by depth and the effect of turning the
 * transform.
 */
#include "platform/engine/camera.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/transform.h"
#include "platform/engine/vector.h"
#include "support/engine/engine_fixture.h"

namespace platform::engine {
namespace {

class CameraProjectionTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    Screen::SetSize(800, 600);
    camera = host->CreateObject("Camera")->AddComponent<Camera>();
  }
  std::shared_ptr<Camera> camera;
};

TEST_F(CameraProjectionTest, AnOrthographicTestCameraMapsOneUnitToOnePixel) {
  camera->Orthographic = true;
  // Half the view's height: 600 units span 600 pixels, and the position (400, 300) puts the world
  // origin at screen (0, 0).
  camera->OrthographicSize = 300;
  camera->GetTransform().SetPosition({400, 300, -10});
  struct Case {
    Vector3 world;
    Vector3 screen;
  };
  // Screen z is the distance from the camera at z -10, so world z 5 gives 15. The last point lies
  // off screen and must not be clamped.
  const Case cases[] = {
      {{10, 20, 0}, {10, 20, 10}},
      {{400, 300, 5}, {400, 300, 15}},
      {{-100, 700, 0}, {-100, 700, 10}},
  };
  for (const Case& c : cases) {
    const Vector3 screen = camera->WorldToScreenPoint(c.world);
    EXPECT_FLOAT_EQ(screen.x, c.screen.x) << VectorText(c.world);
    EXPECT_FLOAT_EQ(screen.y, c.screen.y) << VectorText(c.world);
    EXPECT_FLOAT_EQ(screen.z, c.screen.z) << VectorText(c.world);
  }
  const Vector3 viewport = camera->WorldToViewportPoint({-100, 700, 0});
  // -100 / 800 = -0.125.
  EXPECT_FLOAT_EQ(viewport.x, -0.125f);
  EXPECT_FLOAT_EQ(viewport.y, 700.0f / 600.0f);
}

TEST_F(CameraProjectionTest, APerspectiveCameraDividesByDepthAndFollowsItsRotation) {
  camera->FieldOfView = 90;
  const Vector3 centre = camera->WorldToViewportPoint({0, 0, 10});
  EXPECT_FLOAT_EQ(centre.x, 0.5f);
  EXPECT_FLOAT_EQ(centre.y, 0.5f);
  EXPECT_FLOAT_EQ(centre.z, 10.0f);
  // tan(45°) = 1: at depth 10 the view is 20 high and 80/3 wide.
  const Vector3 right = camera->WorldToViewportPoint({10, 5, 10});
  EXPECT_NEAR(right.x, 0.5f + 10.0f / (80.0f / 3.0f), 1e-5f);
  EXPECT_NEAR(right.y, 0.75f, 1e-5f);
  // At depth 20 the view is 40 high: 0.5 + 5 / 40 = 0.625.
  EXPECT_NEAR(camera->WorldToViewportPoint({10, 5, 20}).y, 0.625f, 1e-5f);

  camera->GetTransform().SetRotation(Quaternion::Euler({0, 90, 0}));  // looks along +x
  const Vector3 turned = camera->WorldToScreenPoint({10, 0, 0});
  EXPECT_NEAR(turned.x, 400.0f, 1e-3f);
  EXPECT_NEAR(turned.y, 300.0f, 1e-3f);
  EXPECT_NEAR(turned.z, 10.0f, 1e-4f);
}

}  // namespace
}  // namespace platform::engine
