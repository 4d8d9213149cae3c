#pragma once

// A dotted path prefix for the paths of the bindings below it that resolve against the next view
// above it.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"

namespace core {

class BindingMasterPath final : public platform::engine::Component {
 public:
  std::string MasterPath;

  ENGINE_COMPONENT(BindingMasterPath, Component, EF(MasterPath));
};

}  // namespace core
