#pragma once

// On a binding's own object: the walk skips the first IgnoreCount master paths above the binding.

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"

namespace core {

class IgnoreMasterPath final : public platform::engine::Component {
 public:
  int32_t IgnoreCount = 1;

  ENGINE_COMPONENT(IgnoreMasterPath, Component, EF(IgnoreCount));
};

}  // namespace core
