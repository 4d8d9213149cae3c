/*
 * Combines a colour preset with a state modifier and sends the result to the object's
 * IHsvChangeable. The setters only store the choice and set _isDirty; CheckAndRefresh then calls
 * Execute, which starts from BaseHsv, applies the modifier, calls SetHsv and clears both flags.
 * HslController supplies the target: OnAwake finds it, and a tweener where one is needed, before
 * the first Execute.
 */
#include "game/views/common/colors/hsl_controller.h"

#include <memory>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/views/game_object_extensions.h"
#include "platform/engine/console.h"
#include "platform/engine/game_object.h"

namespace game {

using platform::engine::Vector3;

float HsvControllerBase::ModifyValue(HsvAddMode mode, float value, float bonus) {
  // For value 20 and bonus 10, Absolute gives 10, Relative 30 and Multiply 200. The result is not
  // clamped here.
  switch (mode) {
    case HsvAddMode::Absolute:
      return bonus;
    case HsvAddMode::Relative:
      return value + bonus;
    case HsvAddMode::Multiply:
      return value * bonus;
  }
  throw base::ArgumentOutOfRangeException("mode");
}

Vector3 HsvControllerBase::ModifyValues(Vector3 hsv, const HsvState& state) const {
  return {ModifyValue(state.HMode, hsv.x, state.Hsv.x),
          ModifyValue(state.SMode, hsv.y, state.Hsv.y),
          ModifyValue(state.VMode, hsv.z, state.Hsv.z)};
}

void HsvControllerBase::SetPreset(int32_t index) {
  const auto count = static_cast<int64_t>(Presets.size());
  if (index >= 0 && index < count) {
    CurrentPresetIndex = index;
    // _isTween is left as it is, so a tween requested earlier in the same frame also carries this
    // change.
    _isDirty = true;
    return;
  }
  platform::engine::Console::Warning(
      base::Format("ParamIndex is out of range! [value={0}] [count={1}]", index, count), Owner());
}

void HsvControllerBase::SetState(ChangableState state) {
  if (state == State) return;
  State = state;
  _isDirty = true;
}

void HsvControllerBase::SetPresetAndForceTweenState(int32_t index, bool tween) {
  if (index == CurrentPresetIndex || index < 0 || index >= static_cast<int64_t>(Presets.size())) {
    return;
  }
  CurrentPresetIndex = index;
  _isTween = tween;
  _isDirty = true;
}

void HsvControllerBase::SetStateAndForceTweenState(ChangableState state, bool tweenHsv) {
  if (state == State) return;
  State = state;
  _isTween = tweenHsv;
  _isDirty = true;
}

void HsvControllerBase::CheckAndRefresh() {
  if (_isDirty) Execute();
}

Vector3 HsvControllerBase::BaseHsv() const {
  if (CurrentPresetIndex >= 0 && CurrentPresetIndex < static_cast<int64_t>(Presets.size())) {
    return Presets[static_cast<std::size_t>(CurrentPresetIndex)];
  }
  return CurrentHsv();
}

void HsvControllerBase::Execute() {
  Vector3 hsv = BaseHsv();
  switch (State) {
    case ChangableState::Normal:
      hsv = ModifyValues(hsv, Default);
      break;
    case ChangableState::Active:
      hsv = ModifyValues(hsv, Active);
      break;
    case ChangableState::Disabled:
      hsv = ModifyValues(hsv, Disabled);
      break;
    default:
      throw base::ArgumentOutOfRangeException("State");
  }
  // The flags are cleared only after SetHsv returns; if it throws, the controller stays dirty and
  // the next refresh tries again.
  SetHsv(hsv, _isTween);
  _isDirty = false;
  _isTween = false;
}

void HslController::InitStates() {
  Active = HsvState({0.0f, 0.0f, 10.0f}, HsvAddMode::Relative, HsvAddMode::Relative,
                    HsvAddMode::Relative);
  Default = HsvState({0.0f, 0.0f, 0.0f}, HsvAddMode::Relative, HsvAddMode::Relative,
                     HsvAddMode::Relative);
  // Saturation is replaced while hue and lightness get zero added, so a preset {30, 40, 5} becomes
  // {30, -100, 5}.
  Disabled = HsvState({0.0f, -100.0f, 0.0f}, HsvAddMode::Relative, HsvAddMode::Absolute,
                      HsvAddMode::Relative);
}

void HslController::Execute() {
  Vector3 hsv = BaseHsv();
  switch (State) {
    case ChangableState::Normal:
      break;
    case ChangableState::Active:
      hsv = ModifyValues(hsv, Active);
      break;
    case ChangableState::Disabled:
      hsv = ModifyValues(hsv, Disabled);
      break;
    default:
      throw base::ArgumentOutOfRangeException("State");
  }
  SetHsv(hsv, _isTween);
  _isDirty = false;
  _isTween = false;
}

IHsvChangeable* HslController::Target() const {
  auto component = _hsvChangeable.Get();
  return component ? dynamic_cast<IHsvChangeable*>(component.get()) : nullptr;
}

Vector3 HslController::CurrentHsv() const {
  auto* target = Target();
  if (!target) throw base::InvalidOperationException("HsvController not initialized");
  return target->CurrentHsv();
}

void HslController::OnAwake() {
  auto target = Owner().GetComponent<IHsvChangeable>();
  // The target is held as a Component reference, and Target() casts it back to the interface at
  // each use.
  _hsvChangeable = std::dynamic_pointer_cast<platform::engine::Component>(target);
  if (!target) throw base::InvalidOperationException("HsvController not initialized");
  if (!target->IsHaveOwnTweener()) Tween = core::GetOrAddComponent<TweenHsv>(&Owner());
  // The starting colour becomes preset 0, a fixed base for later states: lightness 20 gives 30 in
  // Active and 20 again in Normal. Without it each Execute would build on the colour already
  // modified.
  if (Presets.empty()) Presets.push_back(CurrentHsv());
  Execute();
}

void HslController::SetHsv(Vector3 hsv, bool tweened) {
  auto tween = Tween.Get();
  // A running tween has to stop first, or it would go on writing over the colour set below.
  if (tween) tween->Stop();
  auto* target = Target();
  if (!target) return;
  // Without a tweener a tweened request is applied at once.
  if (tweened && tween) {
    tween->Play(TweenDuration, hsv);
  } else {
    target->SetHsv(hsv);
  }
}

void HslController::OnDisable() {
  if (!Tween.Get() || !ResetStateOnDisable || State == ChangableState::Normal) return;
  State = ChangableState::Normal;
  // Nothing is applied while disabling; OnEnable runs Execute, which sets the Normal colour at
  // once because the tween flag is cleared.
  _isDirty = true;
  _isTween = false;
}

}  // namespace game
