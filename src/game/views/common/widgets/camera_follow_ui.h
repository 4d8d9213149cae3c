#pragma once

// UI tied to a view layer's camera: a group that fades out when its anchor leaves the central
// part of the camera's view, an object turned like the camera, and a tracer on a camera that
// casts the pointer's press position into the camera's world (3D colliders, or 2D colliders in
// the z = 0 plane) and hands the event to the pointer handlers of the object hit. Main thread.

#include <cstdint>
#include <memory>

#include "core/app/services.h"
#include "core/view_models/navigation/layer_id.h"
#include "core/views/layer.h"
#include "core/views/view_dependency_object.h"
#include "platform/engine/camera.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/graphic.h"
#include "platform/engine/object.h"
#include "platform/engine/physics.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/routines.h"
#include "platform/engine/transform.h"
#include "platform/engine/vector.h"

namespace game {

class AlphaCameraFollowUi final : public platform::engine::Component {
 public:
  core::LayerId CameraLayer = core::LayerId::Ground;
  platform::engine::ObjectRef<platform::engine::CanvasGroup> TargetGroup;
  platform::engine::ObjectRef<platform::engine::Image> TargetImage;
  float AlphaInCamera = 1.0f;
  float AlphaOutCamera = 0.0f;
  float FollowCameraScreenSize = 0.75f;
  platform::engine::ObjectRef<platform::engine::Camera> TrackedLayerCamera;
  platform::engine::ObjectRef<platform::engine::Transform> TargeTransform;

  // Sets the group's alpha by whether the anchor is inside the central share of the camera's
  // view. Without a camera or an anchor nothing happens (one warning).
  void UpdateAlpha();
  void SetAlpha(float value);

  ENGINE_COMPONENT(AlphaCameraFollowUi, Component, EF(CameraLayer), EF(TargetGroup),
                   EF(TargetImage), EF(AlphaInCamera), EF(AlphaOutCamera),
                   EF(FollowCameraScreenSize));

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void GetServices(core::Services& services) { services.PullRequired(_layerService); }
  std::shared_ptr<platform::engine::Camera> GetCameraRotateTransform() const;
  platform::engine::ObjectRef<platform::engine::Transform> GetTargetTransform() const;
  platform::engine::Routine UpdateAlphaEveryFrame();

  std::unique_ptr<core::ViewDependencyObject> _dependencyObject;
  core::Dep<core::ILayerService> _layerService;
  bool _warned = false;
};

class RotateCameraFollowUi : public platform::engine::Component {
 public:
  core::LayerId RotateCameraLayer = core::LayerId::Ground;
  bool UpdateRotateToCameraOnce = false;
  platform::engine::ObjectRef<platform::engine::Transform> TrackedLayerCamera;

  // UpdateRotationImpl with the camera's world rotation; without a camera nothing (one warning).
  void UpdateRotation();

  ENGINE_COMPONENT(RotateCameraFollowUi, Component, EF(RotateCameraLayer),
                   EF(UpdateRotateToCameraOnce));

 protected:
  virtual void OnAwake() {}
  virtual platform::engine::ObjectRef<platform::engine::Transform> GetCameraRotateTransform();
  // Makes the object's world rotation the camera's.
  virtual void UpdateRotationImpl(platform::engine::Quaternion rotation);

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  core::Dep<core::ILayerService> LayerService;

 private:
  platform::engine::Routine UpdateRotationEveryFrame();

  std::unique_ptr<core::ViewDependencyObject> _dependencyObject;
  bool _warned = false;
};

class EventCameraRayTracer final : public platform::engine::Component,
                                   public platform::engine::IPointerClickHandler,
                                   public platform::engine::IPointerDownHandler,
                                   public platform::engine::IPointerUpHandler {
 public:
  bool Is2D = false;
  int32_t EventReceiverMask = -1;

  // Casts at the event's press position; on a hit the event's raycast result holds the hit
  // point. The collider hit, or none.
  std::shared_ptr<platform::engine::Component> Raycast(
      platform::engine::PointerEventData& eventData);
  std::shared_ptr<platform::engine::Component> Raycast(platform::engine::Vector2 inPos,
                                                       platform::engine::Vector3& hitPoint);
  std::shared_ptr<platform::engine::Component> Raycast3D(platform::engine::Vector2 inPos,
                                                         const platform::engine::Ray& ray,
                                                         int32_t mask,
                                                         platform::engine::Vector3& hitPoint);
  std::shared_ptr<platform::engine::Component> Raycast2D(platform::engine::Vector2 inPos,
                                                         const platform::engine::Ray& ray,
                                                         int32_t mask,
                                                         platform::engine::Vector3& hitPoint);

  void OnPointerClick(const platform::engine::PointerEventData& eventData) override;
  // The hit object's first down handler gets the press; its first up handler is remembered.
  void OnPointerDown(const platform::engine::PointerEventData& eventData) override;
  // The handler remembered at the press gets the release, once.
  void OnPointerUp(const platform::engine::PointerEventData& eventData) override;

  ENGINE_COMPONENT(EventCameraRayTracer, Component, EF(Is2D), EF(EventReceiverMask));

 protected:
  void OnStart() override;

 private:
  platform::engine::ObjectRef<platform::engine::Camera> _currentCamera;
  platform::engine::ObjectRef<platform::engine::Component> _lastPointerUpHandler;
};

}  // namespace game
