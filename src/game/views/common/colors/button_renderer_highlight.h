#pragma once

// Press feedback of scene-object buttons: while pressed, ButtonRendererHighlight raises a float
// shader property of its renderers' own materials, and gives them their shared materials back
// when released to the materials' own value; ButtonPressHsv switches HSL controllers to their
// active state while pressed. Their clicks are handed out as IClickProvider.Clicked. Main thread
// only.

#include <memory>
#include <string>
#include <vector>

#include "base/event_handlers.h"
#include "game/views/common/colors/hsl_controller.h"
#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/material.h"
#include "platform/engine/object.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/renderer.h"

namespace game {

// Raised once per click.
class IClickProvider {
 public:
  virtual ~IClickProvider() = default;
  virtual base::MulticastEvent<>& Clicked() = 0;
};

class ButtonRendererHighlight final : public platform::engine::Component,
                                      public IClickProvider,
                                      public platform::engine::IPointerDownHandler,
                                      public platform::engine::IPointerUpHandler,
                                      public platform::engine::IPointerClickHandler {
 public:
  std::string HighlightVarName;
  std::vector<platform::engine::ObjectRef<platform::engine::Renderer>> Targets;
  float PressValue = 1.4f;
  float NormalValue = 1.0f;

  base::MulticastEvent<>& Clicked() override { return _clicked; }
  // Sets the property on every target while enabled; a target whose shared material holds that
  // value gets its shared material back.
  void SetPressingState(float hightLight);
  // Raises Clicked with no test.
  void Click() { _clicked.Raise(); }

  void OnPointerDown(const platform::engine::PointerEventData& eventData) override;
  void OnPointerUp(const platform::engine::PointerEventData& eventData) override;
  void OnPointerClick(const platform::engine::PointerEventData& eventData) override;

  ENGINE_COMPONENT(ButtonRendererHighlight, Component, EF(HighlightVarName), EF(Targets),
                   EF(PressValue), EF(NormalValue));

 protected:
  void OnCreate() override;

 private:
  base::MulticastEvent<> _clicked;
  // The targets' shared materials at wake, by index.
  std::vector<std::shared_ptr<platform::engine::Material>> _originMaterials;
  int _highlightId = 0;
};

// While pressed, Target (the object's own controller unless set) and with Recursively every
// controller below the button, depth first, take the active state, tweened.
class ButtonPressHsv final : public platform::engine::Component,
                             public IClickProvider,
                             public platform::engine::IPointerDownHandler,
                             public platform::engine::IPointerUpHandler,
                             public platform::engine::IPointerClickHandler {
 public:
  platform::engine::ObjectRef<HslController> Target;
  bool Recursively = false;

  base::MulticastEvent<>& Clicked() override { return _clicked; }
  void SetPressingState(HsvControllerBase::ChangableState state);
  void SetRecursively(const platform::engine::Transform& transform,
                      HsvControllerBase::ChangableState state);
  // Raises Clicked with no test.
  void Click() { _clicked.Raise(); }

  void OnPointerDown(const platform::engine::PointerEventData& eventData) override;
  void OnPointerUp(const platform::engine::PointerEventData& eventData) override;
  // Raises Clicked, enabled or not.
  void OnPointerClick(const platform::engine::PointerEventData& eventData) override;

  ENGINE_COMPONENT(ButtonPressHsv, Component, EF(Target), EF(Recursively));

 protected:
  void OnStart() override;

 private:
  base::MulticastEvent<> _clicked;
};

}  // namespace game
