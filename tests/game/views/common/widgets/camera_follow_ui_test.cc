/*
 * Checks three widgets that depend on a camera: one fades a group by where its object falls on the
 * screen, one copies the camera's rotation, and one casts a press into the world and passes the
 * pointer event to the object it hits. The fixture lists its camera under the ground layer, and
 * the two following widgets are never handed it directly; the tracers sit on the camera's own
 * object instead. Following widgets are built on inactive objects and activated once their fields
 * are set, because waking up already uses those fields.
 */
#include "game/views/common/widgets/camera_follow_ui.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/view_models/navigation/layer_id.h"
#include "core/views/layer.h"
#include "platform/engine/camera.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/screen.h"
#include "platform/engine/transform.h"
#include "platform/engine/vector.h"
#include "support/views/view_fixture.h"

namespace game {
namespace {

using platform::engine::Camera;
using platform::engine::GameObject;
using platform::engine::PointerEventData;
using platform::engine::Quaternion;
using platform::engine::Vector2;
using platform::engine::Vector3;

// A ground layer whose camera is orthographic over a 1000 × 800 screen, one unit to one pixel.
class CameraFollowUiTest : public core::test::ViewFixture {
 protected:
  void SetUp() override {
    // The base set-up has to run first, since the lines below use its uiRoot and layers.
    ViewFixture::SetUp();
    platform::engine::Screen::SetSize(1000, 800);
    auto ground = GameObject::Create("Ground", *uiRoot);
    camera = GameObject::Create("GroundCamera", *ground)->AddComponent<Camera>();
    camera->Orthographic = true;
    // The size is half the view's height, so 400 covers 800 units on 800 pixels, and the 1000 by
    // 800 screen makes the width 1000. With the camera at (500, 400), a world x and y equal the
    // pixel they appear at.
    camera->OrthographicSize = 400;
    camera->GetTransform().SetPosition({500, 400, -10});
    layers->layers.emplace_back(static_cast<int32_t>(core::LayerId::Ground),
                                std::static_pointer_cast<platform::engine::Transform>(
                                    ground->GetTransform().shared_from_this()),
                                std::vector<platform::engine::ObjectRef<Camera>>{camera});
  }

  std::shared_ptr<Camera> camera;
};

TEST_F(CameraFollowUiTest, TheGroupFadesOutsideTheCentralShareWithExclusiveUpperBounds) {
  auto marker = GameObject::Create("Marker", *uiRoot);
  marker->SetActive(false);
  auto group = marker->AddComponent<platform::engine::CanvasGroup>();
  auto follow = marker->AddComponent<AlphaCameraFollowUi>();
  follow->TargetGroup = group;
  follow->AlphaInCamera = 0.9f;
  follow->AlphaOutCamera = 0.1f;
  marker->SetActive(true);
  struct Case {
    float share;
    Vector3 at;
    bool inside;
  };
  // A share of 0.75 leaves an eighth free on each side: x from 125 to 875 and y from 100 to 700.
  // The lower bound is inside and the upper one outside, so 125 passes and 875 does not. A share
  // of 0 shrinks the range to 500 up to 500, which is empty, so even the centre counts as outside.
  const Case cases[] = {
      {0.75f, {125, 400, 0}, true},   {0.75f, {124.9f, 400, 0}, false},
      {0.75f, {875, 400, 0}, false},  {0.75f, {874.9f, 400, 0}, true},
      {0.75f, {500, 100, 0}, true},   {0.75f, {500, 700, 0}, false},
      {0.75f, {500, 400, -50}, true},  // behind the camera: only x and y count
      {1.0f, {0, 0, 0}, true},        {1.0f, {999, 799, 0}, true},
      {0.0f, {500, 400, 0}, false},
  };
  for (const Case& c : cases) {
    // Changed while the component is running, so the share must be read again in each frame.
    follow->FollowCameraScreenSize = c.share;
    marker->GetTransform().SetPosition(c.at);
    RunFrame();
    EXPECT_FLOAT_EQ(group->Alpha, c.inside ? 0.9f : 0.1f)
        << c.share << " " << platform::engine::VectorText(c.at);
  }
}

TEST_F(CameraFollowUiTest, WithoutItsCameraTheFadeDoesNothingAndWarnsOnce) {
  auto marker = GameObject::Create("Marker", *uiRoot);
  marker->SetActive(false);
  auto group = marker->AddComponent<platform::engine::CanvasGroup>();
  group->Alpha = 0.5f;
  auto follow = marker->AddComponent<AlphaCameraFollowUi>();
  follow->TargetGroup = group;
  marker->SetActive(true);
  // The camera goes away only after the widget has woken up, so the loss has to be noticed while
  // frames are running.
  platform::engine::DestroyImmediate(*camera);
  for (int frame = 0; frame < 3; ++frame) RunFrame();
  // Three frames ran but only one message may appear; a warning for each frame would flood the
  // console.
  EXPECT_EQ(ConsoleWith("AlphaCameraFollowUi: no camera").size(), 1u);
}

TEST_F(CameraFollowUiTest, TheRotationFollowsEveryFrameOrOnlyAtWakeUp) {
  camera->GetTransform().SetRotation(Quaternion::AroundZ(30));
  auto always = GameObject::Create("Always", *uiRoot);
  always->SetActive(false);
  always->AddComponent<RotateCameraFollowUi>();
  auto once = GameObject::Create("Once", *uiRoot);
  once->SetActive(false);
  // Set before activation, because the flag decides what happens after the first alignment.
  once->AddComponent<RotateCameraFollowUi>()->UpdateRotateToCameraOnce = true;
  always->SetActive(true);
  once->SetActive(true);
  // No frame has run yet, so both rotations come from waking up alone.
  EXPECT_EQ(always->GetTransform().Rotation(), Quaternion::AroundZ(30));
  EXPECT_EQ(once->GetTransform().Rotation(), Quaternion::AroundZ(30));

  camera->GetTransform().SetRotation(Quaternion::AroundZ(60));
  RunFrame();
  // After the camera turns from 30 to 60 degrees, one frame brings the first object to 60 while
  // the second keeps its 30.
  EXPECT_EQ(always->GetTransform().Rotation(), Quaternion::AroundZ(60));
  EXPECT_EQ(once->GetTransform().Rotation(), Quaternion::AroundZ(30));
}

// Records the pointer events it is handed, with the world position of the cast.
class RayTargetProbe final : public platform::engine::Component,
                             public platform::engine::IPointerClickHandler,
                             public platform::engine::IPointerDownHandler,
                             public platform::engine::IPointerUpHandler {
 public:
  void OnPointerClick(const PointerEventData& data) override { Note("click", data); }
  void OnPointerDown(const PointerEventData& data) override { Note("down", data); }
  void OnPointerUp(const PointerEventData& data) override { Note("up", data); }
  std::vector<std::string> seen;

 private:
  // Stores the kind and the hit point as one text, so a single list comparison checks order,
  // number and position of the events.
  void Note(const std::string& kind, const PointerEventData& data) {
    seen.push_back(kind + " " +
                   platform::engine::VectorText(data.pointerCurrentRaycast.worldPosition));
  }
};

// Sets both positions to the same point; a test that needs them to differ moves position
// afterwards.
PointerEventData PressedAt(Vector2 press) {
  PointerEventData data;
  data.pressPosition = press;
  data.position = press;
  return data;
}

TEST_F(CameraFollowUiTest, A2DTracerHitsCollidersInTheZeroPlaneAtThePressPosition) {
  auto tracer = camera->Owner().AddComponent<EventCameraRayTracer>();
  tracer->Is2D = true;
  RunFrame();  // the tracer takes its camera when it starts
  auto item = GameObject::Create("Item", *uiRoot);
  item->GetTransform().SetPosition({600, 500, 0});
  // With a radius of 10 around (600, 500), both presses below lie 5 units from the centre and hit.
  item->AddComponent<platform::engine::CircleCollider2D>()->Radius = 10;
  auto probe = item->AddComponent<RayTargetProbe>();

  tracer->OnPointerClick(PressedAt({605, 500}));
  tracer->OnPointerDown(PressedAt({600, 495}));
  auto release = PressedAt({600, 495});
  release.position = {900, 100};  // released elsewhere: the press decides
  tracer->OnPointerUp(release);
  tracer->OnPointerUp(release);  // once only
  // Four calls leave three entries, since the second release finds nothing left to notify. The
  // release reports (600, 495), where the press was, and not (900, 100).
  EXPECT_EQ(probe->seen,
            (std::vector<std::string>{"click (605.0, 500.0, 0.0)", "down (600.0, 495.0, 0.0)",
                                      "up (600.0, 495.0, 0.0)"}));

  // Starts at a value that neither cast can produce, so the checks show that the point was really
  // written.
  Vector3 hitPoint{1, 1, 1};
  EXPECT_EQ(tracer->Raycast(Vector2{100, 100}, hitPoint), nullptr);  // the plane, no collider
  // The point on the zero plane is reported even though no collider was found there.
  EXPECT_EQ(hitPoint, (Vector3{100, 100, 0}));

  // Turned half way round, the camera looks along negative z and its ray never meets the zero
  // plane, so the hit point is reset to zero.
  camera->GetTransform().SetRotation(Quaternion::Euler({0, 180, 0}));  // looks away
  EXPECT_EQ(tracer->Raycast(Vector2{600, 500}, hitPoint), nullptr);
  EXPECT_EQ(hitPoint, (Vector3{0, 0, 0}));
}

TEST_F(CameraFollowUiTest, A3DTracerTakesTheNearestColliderOnItsMaskAndNothingWithoutACamera) {
  camera->Orthographic = false;
  camera->FieldOfView = 60;
  // From the origin, a press at the screen's centre (500, 400) casts straight along positive z,
  // through both objects.
  camera->GetTransform().SetPosition({0, 0, 0});
  auto tracer = camera->Owner().AddComponent<EventCameraRayTracer>();
  RunFrame();
  auto near = GameObject::Create("Near", *uiRoot);
  near->SetLayer(9);
  near->GetTransform().SetPosition({0, 0, 10});
  near->AddComponent<platform::engine::BoxCollider>()->Size = {2, 2, 2};
  auto far = GameObject::Create("Far", *uiRoot);
  far->GetTransform().SetPosition({0, 0, 30});
  far->AddComponent<platform::engine::SphereCollider>()->Radius = 3;
  auto nearProbe = near->AddComponent<RayTargetProbe>();
  auto farProbe = far->AddComponent<RayTargetProbe>();

  tracer->OnPointerClick(PressedAt({500, 400}));
  // The box is 2 deep and centred at z = 10, so its front face is hit at 9.
  EXPECT_EQ(nearProbe->seen, (std::vector<std::string>{"click (0.0, 0.0, 9.0)"}));
  // Clears bit 9, the layer of the near box, so the ray passes it and reaches the sphere at 30 - 3
  // = 27.
  tracer->EventReceiverMask = ~(1 << 9);
  tracer->OnPointerClick(PressedAt({500, 400}));
  EXPECT_EQ(farProbe->seen, (std::vector<std::string>{"click (0.0, 0.0, 27.0)"}));
  // The sphere's surface at 27 now lies beyond the far plane at 20, and the box is still masked
  // out, so nothing is hit.
  camera->FarClipPlane = 20;
  Vector3 hitPoint;
  EXPECT_EQ(tracer->Raycast(Vector2{500, 400}, hitPoint), nullptr);

  // This object has no camera, so even after starting the tracer has nothing to cast from.
  auto bare = GameObject::Create("Bare", *uiRoot)->AddComponent<EventCameraRayTracer>();
  RunFrame();
  tracer->EventReceiverMask = -1;
  EXPECT_EQ(bare->Raycast(Vector2{500, 400}, hitPoint), nullptr);
  EXPECT_EQ(hitPoint, (Vector3{0, 0, 0}));
}

}  // namespace
}  // namespace game
