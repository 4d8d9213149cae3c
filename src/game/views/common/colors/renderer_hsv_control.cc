/*
 * Recolours renderers by swapping their shared material for instances of an HSV material and
 * writing the colour into one shader parameter. Every colour goes through the single-value SetHsv,
 * which compares it with a default shared by the whole process and then either restores or
 * replaces the materials. Two parallel lists, the original materials and the live instances, tie
 * the swap to its undoing, so both are filled and emptied together. The derived control adds the
 * tweened change and the choice of parameter name.
 */
#include "game/views/common/colors/renderer_hsv_control.h"

#include "core/views/game_object_extensions.h"
#include "platform/engine/game_object.h"
#include "platform/engine/shader.h"

namespace game {

using platform::engine::Material;
using platform::engine::Vector3;

namespace {

constexpr float kHsvDefaultSquaredDistance = 1e-10f;

}  // namespace

// A function-local static is built on first use, so a control constructed during static
// initialisation still reads a valid default.
Vector3& RendererHsvControlBase::Default() {
  static Vector3 sharedDefault{0.0f, 1.0f, 1.0f};
  return sharedDefault;
}

void RendererHsvControlBase::SetHsv(Vector3 value) {
  _currentHsv = value;
  const Vector3 d = value - Default();
  // Compares squares to avoid a root: the limit corresponds to a distance of about 0.00001. A
  // value of (0, 1, 0.999) differs by 0.001, squares to 0.000001 and therefore still swaps the
  // materials.
  if (d.x * d.x + d.y * d.y + d.z * d.z < kHsvDefaultSquaredDistance) {
    RevertMaterials();
  } else {
    ReplaceMaterials();
  }
  const int paramId = platform::engine::Shader::PropertyToID(HsvParamName());
  // After a revert this list is empty, so the loop writes nothing and the original materials keep
  // their own values.
  for (const auto& material : _hsvMaterials) {
    if (material) material->SetColor(paramId, {value.x, value.y, value.z, 1.0f});
  }
}

void RendererHsvControlBase::ResetHsv() {
  // The tween is stopped first, so that it does not write another colour after the materials are
  // restored.
  StopTweener();
  _currentHsv = Default();
  RevertMaterials();
}

void RendererHsvControlBase::ReplaceMaterials() {
  if (_materialReplaced) return;
  _originalMaterials.clear();
  _hsvMaterials.clear();
  _materialReplaced = true;
  std::shared_ptr<Material> material = MaterialSource.Get();
  if (InstantiateMaterial && material) {
    // The copy is kept across reverts, so repeated swaps reuse one copy instead of making a new
    // one each time.
    if (!_instantiatedMaterial) _instantiatedMaterial = Material::CopyOf(*material);
    material = _instantiatedMaterial;
  }
  // Order matters: Target fills slot 0 and Targets[i] fills slot i + 1, which is how
  // RevertMaterials finds them again.
  ReplaceMaterial(Target, material);
  for (const auto& renderer : Targets) ReplaceMaterial(renderer, material);
}

void RendererHsvControlBase::ReplaceMaterial(
    const platform::engine::ObjectRef<platform::engine::Renderer>& renderer,
    const std::shared_ptr<Material>& material) {
  auto target = renderer.Get();
  if (!target) {
    // Empty entries keep the slots aligned. With Target missing and two Targets, the lists still
    // have three entries and Targets[0] stays at slot 1.
    _originalMaterials.emplace_back();
    _hsvMaterials.emplace_back();
    return;
  }
  // Must be read before the swap, because afterwards the renderer no longer refers to its original
  // material.
  const auto previous = target->SharedMaterial();
  _originalMaterials.push_back(previous);
  target->SetSharedMaterial(material);
  auto instance = target->GetMaterial();
  _hsvMaterials.push_back(instance);
  if (!instance) return;
  static const int colorId = platform::engine::Shader::PropertyToID("_Color");
  static const int mainTextureId = platform::engine::Shader::PropertyToID("_MainTex");
  if (previous && instance->HasProperty(colorId)) instance->SetMainColor(previous->GetMainColor());
  instance->SetTexture("_MainTex", previous ? previous->GetTexture(mainTextureId) : nullptr);
}

void RendererHsvControlBase::RevertMaterials() {
  if (!_materialReplaced) return;
  _materialReplaced = false;
  if (_originalMaterials.empty()) return;
  if (auto target = Target.Get()) target->SetSharedMaterial(_originalMaterials[0]);
  // The second bound covers a Targets list that grew after the swap: three originals serve Target
  // and Targets[0] and [1], and a later Targets[2] is left alone.
  for (std::size_t i = 0; i < Targets.size() && i + 1 < _originalMaterials.size(); ++i) {
    if (auto renderer = Targets[i].Get()) renderer->SetSharedMaterial(_originalMaterials[i + 1]);
  }
  // The renderers hold the instances no more: dropping them destroys them.
  _hsvMaterials.clear();
  _originalMaterials.clear();
}

void RendererHsvControl::OnCreate() {
  if (CustomHsvParamName.empty()) CustomHsvParamName = std::string(HsvParamNameDefault);
  InitControlHsv({0.0f, 1.0f, 1.0f});
}

void RendererHsvControl::SetHsv(Vector3 from, Vector3 to, float duration,
                                const platform::engine::AnimationCurve* curve) {
  // A tween already known is stopped before it is replayed with new end points, so one component
  // serves every animation of this control.
  if (auto tween = _currentTween.Get()) {
    tween->Stop();
  } else {
    _currentTween = core::GetOrAddComponent<TweenHsv>(&Owner());
  }
  auto tween = _currentTween.Get();
  if (!tween) return;
  tween->Curve =
      curve
          ? *curve
          : platform::engine::AnimationCurve({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
  tween->Play(duration, from, to);
}

void RendererHsvControl::StopTweener() {
  if (auto tween = _currentTween.Get()) tween->Stop();
}

}  // namespace game
