/*
 * Edits the vertices of an image's mesh each time the mesh is built. The setters only change
 * _flipType or _hsl and mark the vertices dirty; the new value takes effect when OnPopulateMesh
 * runs again, mirrors the vertices and lets ProcessVertex write the colour into them.
 */
#include "game/views/common/colors/image_flip.h"

#include <cmath>
#include <memory>

#include "platform/engine/canvas.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace game {

using platform::engine::UIVertex;
using platform::engine::Vector3;

void ImageFlip::SetFlip(FlipType type) {
  if (type == _flipType) return;
  _flipType = type;
  SetVerticesDirty();
}

void ImageFlip::OnPopulateMesh(platform::engine::VertexHelper& vertexHelper) {
  // The base fills the mesh first, since the loop below works on the vertices it produced.
  Image::OnPopulateMesh(vertexHelper);
  UIVertex vertex;
  for (int i = 0; i < vertexHelper.currentVertCount(); ++i) {
    vertexHelper.PopulateUIVertex(vertex, i);
    if (_flipType != FlipType::None) Flip(vertex);
    // Runs for unflipped images too, so they also get their colour data.
    ProcessVertex(vertex);
    vertexHelper.SetUIVertex(vertex, i);
  }
}

void ImageFlip::Flip(UIVertex& vertex) const {
  auto* layout =
      HasOwner() ? dynamic_cast<platform::engine::RectTransform*>(&GetTransform()) : nullptr;
  if (!layout) return;
  const auto rect = layout->GetRect();
  const auto pivot = layout->Pivot();
  // Vertex positions are relative to the pivot, which puts the centre at -dx, and mirroring about
  // it gives -x - 2dx. With pivot.x 0 and width 100, dx is -50 and a vertex at x 10 moves to 90.
  const float dx = (pivot.x - 0.5f) * rect.width;
  const float dy = (pivot.y - 0.5f) * rect.height;
  if (_flipType == FlipType::Horizontal || _flipType == FlipType::Both) {
    vertex.position.x = -vertex.position.x - 2.0f * dx;
  }
  if (_flipType == FlipType::Vertical || _flipType == FlipType::Both) {
    vertex.position.y = -vertex.position.y - 2.0f * dy;
  }
}

// std::nearbyint rounds half to even in the default rounding mode.
float ImageWithHsl::HueToDegrees(float hue) {
  const float degrees = std::nearbyint(hue * 360.0f);
  // Hues above half a turn become negative: 0.75 gives 270, then -90, while 0.5 stays 180.
  return hue <= 0.5f ? degrees : degrees - 360.0f;
}

float ImageWithHsl::DegreesToHue(float degrees) {
  // Undoes the signed range: -90 gives 0.75. Zero degrees gives 1.0, a full turn, which
  // HueToDegrees reads back as 0.
  return (degrees > 0.0f ? degrees : degrees + 360.0f) / 360.0f;
}

float ImageWithHsl::FractionToPlusMinus100(float value) { return std::nearbyint(value * 100.0f); }

float ImageWithHsl::PlusMinus100ToFraction(float value) { return std::nearbyint(value) / 100.0f; }

Vector3 ImageWithHsl::CurrentHsv() const {
  return {HueToDegrees(_hsl.x), FractionToPlusMinus100(_hsl.y), FractionToPlusMinus100(_hsl.z)};
}

void ImageWithHsl::SetHsv(Vector3 value) {
  // Only saturation and lightness are rounded to whole units; {-90, 12.4, 0} is stored as {0.75,
  // 0.12, 0}.
  _hsl = {DegreesToHue(value.x), PlusMinus100ToFraction(value.y), PlusMinus100ToFraction(value.z)};
  SetVerticesDirty();
}

void ImageWithHsl::ResetHsv() {
  _hsl = DefaultHsl;
  SetVerticesDirty();
}

void ImageWithHsl::SetHue360(float degrees) {
  _hsl.x = DegreesToHue(degrees);
  SetVerticesDirty();
}

void ImageWithHsl::SetSaturationPlusMinus100(float value) {
  _hsl.y = PlusMinus100ToFraction(value);
  SetVerticesDirty();
}

void ImageWithHsl::SetLightnessPlusMinus100(float value) {
  _hsl.z = PlusMinus100ToFraction(value);
  SetVerticesDirty();
}

void ImageWithHsl::SetHsl(Vector3 hsl) {
  _hsl = hsl;
  SetVerticesDirty();
}

void ImageWithHsl::OnStart() {
  ImageFlip::OnStart();
  if (auto canvas = Owner().GetComponentInParent<platform::engine::Canvas>()) {
    // Lightness travels in uv2, so the canvas has to pass that channel on; the OR keeps channels
    // that are already enabled.
    canvas->AdditionalShaderChannels |= platform::engine::TexCoord2;
  }
  if (GraphicMaterial) SetVerticesDirty();
}

void ImageWithHsl::ProcessVertex(UIVertex& vertex) const {
  vertex.uv1 = {_hsl.x, _hsl.y};
  vertex.uv2.x = _hsl.z;
  vertex.normal = {_hsl.x, _hsl.y, _hsl.z};
}

}  // namespace game
