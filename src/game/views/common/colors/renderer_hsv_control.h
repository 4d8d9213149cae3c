#pragma once

// Renderer controls: an IHsvChangeable that swaps the renderers' materials for instances of an
// HSV shader material and writes the colour into its "_HSV" parameter; the shared default colour
// gives the original materials back. Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/views/common/hsv_target/hsv_changeable.h"
#include "game/views/common/tweens/value_tweens.h"
#include "platform/engine/animation_curve.h"
#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/material.h"
#include "platform/engine/object.h"
#include "platform/engine/renderer.h"
#include "platform/engine/vector.h"

namespace game {

class RendererHsvControlBase : public platform::engine::Component, public IHsvChangeable {
 public:
  static constexpr std::string_view HsvParamNameDefault = "_HSV";

  platform::engine::ObjectRef<platform::engine::Material> MaterialSource;
  platform::engine::ObjectRef<platform::engine::Renderer> Target;
  std::vector<platform::engine::ObjectRef<platform::engine::Renderer>> Targets;
  bool InstantiateMaterial = false;

  RendererHsvControlBase() : _currentHsv(Default()) {}

  // The default colour of every renderer control, (0, 1, 1) unless set; process-wide.
  static platform::engine::Vector3& Default();
  static void InitControlHsv(platform::engine::Vector3 defaultHsv) { Default() = defaultHsv; }

  platform::engine::Vector3 CurrentHsv() const override { return _currentHsv; }
  // The default colour (squared distance below 1e-10) gives the materials back, any other swaps
  // them once; then every instance's parameter := (x, y, z, 1).
  void SetHsv(platform::engine::Vector3 value) override;
  void ResetHsv() override;
  bool IsHaveOwnTweener() const override { return true; }
  virtual std::string HsvParamName() const { return std::string(HsvParamNameDefault); }
  virtual void StopTweener() = 0;
  using IHsvChangeable::SetHsv;

  ENGINE_COMPONENT(RendererHsvControlBase, Component, EF(MaterialSource), EF(Target), EF(Targets),
                   EF(InstantiateMaterial), EFN("CurrentHsv", _currentHsv));

  platform::engine::Vector3 _currentHsv;

 private:
  void ReplaceMaterials();
  void RevertMaterials();
  // The chosen material for one renderer; a missing renderer adds empty entries.
  void ReplaceMaterial(const platform::engine::ObjectRef<platform::engine::Renderer>& renderer,
                       const std::shared_ptr<platform::engine::Material>& material);

  bool _materialReplaced = false;
  std::shared_ptr<platform::engine::Material> _instantiatedMaterial;
  std::vector<std::shared_ptr<platform::engine::Material>> _originalMaterials;
  std::vector<std::shared_ptr<platform::engine::Material>> _hsvMaterials;
};

class RendererHsvControl final : public RendererHsvControlBase {
 public:
  std::string CustomHsvParamName;

  std::string HsvParamName() const override { return CustomHsvParamName; }
  // Plays the object's TweenHsv (added when missing) over `duration`, with the given curve or a
  // two-key curve from (0, 0) to (1, 1) with flat tangents.
  void SetHsv(platform::engine::Vector3 from, platform::engine::Vector3 to, float duration,
              const platform::engine::AnimationCurve* curve) override;
  using RendererHsvControlBase::SetHsv;
  void StopTweener() override;

  ENGINE_COMPONENT(RendererHsvControl, RendererHsvControlBase, EF(CustomHsvParamName));

 protected:
  // An empty parameter name becomes "_HSV"; the shared default becomes (0, 1, 1).
  void OnCreate() override;

 private:
  platform::engine::ObjectRef<TweenHsv> _currentTween;
};

}  // namespace game
