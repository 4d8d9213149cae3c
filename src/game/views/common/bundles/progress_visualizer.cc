/*
 * Shows that loading is under way, either by switching a child object on and off or by turning and
 * fading a graphic. SetIsProcessing stores the wish, and OnEnable applies it again whenever the
 * component is enabled.
 */
#include "game/views/common/bundles/progress_visualizer.h"

#include <algorithm>

#include "base/exceptions.h"
#include "platform/engine/host.h"
#include "platform/engine/transform.h"

namespace game {

void GraphicExentesions::SetAlpha(platform::engine::Graphic& graphic, float alpha) {
  graphic.GraphicColor.a = alpha;
}

float GraphicExentesions::GetAlpha(const platform::engine::Graphic& graphic) {
  return graphic.GraphicColor.a;
}

void ActivityProgressVisualizer::OnCreate() {
  if (GetTransform().ChildCount() == 0) {
    throw base::InvalidOperationException("Missing child GameObject!");
  }
  _child = GetTransform().GetChild(0).Owner().shared_from_this();
}

void ActivityProgressVisualizer::OnEnable() {
  if (auto child = _child.Get()) child->SetActive(_isProcessing);
}

void ActivityProgressVisualizer::SetIsProcessing(bool isProcessing) {
  _isProcessing = isProcessing;
  if (auto child = _child.Get()) child->SetActive(isProcessing);
}

void SpiningProgressVisualizer::OnCreate() {
  _graphic = Owner().GetComponent<platform::engine::Graphic>();
}

// Jumps straight to the final alpha, so enabling never shows a half-finished fade.
void SpiningProgressVisualizer::OnEnable() {
  if (auto graphic = _graphic.Get()) {
    GraphicExentesions::SetAlpha(*graphic, _isProcessing ? 1.0f : 0.0f);
  }
}

void SpiningProgressVisualizer::OnUpdate() {
  auto graphic = _graphic.Get();
  if (!graphic) return;
  const float alpha = GraphicExentesions::GetAlpha(*graphic);
  // The clamp below lands on exactly 0, so this comparison reliably ends the work after a
  // fade-out; until then the graphic keeps turning.
  if (!_isProcessing && alpha == 0.0f) return;
  auto* host = platform::engine::Host::Current();
  const float deltaTime = host ? host->UnscaledDeltaTime() : 0.0f;
  auto& transform = GetTransform();
  transform.SetLocalRotation(transform.LocalRotation() *
                             platform::engine::Quaternion::AroundZ(_degreesPerSecond * deltaTime));
  // With the default 0.2 s, a frame of 0.05 s gives a step of 0.25, so a full fade takes about
  // four updates. A duration of zero or less fades in one update and avoids the division.
  const float step = _fadeDuration > 0.0f ? deltaTime / _fadeDuration : 1.0f;
  GraphicExentesions::SetAlpha(*graphic,
                               std::clamp(alpha + (_isProcessing ? step : -step), 0.0f, 1.0f));
}

}  // namespace game
