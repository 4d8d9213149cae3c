#pragma once

// A navigation-mesh obstacle: its enabled flag is all a headless engine keeps.

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"

namespace platform::engine {

class NavMeshObstacle final : public Component {
 public:
  ENGINE_COMPONENT(NavMeshObstacle, Component);
};

}  // namespace platform::engine
