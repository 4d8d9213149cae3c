/*
 * Applies the fraction from the tween runner to concrete targets such as transforms, colours,
 * alpha and material properties. OnCreate finds the target, the Play overloads store the end
 * values and options, and the runner then calls TweenValue at each step. Except for the progress
 * bar, TweenValue eases the fraction through the curve, interpolates and writes the result. A
 * missing target makes ValidTarget false, which ends a run before its first value, and TweenValue
 * checks again because it can also be called outside a run.
 */
#include "game/views/common/tweens/value_tweens.h"

#include <cmath>
#include <memory>

#include "platform/engine/graphic.h"
#include "platform/engine/renderer.h"
#include "platform/engine/shader.h"

namespace game {

using platform::engine::Color;
using platform::engine::Quaternion;
using platform::engine::RectTransform;
using platform::engine::Vector2;
using platform::engine::Vector3;

namespace {

// Gives null when the object has a plain Transform; the tween then has no valid target and its
// runs end at once.
std::shared_ptr<RectTransform> OwnRectTransform(const platform::engine::Component& component) {
  return std::dynamic_pointer_cast<RectTransform>(component.GetTransform().shared_from_this());
}

Color LerpTweenColor(Color from, Color to, float t) {
  // Clamped after easing, so a curve that leaves 0 to 1 cannot push a channel, alpha included,
  // beyond the two colours.
  t = std::clamp(t, 0.0f, 1.0f);
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

}  // namespace

void TweenPosition::OnCreate() {
  // A target that was assigned beforehand is kept; the object's own transform is only the
  // fallback.
  if (!TweenTarget.Get()) {
    TweenTarget =
        std::static_pointer_cast<platform::engine::Transform>(GetTransform().shared_from_this());
  }
}

void TweenPosition::Play(Vector3 to, bool useWorldPosition) {
  _useWorldPosition = useWorldPosition;
  Tweener::Play(to);
}

void TweenPosition::Play(float duration, Vector3 to, bool useWorldPosition) {
  _useWorldPosition = useWorldPosition;
  Tweener::Play(duration, to);
}

void TweenPosition::Play(float duration, Vector3 from, Vector3 to, bool useWorldPosition) {
  _from = from;
  // Start value and space are set before Play, because the first step runs inside it. The chosen
  // space also holds for later calls that do not name one.
  _useWorldPosition = useWorldPosition;
  Play(duration, to);
}

void TweenPosition::TweenValue(float floatPercentage) {
  auto target = TweenTarget.Get();
  if (!target) return;
  // The interpolation clamps the eased fraction, so an overshooting curve stops at _to.
  const Vector3 value = TweenLerp(_from, _to, GetEvaluatedValue(floatPercentage));
  if (_useWorldPosition) {
    target->SetPosition(value);
  } else {
    target->SetLocalPosition(value);
  }
}

void TweenAnchoredPosition::OnCreate() {
  if (!TweenTarget.Get()) TweenTarget = OwnRectTransform(*this);
}

void TweenAnchoredPosition::TweenValue(float floatPercentage) {
  auto target = TweenTarget.Get();
  if (!target) return;
  const Vector3 value = TweenLerp(_from, _to, GetEvaluatedValue(floatPercentage));
  // The z of _from and _to has no effect here.
  target->SetAnchoredPosition(Vector2{value.x, value.y});
}

void TweenRotation::OnCreate() {
  if (!_tweenTarget.Get()) {
    _tweenTarget =
        std::static_pointer_cast<platform::engine::Transform>(GetTransform().shared_from_this());
  }
}

void TweenRotation::TweenValue(float floatPercentage) {
  auto target = _tweenTarget.Get();
  if (!target) return;
  const float c = GetEvaluatedValue(floatPercentage);
  if (!UseQuaternionLerp) {
    // Each angle is interpolated as a plain number, so 0 to 350 degrees turns the long way and
    // passes 175 at the half. Without clamping, a curve value of 1.1 goes on to 385.
    target->SetLocalRotation(Quaternion::Euler(TweenLerpUnclamped(_from, _to, c)));
    return;
  }
  const Quaternion a = Quaternion::Euler(_from);
  const Quaternion b = Quaternion::Euler(_to);
  // The four components are blended linearly and then scaled back to length 1. From no rotation to
  // 180 degrees about z, halfway gives (0, 0, 0.5, 0.5) with a length of about 0.707, which
  // normalises to a turn of 90 degrees.
  const Quaternion q{a.x + (b.x - a.x) * c, a.y + (b.y - a.y) * c, a.z + (b.z - a.z) * c,
                     a.w + (b.w - a.w) * c};
  const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  // Opposite rotations meet at zero halfway: the rotation stays where it is.
  if (!(length > 0.0f) || !std::isfinite(length)) return;
  target->SetLocalRotation({q.x / length, q.y / length, q.z / length, q.w / length});
}

void TweenSizeDelta::OnCreate() {
  if (!_tweenTarget.Get()) _tweenTarget = OwnRectTransform(*this);
}

namespace {

void SetTweenObjectsActive(
    const std::vector<platform::engine::ObjectRef<platform::engine::GameObject>>& objects,
    bool active) {
  // Entries whose object is missing are skipped, so the lists may contain empty references.
  for (const auto& object : objects) {
    if (auto target = object.Get()) target->SetActive(active);
  }
}

}  // namespace

void TweenSizeDelta::Play(float newDuration) {
  // The callbacks below are repeating ones. Without clearing, they would pile up with each call,
  // and those of an earlier PlayReverse would switch the same objects the other way.
  ClearSubscribers();
  _duration = newDuration;
  std::weak_ptr<Component> self = weak_from_this();
  // The callbacks are stored in this tween's own runner, so a strong pointer to the tween would
  // form a cycle and keep it alive.
  AddOnStart([self] {
    if (auto tween = std::static_pointer_cast<TweenSizeDelta>(self.lock())) {
      SetTweenObjectsActive(tween->InvertStateAfterStart, false);
    }
  });
  AddOnFinished([self] {
    if (auto tween = std::static_pointer_cast<TweenSizeDelta>(self.lock())) {
      SetTweenObjectsActive(tween->InvertStateAfterFinished, true);
    }
  });
  // Must come last: the start callbacks, and with a duration of zero the finish callbacks too, run
  // inside this call.
  Play();
}

// Mirrors Play(newDuration) with the two lists exchanged. If opening hides A at the start and
// shows B at the end, closing hides B at the start and shows A at the end.
void TweenSizeDelta::PlayReverse(float newDuration) {
  ClearSubscribers();
  _duration = newDuration;
  std::weak_ptr<Component> self = weak_from_this();
  AddOnStart([self] {
    if (auto tween = std::static_pointer_cast<TweenSizeDelta>(self.lock())) {
      SetTweenObjectsActive(tween->InvertStateAfterFinished, false);
    }
  });
  AddOnFinished([self] {
    if (auto tween = std::static_pointer_cast<TweenSizeDelta>(self.lock())) {
      SetTweenObjectsActive(tween->InvertStateAfterStart, true);
    }
  });
  PlayReverse();
}

void TweenSizeDelta::TweenValue(float floatPercentage) {
  auto target = _tweenTarget.Get();
  if (!target) return;
  const Vector3 value = TweenLerp(_from, _to, GetEvaluatedValue(floatPercentage));
  target->SetSizeDelta(Vector2{value.x, value.y});
}

void TweenSizeOnPress::OnCreate() {
  if (!_tweenTarget.Get()) _tweenTarget = OwnRectTransform(*this);
  if (auto target = _tweenTarget.Get()) {
    // The scale found at creation is the rest size and replaces any configured _from and _to: (1,
    // 1, 1) gives a pressed scale of (0.9, 0.9, 1). Later changes of the scale from elsewhere are
    // not picked up.
    _from = target->LocalScale();
    _to = _from - _defaultDelta;
  }
}

void TweenSizeOnPress::Play(float newDuration) {
  // The new duration stays in force for later pointer presses as well.
  _duration = newDuration;
  Play();
}

void TweenSizeOnPress::PlayReverse(float newDuration) {
  _duration = newDuration;
  PlayReverse();
}

void TweenSizeOnPress::OnPointerDown(const platform::engine::PointerEventData& /*eventData*/) {
  Play();
}

void TweenSizeOnPress::OnPointerUp(const platform::engine::PointerEventData& /*eventData*/) {
  PlayReverse();
}

void TweenSizeOnPress::TweenValue(float floatPercentage) {
  auto target = _tweenTarget.Get();
  if (!target) return;
  target->SetLocalScale(TweenLerp(_from, _to, GetEvaluatedValue(floatPercentage)));
}

void TweenSizeOnPress::OnDisable() {
  // Stops the run first, so no further step writes over the scale restored below. The base class
  // leaves the scale as it is, and without this restore an object disabled while pressed would
  // stay small.
  Tweener::OnDisable();
  if (!ResetOnDisable) return;
  if (auto target = _tweenTarget.Get()) target->SetLocalScale(_from);
}

void TweenCanvasGroupAlpha::OnCreate() {
  if (!_canvasGroup.Get()) _canvasGroup = Owner().GetComponent<platform::engine::CanvasGroup>();
}

void TweenCanvasGroupAlpha::TweenValue(float floatPercentage) {
  auto group = _canvasGroup.Get();
  if (!group) return;
  // Only x counts: from 0 to 1 with a linear curve, a fraction of 0.25 gives an alpha of 0.25.
  group->Alpha = TweenLerp(_from, _to, GetEvaluatedValue(floatPercentage)).x;
}

void TweenCanvasGroupAlpha::OnDisable() {
  Tweener::OnDisable();
  if (!ResetOnDisable) return;
  // Goes back to the start value, also when the run had already finished at _to.
  if (auto group = _canvasGroup.Get()) group->Alpha = _from.x;
}

// Replaces a target assigned beforehand, unlike the transform tweens above.
void TweenColor::OnCreate() { _tweenTarget = Owner().GetComponent<platform::engine::Graphic>(); }

void TweenColor::Play(Color from, Color to) {
  // Colours have fields of their own, since the Vector3 pair of the base class has no room for
  // alpha. They stay set, so a plain Play() repeats the last pair.
  _colorFrom = from;
  _colorTo = to;
  Play();
}

void TweenColor::Play(Color from, Color to, float duration) {
  _colorFrom = from;
  _colorTo = to;
  _duration = duration;
  Play();
}

void TweenColor::TweenValue(float floatPercentage) {
  auto target = _tweenTarget.Get();
  if (!target) return;
  target->GraphicColor = LerpTweenColor(_colorFrom, _colorTo, GetEvaluatedValue(floatPercentage));
}

void TweenHsv::OnCreate() {
  auto target = Owner().GetComponent<IHsvChangeable>();
  // The interface pointer is cast across to Component so that an ObjectRef can hold it; Target()
  // casts it back when it is needed.
  _tweenTarget = std::dynamic_pointer_cast<platform::engine::Component>(target);
}

IHsvChangeable* TweenHsv::Target() const {
  auto component = _tweenTarget.Get();
  // Cast from the live component at each use, so no interface pointer is kept beyond the life of
  // the target. The result is valid only while the component exists.
  return component ? dynamic_cast<IHsvChangeable*>(component.get()) : nullptr;
}

Vector3 TweenHsv::Hsl() const {
  auto* target = Target();
  return target ? target->CurrentHsv() : Vector3{};
}

void TweenHsv::Play(float duration, Vector3 to) {
  _duration = duration;
  // Read before the run starts, so a call in the middle of another run continues from the colour
  // shown at that moment. Any earlier _from is overwritten.
  _from = Hsl();
  _to = to;
  Play();
}

void TweenHsv::TweenValue(float floatPercentage) {
  if (auto* target = Target())
    target->SetHsv(TweenLerp(_from, _to, GetEvaluatedValue(floatPercentage)));
}

void TweenMaterialFloatParameter::OnCreate() {
  // Resolved once here, so changing _parametrName later has no effect on the property that is
  // written.
  _proprtyId = platform::engine::Shader::PropertyToID(_parametrName);
  std::shared_ptr<platform::engine::Material> material;
  if (auto raw = Owner().GetComponent<platform::engine::RawImage>())
    material = raw->GraphicMaterial;
  // The search goes on when a component exists but has no material, not only when the component is
  // missing.
  if (!material) {
    if (auto image = Owner().GetComponent<platform::engine::Image>()) {
      material = image->GraphicMaterial;
    }
  }
  if (!material) {
    if (auto canvasRenderer = Owner().GetComponent<platform::engine::CanvasRenderer>()) {
      material = canvasRenderer->GetMaterial();
    }
  }
  if (!material) {
    if (auto renderer = Owner().GetComponent<platform::engine::Renderer>()) {
      material = renderer->GetMaterial();
    }
  }
  _tweenTarget = material;
}

void TweenMaterialFloatParameter::Play(float from, float to) {
  // The number is copied into all three components to fit the vector overloads of the base class;
  // TweenValue reads back only x.
  Tweener::Play(Vector3{from, from, from}, Vector3{to, to, to});
}

void TweenMaterialFloatParameter::Play(float duration, float from, float to) {
  Tweener::Play(duration, Vector3{from, from, from}, Vector3{to, to, to});
}

void TweenMaterialFloatParameter::TweenValue(float floatPercentage) {
  auto material = _tweenTarget.Get();
  if (!material) return;
  material->SetFloat(_proprtyId, TweenLerp(_from, _to, GetEvaluatedValue(floatPercentage)).x);
}

void TweenProgress::OnCreate() { Slider = Owner().GetComponent<ProgressBarPro>(); }

void TweenProgress::TweenValue(float floatPercentage) {
  // A forward run fills the bar from 0 towards 1 and a reversed run empties it, whatever Curve,
  // _from and _to hold.
  if (auto bar = Slider.Get()) bar->SetValue(floatPercentage);
}

}  // namespace game
