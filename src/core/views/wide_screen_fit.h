#pragma once

// Limits a panel to a reference aspect ratio on wide screens: at creation, the fitter is enabled
// to fit inside its parent at ReferenceAspectRatio when the screen is wider than that, else left
// disabled so that the panel fills its parent. Decided once; later screen sizes are not followed.

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"
#include "platform/engine/selectable.h"

namespace core {

class ScreenAspectController final : public platform::engine::Component {
 public:
  float ReferenceAspectRatio = 1.78f;
  platform::engine::ObjectRef<platform::engine::AspectRatioFitter> RatioFitter;

  ENGINE_COMPONENT(ScreenAspectController, Component, EF(ReferenceAspectRatio), EF(RatioFitter));

 protected:
  void OnCreate() override;
};

}  // namespace core
