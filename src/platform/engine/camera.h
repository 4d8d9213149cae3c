#pragma once

// A camera: a component with the screen's pixel size and a depth (drawing order among cameras).
// Projection is not modelled.

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/screen.h"

namespace platform::engine {

class Camera final : public Component {
 public:
  int PixelWidth() const { return Screen::Width(); }
  int PixelHeight() const { return Screen::Height(); }

  float Depth = 0.0f;
  // The engine layers it draws, one bit per layer.
  int CullingMask = -1;

  ENGINE_COMPONENT(Camera, Component, EF(Depth), EF(CullingMask));
};

}  // namespace platform::engine
