/*
 * Turns camera state into UI updates and pointer events into calls on scene objects.
 * AlphaCameraFollowUi and RotateCameraFollowUi work alike: OnCreate pulls the layer service and
 * keeps the layer's camera, OnEnable starts a per-frame routine and OnDisable stops it; the
 * rotating one can instead turn once, in OnCreate. EventCameraRayTracer works on events: it copies
 * the event, casts through the camera on its own object and passes the copy to a handler on the
 * object hit. A press also stores that object's up handler for the release.
 */
#include "game/views/common/widgets/camera_follow_ui.h"

#include <utility>

#include "platform/engine/console.h"
#include "platform/engine/game_object.h"

namespace game {

using platform::engine::Component;
using platform::engine::PointerEventData;
using platform::engine::Vector2;
using platform::engine::Vector3;

void AlphaCameraFollowUi::OnCreate() {
  _dependencyObject = std::make_unique<core::ViewDependencyObject>(
      [this](core::Services& services) { GetServices(services); }, false);
  // Must come before the camera lookup, which reads the layer service pulled here.
  _dependencyObject->Initialize();
  TrackedLayerCamera = GetCameraRotateTransform();
  TargeTransform = GetTargetTransform();
}

std::shared_ptr<platform::engine::Camera> AlphaCameraFollowUi::GetCameraRotateTransform() const {
  return core::GetLayer(_layerService.Get().get(), static_cast<int32_t>(CameraLayer))
      .DefaultCamera();
}

platform::engine::ObjectRef<platform::engine::Transform> AlphaCameraFollowUi::GetTargetTransform()
    const {
  if (auto group = TargetGroup.Get()) {
    return std::static_pointer_cast<platform::engine::Transform>(
        group->GetTransform().shared_from_this());
  }
  return std::static_pointer_cast<platform::engine::Transform>(GetTransform().shared_from_this());
}

void AlphaCameraFollowUi::OnEnable() { StartRoutine(UpdateAlphaEveryFrame()); }

void AlphaCameraFollowUi::OnDisable() { StopAllRoutines(); }

platform::engine::Routine AlphaCameraFollowUi::UpdateAlphaEveryFrame() {
  while (Enabled()) {
    UpdateAlpha();
    co_yield {};
  }
}

void AlphaCameraFollowUi::UpdateAlpha() {
  auto camera = TrackedLayerCamera.Get();
  auto anchor = TargeTransform.Get();
  if (!camera || !anchor) {
    // UpdateAlpha runs every frame, so without this flag a missing camera would fill the console.
    if (!_warned) {
      _warned = true;
      platform::engine::Console::Warning("AlphaCameraFollowUi: no camera or anchor", *this);
    }
    return;
  }
  const auto w = static_cast<float>(camera->PixelWidth());
  const auto h = static_cast<float>(camera->PixelHeight());
  // The margin on each side, as a share of the view. With a size of 0.75 it is 0.125, so on a 1920
  // by 1080 camera the anchor counts as inside for x from 240 up to but not including 1680, and y
  // from 135 up to but not including 945.
  const float m = (1.0f - FollowCameraScreenSize) * 0.5f;
  const Vector3 p = camera->WorldToScreenPoint(anchor->Position());
  const bool outside = p.y >= h - m * h || p.y < m * h || p.x >= w - m * w || p.x < m * w;
  SetAlpha(outside ? AlphaOutCamera : AlphaInCamera);
}

void AlphaCameraFollowUi::SetAlpha(float value) {
  if (auto group = TargetGroup.Get()) group->Alpha = value;
}

void RotateCameraFollowUi::OnCreate() {
  _dependencyObject = std::make_unique<core::ViewDependencyObject>(
      [this](core::Services& services) { services.PullRequired(LayerService); }, false);
  _dependencyObject->Initialize();
  TrackedLayerCamera = GetCameraRotateTransform();
  // OnAwake runs after the service and camera are set and before the first rotation, so a derived
  // class can use both and still prepare what its UpdateRotationImpl needs.
  OnAwake();
  if (UpdateRotateToCameraOnce) UpdateRotation();
}

platform::engine::ObjectRef<platform::engine::Transform>
RotateCameraFollowUi::GetCameraRotateTransform() {
  auto camera = core::GetLayer(LayerService.Get().get(), static_cast<int32_t>(RotateCameraLayer))
                    .DefaultCamera();
  if (!camera) return nullptr;
  return std::static_pointer_cast<platform::engine::Transform>(
      camera->GetTransform().shared_from_this());
}

void RotateCameraFollowUi::UpdateRotationImpl(platform::engine::Quaternion rotation) {
  GetTransform().SetRotation(rotation);
}

void RotateCameraFollowUi::UpdateRotation() {
  auto camera = TrackedLayerCamera.Get();
  if (!camera) {
    if (!_warned) {
      _warned = true;
      platform::engine::Console::Warning("RotateCameraFollowUi: no camera", *this);
    }
    return;
  }
  UpdateRotationImpl(camera->Rotation());
}

void RotateCameraFollowUi::OnEnable() {
  if (!UpdateRotateToCameraOnce) StartRoutine(UpdateRotationEveryFrame());
}

void RotateCameraFollowUi::OnDisable() {
  if (!UpdateRotateToCameraOnce) StopAllRoutines();
}

// Both conditions are read again each frame, so setting UpdateRotateToCameraOnce while the routine
// runs ends it, even though OnDisable then no longer stops routines.
platform::engine::Routine RotateCameraFollowUi::UpdateRotationEveryFrame() {
  while (Enabled() && !UpdateRotateToCameraOnce) {
    UpdateRotation();
    co_yield {};
  }
}

void EventCameraRayTracer::OnStart() {
  _currentCamera = Owner().GetComponent<platform::engine::Camera>();
}

std::shared_ptr<Component> EventCameraRayTracer::Raycast(PointerEventData& eventData) {
  Vector3 hitPoint;
  auto hit = Raycast(eventData.pressPosition, hitPoint);
  if (hit) eventData.pointerCurrentRaycast = platform::engine::RaycastResult{hitPoint};
  return hit;
}

std::shared_ptr<Component> EventCameraRayTracer::Raycast(Vector2 inPos, Vector3& hitPoint) {
  // Cleared first so that a cast without a camera gives a zero point, not the caller's old value.
  hitPoint = Vector3{};
  auto camera = _currentCamera.Get();
  if (!camera) return nullptr;
  const auto ray = camera->ScreenPointToRay(Vector3{inPos.x, inPos.y, 0});
  return Is2D ? Raycast2D(inPos, ray, EventReceiverMask, hitPoint)
              : Raycast3D(inPos, ray, EventReceiverMask, hitPoint);
}

std::shared_ptr<Component> EventCameraRayTracer::Raycast3D(Vector2 /*inPos*/,
                                                           const platform::engine::Ray& ray,
                                                           int32_t mask, Vector3& hitPoint) {
  hitPoint = Vector3{};
  auto camera = _currentCamera.Get();
  // The far clip plane limits the cast, so colliders beyond the camera's drawing range are not
  // hit.
  const float maxDistance = camera ? camera->FarClipPlane : 0.0f;
  platform::engine::RaycastHit hit;
  if (!platform::engine::Physics::Raycast(ray, hit, maxDistance, mask)) return nullptr;
  hitPoint = hit.point;
  return hit.collider;
}

std::shared_ptr<Component> EventCameraRayTracer::Raycast2D(Vector2 /*inPos*/,
                                                           const platform::engine::Ray& ray,
                                                           int32_t mask, Vector3& hitPoint) {
  hitPoint = Vector3{};
  // The z = 0 plane, facing negative z. A camera at (2, 3, -10) with a ray along positive z enters
  // it at distance 10, at (2, 3, 0), and the 2D colliders are then tested at (2, 3).
  static const platform::engine::Plane plane2D(Vector3{0, 0, -1}, Vector3{});
  float enter = 0;
  if (!plane2D.Raycast(ray, enter)) return nullptr;
  const Vector3 point = ray.GetPoint(enter);
  // Set before the collider test, so `hitPoint` can hold a plane point although no collider is
  // returned; callers must go by the returned collider.
  hitPoint = point;
  return platform::engine::Physics::OverlapPoint2D(Vector2{point.x, point.y}, mask);
}

void EventCameraRayTracer::OnPointerClick(const PointerEventData& eventData) {
  // The event arrives const, and the cast writes its hit point into it, so the handlers get a
  // changed copy.
  PointerEventData data = eventData;
  auto hit = Raycast(data);
  if (!hit) return;
  if (auto handler = hit->Owner().GetComponent<platform::engine::IPointerClickHandler>()) {
    handler->OnPointerClick(data);
  }
}

void EventCameraRayTracer::OnPointerDown(const PointerEventData& eventData) {
  PointerEventData data = eventData;
  auto hit = Raycast(data);
  if (!hit) return;
  if (auto handler = hit->Owner().GetComponent<platform::engine::IPointerDownHandler>()) {
    handler->OnPointerDown(data);
  }
  auto up = hit->Owner().GetComponent<platform::engine::IPointerUpHandler>();
  // Stored whether or not the object has a down handler. An object without an up handler stores an
  // empty reference, and the next release is then ignored.
  _lastPointerUpHandler = std::dynamic_pointer_cast<Component>(up);
}

void EventCameraRayTracer::OnPointerUp(const PointerEventData& eventData) {
  auto remembered = _lastPointerUpHandler.Get();
  if (!remembered) return;
  // Cleared before the handler is called, so a second release without a new press finds nothing.
  _lastPointerUpHandler = nullptr;
  PointerEventData data = eventData;
  // Only refreshes the hit point in the copy. The collider returned is ignored, because the
  // release belongs to the handler stored at the press, whatever the cast finds now.
  Raycast(data);
  if (auto* handler = dynamic_cast<platform::engine::IPointerUpHandler*>(remembered.get())) {
    handler->OnPointerUp(data);
  }
}

}  // namespace game
