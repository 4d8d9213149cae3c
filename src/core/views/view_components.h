#pragma once

// Registers the view framework's engine components with the engine's component registry, so that
// templates name them. Called once by the start scene (and by tests that build templates). Defined
// beside the services (services/view_components.cc), whose scene components it registers too.

namespace platform::engine {
class ComponentRegistry;
}

namespace core {

void RegisterViewComponents(platform::engine::ComponentRegistry& registry);

}  // namespace core
