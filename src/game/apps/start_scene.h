#pragma once

// The start scene: what an editor would set up, built by code once per host for the headless
// client and the test assembly alike. The kept object "App" with the plugin component, the
// components it registers (bundle manager selector, back button, sound service) and the
// engine-hosted service components (resource manager, resources unloader, scene service); the
// kept object "Layers" with the layers root, its twelve layer roots on their engine layers
// ("Ground" 8, "Map" 9, "Minimap" 10, "UI" 5 for the nine UI roots) and the ground, build-mode
// ground, minimap and UI cameras; the sorting-layer order; and the view components registered.
// The input blocker's template is "Prefabs/BlockUI/BlockUIWindow" of the resources folder.
// The caller adds the EngineBackend to `app` with the filled refs.

#include <memory>

#include "game/apps/engine_backend.h"
#include "game/apps/plugin_services.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/host.h"

namespace game {

struct StartScene {
  static constexpr int kGroundLayer = 8;
  static constexpr int kMapLayer = 9;
  static constexpr int kMinimapLayer = 10;
  static constexpr int kUiLayer = 5;

  std::shared_ptr<platform::engine::GameObject> app;
  std::shared_ptr<PluginServices> pluginServices;
  std::shared_ptr<platform::engine::GameObject> layers;
};

// Every view component and window shell of the client, in the registry.
void RegisterGameViewComponents(platform::engine::ComponentRegistry& registry);

// Fills refs.pluginServices, layersRoot, resourceManager, resourcesUnloader and sceneService.
StartScene BuildStartScene(platform::engine::Host& host, EngineBackend::Refs& refs);

}  // namespace game
