#pragma once

// Registers the view framework's engine components with the engine's component registry, so that
// templates name them. Called once by the start scene (and by tests that build templates).

namespace platform::engine {
class ComponentRegistry;
}

namespace core {

void RegisterViewComponents(platform::engine::ComponentRegistry& registry);

}  // namespace core
