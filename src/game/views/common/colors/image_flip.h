#pragma once

// UI images built on the engine's image: ImageFlip mirrors its mesh about the centre of its
// rectangle; ImageWithHsl also carries a hue, saturation and lightness in every vertex for its
// shader. Main thread only.

#include <cstdint>

#include "game/views/common/hsv_target/hsv_changeable.h"
#include "platform/engine/animation_curve.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/graphic.h"
#include "platform/engine/vector.h"
#include "platform/engine/vertex_helper.h"

namespace game {

enum class FlipType : int32_t { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };

class ImageFlip : public platform::engine::Image {
 public:
  FlipType _flipType = FlipType::None;

  FlipType GetFlip() const { return _flipType; }
  // A new type marks the vertices for rebuilding.
  void SetFlip(FlipType type);

  ENGINE_COMPONENT(ImageFlip, Image, EF(_flipType));

 protected:
  // The image's mesh, each vertex flipped (unless None), then ProcessVertex.
  void OnPopulateMesh(platform::engine::VertexHelper& vertexHelper) override;
  // Mirrors about the rectangle's centre whatever the pivot.
  virtual void Flip(platform::engine::UIVertex& vertex) const;
  virtual void ProcessVertex(platform::engine::UIVertex& /*vertex*/) const {}
};

// _hsl in shader units (hue in turns, saturation and lightness as fractions); CurrentHsv and
// SetHsv in wide units (hue in degrees from -180 to 180, the others from -100 to 100), rounded
// half to even.
class ImageWithHsl final : public ImageFlip, public IHsvChangeable {
 public:
  platform::engine::Vector3 DefaultHsl{1.0f, 100.0f, 0.0f};
  platform::engine::Vector3 _hsl;

  // Unit conversions between the shader's and the wide scale.
  static float HueToDegrees(float hue);
  static float DegreesToHue(float degrees);
  static float FractionToPlusMinus100(float value);
  static float PlusMinus100ToFraction(float value);

  platform::engine::Vector3 CurrentHsv() const override;
  // No effect: the controller's tween animates the image.
  void SetHsv(platform::engine::Vector3 /*from*/, platform::engine::Vector3 /*to*/,
              float /*duration*/, const platform::engine::AnimationCurve* /*curve*/) override {}
  void SetHsv(platform::engine::Vector3 value) override;
  // _hsl := DefaultHsl, read as shader units.
  void ResetHsv() override;
  bool IsHaveOwnTweener() const override { return false; }

  float Hue360() const { return HueToDegrees(_hsl.x); }
  void SetHue360(float degrees);
  float SaturationPlusMinus100() const { return FractionToPlusMinus100(_hsl.y); }
  void SetSaturationPlusMinus100(float value);
  float LightnessPlusMinus100() const { return FractionToPlusMinus100(_hsl.z); }
  void SetLightnessPlusMinus100(float value);
  platform::engine::Vector3 Hsl() const { return _hsl; }
  void SetHsl(platform::engine::Vector3 hsl);
  void UpdateHsl() { SetVerticesDirty(); }

  ENGINE_COMPONENT(ImageWithHsl, ImageFlip, EF(DefaultHsl), EF(_hsl));

 protected:
  // The canvas above gains the uv2 channel; an image with a material is rebuilt.
  void OnStart() override;
  // uv1 := (h, s), uv2.x := l, normal := (h, s, l).
  void ProcessVertex(platform::engine::UIVertex& vertex) const override;
};

}  // namespace game
