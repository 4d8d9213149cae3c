#pragma once

// The two UI components over the safe area's indents: SafeAreaFitter shrinks its rectangle to the
// safe area when it starts; IgnoreSafeAreaFitter lets a rectangle under such a fitter reach back
// out to the screen's edge along its axes, following each later fit of its fitter while enabled.
// Repeated fits do not accumulate: each undoes the previous change first. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>

#include "base/event_handlers.h"
#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "plugins/screen/safe_area.h"

namespace platform::engine {
class RectTransform;
}  // namespace platform::engine

namespace plugins {

enum class FitIgnoreType : int32_t { None = 0, Vertical = 1, Horizontal = 2 };

// Flags.
enum class ResizeAxis : int32_t { Horizontal = 1, Vertical = 2, Both = 3 };

enum class HorizontalResizeDirection : int32_t { ToLeft = 0, FromCenter = 1, ToRight = 2 };
enum class VerticalResizeDirection : int32_t { ToTop = 0, FromCenter = 1, ToBottom = 2 };

class SafeAreaFitter final : public platform::engine::Component {
 public:
  ENGINE_COMPONENT(SafeAreaFitter, Component, EF(IgnoreArea));

  FitIgnoreType IgnoreArea = FitIgnoreType::None;

  // Raised after each fit.
  base::MulticastEvent<> FitStateChangedEvent;

  // Indents present with at least one side above 0.
  bool HasIndents() const;
  const std::optional<ScreenIndents>& Indents() const { return _indents; }
  // The object's own layout rectangle; null on an object without one.
  platform::engine::RectTransform* SafeRect() const;

 protected:
  void OnStart() override;

 private:
  void Fit();

  std::optional<ScreenIndents> _indents;
  mutable platform::engine::RectTransform* _safeRect = nullptr;
  mutable bool _safeRectLooked = false;
};

class IgnoreSafeAreaFitter final : public platform::engine::Component {
 public:
  ENGINE_COMPONENT(IgnoreSafeAreaFitter, Component, EF(Axis), EF(HorizontalDirection),
                   EF(VerticalDirection));

  static constexpr const char* kNoFitterMessage =
      "You can't use IgnoreSafeAreaFitter component in hierarchy without SafeAreaFitter";

  ResizeAxis Axis = ResizeAxis::Horizontal;
  HorizontalResizeDirection HorizontalDirection = HorizontalResizeDirection::ToLeft;
  VerticalResizeDirection VerticalDirection = VerticalResizeDirection::ToTop;

  // The nearest SafeAreaFitter on this object or above it.
  const std::shared_ptr<SafeAreaFitter>& WorkSpaceFitter() const { return _fitter; }
  // The editor's "Reset Size": fits again.
  void ResetSize() { Fit(); }

 protected:
  // Fails with kNoFitterMessage without a fitter; fits when the fitter has its indents.
  void OnCreate() override;
  // Follows the fitter's fits while enabled, also of a fitter that takes its indents later.
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Fit();
  void ResizeHorizontally(const ScreenIndents& indents);
  void ResizeVertically(const ScreenIndents& indents);

  std::shared_ptr<SafeAreaFitter> _fitter;
  platform::engine::RectTransform* _rect = nullptr;
  std::optional<base::HandlerId> _subscription;
  float _horizontalExtraSize = 0;
  float _verticalExtraSize = 0;
  float _horizontalPositionOffset = 0;
  float _verticalPositionOffset = 0;
};

}  // namespace plugins
