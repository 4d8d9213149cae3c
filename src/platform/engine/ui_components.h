#pragma once

namespace platform::engine {

class ComponentRegistry;

// The engine's UI controls, cameras and animators; the registry registers them when it is made.
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace platform::engine
