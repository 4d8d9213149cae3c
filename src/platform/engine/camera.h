#pragma once

// A camera: a component with the screen's pixel size and a depth (drawing order among cameras),
// projecting from its transform. It looks along its local +z with +y up: orthographic cameras
// show 2 × OrthographicSize units of height, perspective ones a vertical FieldOfView in degrees.
// The viewport spans [0, 1] over the screen; z of a projected point is its distance in front of
// the camera along the view axis, in world units.

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/physics.h"
#include "platform/engine/screen.h"
#include "platform/engine/vector.h"

namespace platform::engine {

class Camera final : public Component {
 public:
  int PixelWidth() const { return Screen::Width(); }
  int PixelHeight() const { return Screen::Height(); }
  float Depth = 0.0f;
  // The engine layers it draws, one bit per layer.
  int CullingMask = -1;
  bool Orthographic = false;
  float OrthographicSize = 5.0f;
  float FieldOfView = 60.0f;
  float NearClipPlane = 0.3f;
  float FarClipPlane = 1000.0f;

  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // The ray from the camera through the screen point (x, y in pixels; z not read): from the
  // near plane's point along the view axis for an orthographic camera, from the camera's
  // position for a perspective one.
  Ray ScreenPointToRay(Vector3 screen) const;

  ENGINE_COMPONENT(Camera, Component, EF(Depth), EF(CullingMask), EF(Orthographic),
                   EF(OrthographicSize), EF(FieldOfView), EF(NearClipPlane), EF(FarClipPlane));
};

}  // namespace platform::engine
