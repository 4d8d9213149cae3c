/*
 * Turns pointer events into press feedback and click events. ButtonRendererHighlight depends on
 * OnCreate having cached the property id and the shared materials, which SetPressingState then
 * uses by index. ButtonPressHsv only passes a state to HslControllers, and these change the colour
 * at their own late update.
 */
#include "game/views/common/colors/button_renderer_highlight.h"

#include <cstddef>

#include "core/views/game_object_extensions.h"
#include "game/models/common/extensions/double_extensions.h"
#include "platform/engine/game_object.h"
#include "platform/engine/shader.h"
#include "platform/engine/transform.h"

namespace game {

void ButtonRendererHighlight::OnCreate() {
  _highlightId = platform::engine::Shader::PropertyToID(HighlightVarName);
  _originMaterials.clear();
  for (const auto& target : Targets) {
    auto renderer = target.Get();
    // An empty target stores null, so that the indices stay in step with Targets.
    _originMaterials.push_back(renderer ? renderer->SharedMaterial() : nullptr);
  }
}

void ButtonRendererHighlight::SetPressingState(float hightLight) {
  if (!Enabled()) return;
  for (size_t i = 0; i < Targets.size(); ++i) {
    auto renderer = Targets[i].Get();
    if (!renderer) continue;
    // The value goes to the renderer's own material, which leaves the shared one and its other
    // users unchanged.
    if (auto own = renderer->GetMaterial()) own->SetFloat(_highlightId, hightLight);
    const auto& origin = i < _originMaterials.size() ? _originMaterials[i] : nullptr;
    // With the default values and a shared material holding 1.0, a press sets 1.4 and keeps the
    // own material, and the release sets 1.0 and restores the shared one.
    if (origin && IsEqualTo(origin->GetFloat(_highlightId), hightLight)) {
      renderer->SetSharedMaterial(origin);
    }
  }
}

void ButtonRendererHighlight::OnPointerDown(
    const platform::engine::PointerEventData& /*eventData*/) {
  SetPressingState(PressValue);
}

void ButtonRendererHighlight::OnPointerUp(const platform::engine::PointerEventData& /*eventData*/) {
  SetPressingState(NormalValue);
}

void ButtonRendererHighlight::OnPointerClick(
    const platform::engine::PointerEventData& /*eventData*/) {
  if (Enabled()) _clicked.Raise();
}

void ButtonPressHsv::OnStart() {
  if (!Target.Get()) Target = Owner().GetComponent<HslController>();
}

void ButtonPressHsv::OnPointerDown(const platform::engine::PointerEventData& /*eventData*/) {
  SetPressingState(HsvControllerBase::ChangableState::Active);
}

void ButtonPressHsv::OnPointerUp(const platform::engine::PointerEventData& /*eventData*/) {
  SetPressingState(HsvControllerBase::ChangableState::Normal);
}

void ButtonPressHsv::OnPointerClick(const platform::engine::PointerEventData& /*eventData*/) {
  _clicked.Raise();
}

void ButtonPressHsv::SetPressingState(HsvControllerBase::ChangableState state) {
  // A controller already in this state ignores the call, so a repeated event starts no second
  // tween.
  if (auto target = Target.Get()) target->SetStateAndForceTweenState(state, true);
  if (Recursively) SetRecursively(GetTransform(), state);
}

void ButtonPressHsv::SetRecursively(const platform::engine::Transform& transform,
                                    HsvControllerBase::ChangableState state) {
  for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
    auto& child = transform.GetChild(i);
    if (auto controller = core::GetComponentCached<HslController>(&child.Owner())) {
      controller->SetStateAndForceTweenState(state, true);
    }
    // Descends whether or not the child has a controller, so controllers under plain grouping
    // objects are reached too.
    SetRecursively(child, state);
  }
}

}  // namespace game
