#pragma once

// Keeps UI content clear of the screen's cut-outs: at its first frame, a layout rectangle is
// inset on both sides by the larger of the safe area's left and right indents.

#include <optional>

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "plugins/screen/safe_area.h"

namespace game {

class AddIntendFromSafeArea final : public platform::engine::Component {
 public:
  ENGINE_COMPONENT(AddIntendFromSafeArea, Component);

 protected:
  void OnStart() override;

 private:
  std::optional<plugins::ScreenIndents> _indents;
};

}  // namespace game
