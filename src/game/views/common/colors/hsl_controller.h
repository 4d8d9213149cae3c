#pragma once

// Colour controllers over an IHsvChangeable on their object: a list of presets and three state
// modifiers (active, default, disabled); a change marks the controller dirty and the late update
// applies preset plus state, at once or through a TweenHsv, so all changes of a frame are applied
// together. Main thread only.

#include <cstdint>
#include <vector>

#include "game/views/common/hsv_target/hsv_changeable.h"
#include "game/views/common/tweens/value_tweens.h"
#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"
#include "platform/engine/vector.h"

namespace game {

class HsvControllerBase : public platform::engine::Component {
 public:
  enum class HsvAddMode : int32_t { Absolute = 0, Relative = 1, Multiply = 2 };
  enum class ChangableState : int32_t { Normal = 0, Active = 1, Disabled = 2 };

  class HsvState {
   public:
    HsvState() = default;
    HsvState(platform::engine::Vector3 hsv, HsvAddMode hMode, HsvAddMode sMode, HsvAddMode vMode)
        : Hsv(hsv), HMode(hMode), SMode(sMode), VMode(vMode) {}

    platform::engine::Vector3 Hsv{0.0f, 1.0f, 1.0f};
    HsvAddMode HMode = HsvAddMode::Absolute;
    HsvAddMode SMode = HsvAddMode::Absolute;
    HsvAddMode VMode = HsvAddMode::Absolute;

    ENGINE_RECORD(HsvState, EF(Hsv), EF(HMode), EF(SMode), EF(VMode));
  };

  // Absolute: bonus; Relative: value + bonus; Multiply: value x bonus; another mode is
  // ArgumentOutOfRangeException.
  static float ModifyValue(HsvAddMode mode, float value, float bonus);

  std::vector<platform::engine::Vector3> Presets;
  HsvState Active;
  HsvState Default;
  HsvState Disabled;
  float TweenDuration = 0.1f;
  bool ResetStateOnDisable = false;
  ChangableState State = ChangableState::Normal;
  int32_t CurrentPresetIndex = 0;

  // Inside Presets: the index, dirty (also when unchanged). Outside: the warning "ParamIndex is
  // out of range! [value={0}] [count={1}]" and no change.
  void SetPreset(int32_t index);
  void SetState(ChangableState state);
  // Nothing for the current index or one outside Presets.
  void SetPresetAndForceTweenState(int32_t index, bool tween);
  void SetStateAndForceTweenState(ChangableState state, bool tweenHsv);
  void MarkAsDirty() { _isDirty = true; }
  void CheckAndRefresh();
  // The editor's refresh while not playing; the engine always plays, so it does nothing.
  void EditorRefresh() {}
  // The editor's reset of the component.
  void Reset() { InitStates(); }

  virtual void InitStates() = 0;
  // Preset (or the target's colour) with the state's modifier; Normal applies Default. Then
  // SetHsv with the tween flag, and the controller is clean.
  virtual void Execute();
  virtual platform::engine::Vector3 CurrentHsv() const = 0;
  virtual void SetHsv(platform::engine::Vector3 hsv, bool tweened) = 0;
  virtual platform::engine::Vector3 ModifyValues(platform::engine::Vector3 hsv,
                                                 const HsvState& state) const;

  ENGINE_COMPONENT(HsvControllerBase, Component, EF(Presets), EF(Active), EF(Default), EF(Disabled),
                   EF(TweenDuration), EF(ResetStateOnDisable));

 protected:
  // The preset at CurrentPresetIndex, else the target's colour.
  platform::engine::Vector3 BaseHsv() const;
  void OnCreate() override { OnAwake(); }
  void OnLateUpdate() override { CheckAndRefresh(); }
  virtual void OnAwake() = 0;

  bool _isDirty = false;
  bool _isTween = false;
};

// The controller of an image or renderer control. A target without its own tweener is driven
// through a TweenHsv on the object, added when missing. Without a target waking and reading the
// colour are InvalidOperationException "HsvController not initialized".
class HslController final : public HsvControllerBase {
 public:
  platform::engine::ObjectRef<TweenHsv> Tween;

  HslController() { InitStates(); }

  // Active: lightness +10; Default: no change; Disabled: saturation -100.
  void InitStates() override;
  // As the base's, but Normal leaves the colour unchanged.
  void Execute() override;
  platform::engine::Vector3 CurrentHsv() const override;
  void SetHsv(platform::engine::Vector3 hsv, bool tweened) override;

  ENGINE_COMPONENT(HslController, HsvControllerBase, EF(Tween));

 protected:
  void OnAwake() override;
  void OnEnable() override { Execute(); }
  // With its own Tween and ResetStateOnDisable, a state other than Normal goes back to Normal
  // when enabled again.
  void OnDisable() override;

 private:
  IHsvChangeable* Target() const;

  platform::engine::ObjectRef<platform::engine::Component> _hsvChangeable;
};

}  // namespace game
