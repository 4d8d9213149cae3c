#pragma once

#include "platform/engine/component_registry.h"

namespace game {

// Registers the game's view components (by their type names) for templates and copies; once, by
// the start scene.
void RegisterViewComponents(platform::engine::ComponentRegistry& registry);

// Its parts, each in a source of its own (view_components_<part>.cc), since every registration
// compiles its type's factory and the copy and read of each of its fields.
// Activity, clicks, colour picking, dictionaries, drag and drop.
void RegisterBindingViewComponents(platform::engine::ComponentRegistry& registry);
// Inputs, texts, sliders, progress bars, remote collections, several values at once.
void RegisterValueBindingViewComponents(platform::engine::ComponentRegistry& registry);
// Animation, bundles, colours, localization, modules, the safe area and the back button.
void RegisterAssetViewComponents(platform::engine::ComponentRegistry& registry);
// Scrolling, slides, sound, tooltips.
void RegisterScrollViewComponents(platform::engine::ComponentRegistry& registry);
void RegisterTweenViewComponents(platform::engine::ComponentRegistry& registry);
void RegisterWidgetViewComponents(platform::engine::ComponentRegistry& registry);

}  // namespace game
