#pragma once

// UI canvases as plain state: the camera they draw with, their sorting layer and order, the
// scaler's reference resolution. The sorting layers' drawing order is a table the start scene
// sets.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"
#include "platform/engine/vector.h"

namespace platform::engine {

enum class RenderMode : int32_t { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

// The vertex channels a canvas hands its shaders beyond position, colour and uv0.
enum AdditionalCanvasShaderChannels : int {
  AdditionalChannelsNone = 0,
  TexCoord1 = 1,
  TexCoord2 = 2,
  TexCoord3 = 4,
  Normal = 8,
  Tangent = 16,
};

class Canvas final : public Component {
 public:
  RenderMode Mode = RenderMode::ScreenSpaceCamera;
  ObjectRef<Camera> WorldCamera;
  std::string SortingLayerName = "Default";
  // A nested canvas sorts on its own only with this set.
  bool OverrideSorting = false;
  int SortingOrder = 0;
  int AdditionalShaderChannels = 0;  // AdditionalCanvasShaderChannels flags

  // The nearest enabled canvas above this one's object, or none.
  std::shared_ptr<Canvas> ParentCanvas() const;
  // Listed on its own in the drawing order: a root canvas, or a nested one that overrides sorting.
  bool SortsOnItsOwn() const { return OverrideSorting || !ParentCanvas(); }

  ENGINE_COMPONENT(Canvas, Component, EF(Mode), EF(WorldCamera), EF(SortingLayerName),
                   EF(OverrideSorting), EF(SortingOrder), EF(AdditionalShaderChannels));
};

enum class ScaleMode : int32_t { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class CanvasScaler final : public Component {
 public:
  ScaleMode UiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vector2 ReferenceResolution{800.0f, 600.0f};
  float MatchWidthOrHeight = 0.0f;

  ENGINE_COMPONENT(CanvasScaler, Component, EF(UiScaleMode), EF(ReferenceResolution),
                   EF(MatchWidthOrHeight));
};

// The sorting layers in drawing order; "Default" alone unless set. Any thread.
class SortingLayers {
 public:
  static std::vector<std::string> Names();
  static void SetNames(std::vector<std::string> names);
  // The layer's place in the order; an unknown name sorts with "Default" (or first without it).
  static int IndexOf(std::string_view name);
  static void ResetForTesting();
};

}  // namespace platform::engine
