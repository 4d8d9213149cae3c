#pragma once

// The value tweens: each finds its target when it wakes and applies the eased fraction to it.

#include <string>
#include <vector>

#include "game/views/common/bindings/progress_bar_pro.h"
#include "game/views/common/hsv_target/hsv_changeable.h"
#include "game/views/common/tweens/tweener.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/material.h"
#include "platform/engine/object.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/transform.h"
#include "platform/engine/vector.h"

namespace game {

// The position, world or local.
class TweenPosition final : public Tweener {
 public:
  using Tweener::Play;

  platform::engine::ObjectRef<platform::engine::Transform> TweenTarget;
  bool _useWorldPosition = false;

  void Play(platform::engine::Vector3 to, bool useWorldPosition);
  void Play(float duration, platform::engine::Vector3 to, bool useWorldPosition);
  void Play(float duration, platform::engine::Vector3 from, platform::engine::Vector3 to,
            bool useWorldPosition);

  void TweenValue(float floatPercentage) override;
  bool ValidTarget() const override { return TweenTarget.Get() != nullptr; }

  ENGINE_COMPONENT(TweenPosition, Tweener, EF(TweenTarget), EF(_useWorldPosition));

 protected:
  void OnCreate() override;
};

// The x and y as anchored position.
class TweenAnchoredPosition final : public Tweener {
 public:
  platform::engine::ObjectRef<platform::engine::RectTransform> TweenTarget;

  void TweenValue(float floatPercentage) override;
  bool ValidTarget() const override { return TweenTarget.Get() != nullptr; }

  ENGINE_COMPONENT(TweenAnchoredPosition, Tweener, EF(TweenTarget));

 protected:
  void OnCreate() override;
};

// The local rotation from Euler angles in degrees; a curve beyond 0..1 over- or undershoots.
class TweenRotation final : public Tweener {
 public:
  bool UseQuaternionLerp = false;
  platform::engine::ObjectRef<platform::engine::Transform> _tweenTarget;

  void TweenValue(float floatPercentage) override;
  bool ValidTarget() const override { return _tweenTarget.Get() != nullptr; }

  ENGINE_COMPONENT(TweenRotation, Tweener, EF(UseQuaternionLerp), EF(_tweenTarget));

 protected:
  void OnCreate() override;
};

// The x and y as size delta; Play(newDuration) and PlayReverse(newDuration) switch objects
// around the run (and drop every other callback).
class TweenSizeDelta final : public Tweener {
 public:
  using Tweener::Play;
  using Tweener::PlayReverse;

  std::vector<platform::engine::ObjectRef<platform::engine::GameObject>> InvertStateAfterStart;
  std::vector<platform::engine::ObjectRef<platform::engine::GameObject>> InvertStateAfterFinished;
  platform::engine::ObjectRef<platform::engine::RectTransform> _tweenTarget;

  void Play(float newDuration);
  void PlayReverse(float newDuration);

  void TweenValue(float floatPercentage) override;
  bool ValidTarget() const override { return _tweenTarget.Get() != nullptr; }

  ENGINE_COMPONENT(TweenSizeDelta, Tweener, EF(InvertStateAfterStart), EF(InvertStateAfterFinished),
                   EF(_tweenTarget));

 protected:
  void OnCreate() override;
};

// Shrinks the local scale by (0.1, 0.1, 0) while pressed and grows back on release.
class TweenSizeOnPress final : public Tweener,
                               public platform::engine::IPointerDownHandler,
                               public platform::engine::IPointerUpHandler {
 public:
  using Tweener::Play;
  using Tweener::PlayReverse;

  platform::engine::ObjectRef<platform::engine::RectTransform> _tweenTarget;
  const platform::engine::Vector3 _defaultDelta{0.1f, 0.1f, 0.0f};

  void Play(float newDuration);
  void PlayReverse(float newDuration);
  void OnPointerDown(const platform::engine::PointerEventData& eventData) override;
  void OnPointerUp(const platform::engine::PointerEventData& eventData) override;

  void TweenValue(float floatPercentage) override;
  bool ValidTarget() const override { return _tweenTarget.Get() != nullptr; }

  ENGINE_COMPONENT(TweenSizeOnPress, Tweener, EF(_tweenTarget));

 protected:
  void OnCreate() override;
  void OnDisable() override;
};

// The first component as the canvas group's alpha.
class TweenCanvasGroupAlpha final : public Tweener {
 public:
  platform::engine::ObjectRef<platform::engine::CanvasGroup> _canvasGroup;

  void TweenValue(float floatPercentage) override;
  bool ValidTarget() const override { return _canvasGroup.Get() != nullptr; }

  ENGINE_COMPONENT(TweenCanvasGroupAlpha, Tweener, EF(_canvasGroup));

 protected:
  void OnCreate() override;
  void OnDisable() override;
};

// The graphic's colour between two colours.
class TweenColor final : public Tweener {
 public:
  using Tweener::Play;

  platform::engine::Color _colorFrom;
  platform::engine::Color _colorTo;
  platform::engine::ObjectRef<platform::engine::Graphic> _tweenTarget;

  void Play(platform::engine::Color from, platform::engine::Color to);
  void Play(platform::engine::Color from, platform::engine::Color to, float duration);

  void TweenValue(float floatPercentage) override;
  bool ValidTarget() const override { return _tweenTarget.Get() != nullptr; }

  ENGINE_COMPONENT(TweenColor, Tweener, EF(_colorFrom), EF(_colorTo), EF(_tweenTarget));

 protected:
  void OnCreate() override;
};

// The HSV colour of the object's IHsvChangeable; Play(duration, to) starts from its current
// colour.
class TweenHsv final : public Tweener {
 public:
  using Tweener::Play;

  void Play(float duration, platform::engine::Vector3 to) override;
  // The target's current colour, or (0, 0, 0).
  platform::engine::Vector3 Hsl() const;

  void TweenValue(float floatPercentage) override;
  bool ValidTarget() const override { return Target() != nullptr; }

  ENGINE_COMPONENT(TweenHsv, Tweener);

 protected:
  void OnCreate() override;

 private:
  IHsvChangeable* Target() const;

  platform::engine::ObjectRef<platform::engine::Component> _tweenTarget;
};

// A float property of the object's material: a raw image's, an image's, the canvas renderer's,
// or the renderer's own copy, the first that has one.
class TweenMaterialFloatParameter final : public Tweener {
 public:
  using Tweener::Play;

  std::string _parametrName = "_Part0";
  int _proprtyId = 0;

  void Play(float from, float to);
  void Play(float duration, float from, float to);
  platform::engine::Material* Material() const { return _tweenTarget.Get().get(); }

  void TweenValue(float floatPercentage) override;
  bool ValidTarget() const override { return _tweenTarget.Get() != nullptr; }

  ENGINE_COMPONENT(TweenMaterialFloatParameter, Tweener, EF(_parametrName));

 protected:
  void OnCreate() override;

 private:
  platform::engine::ObjectRef<platform::engine::Material> _tweenTarget;
};

// The raw fraction on the object's progress bar: no curve, no start or end value.
class TweenProgress final : public Tweener {
 public:
  platform::engine::ObjectRef<ProgressBarPro> Slider;

  void TweenValue(float floatPercentage) override;
  bool ValidTarget() const override { return Slider.Get() != nullptr; }

  ENGINE_COMPONENT(TweenProgress, Tweener, EF(Slider));

 protected:
  void OnCreate() override;
};

}  // namespace game
