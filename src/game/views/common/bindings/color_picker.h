#pragma once

// A colour picker: raises the picked colour as red, green, blue and alpha. Main thread.

#include "base/event_handlers.h"
#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"

namespace game {

class ColorPicker final : public platform::engine::Component {
 public:
  base::MulticastEvent<float, float, float, float> ColorChanged;

  // The player picks a colour.
  void Pick(float red, float green, float blue, float alpha) {
    ColorChanged.Raise(red, green, blue, alpha);
  }

  ENGINE_COMPONENT(ColorPicker, Component);
};

}  // namespace game
