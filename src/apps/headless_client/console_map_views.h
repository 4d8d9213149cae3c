#pragma once

// The world map without a display. When "MapScene" opens, its object "Map" carries the console map
// view, which makes and enables the map's view model and plays the map camera: at the first
// CurrentPosition and at every change of it, it writes CurrentRect from the view side, a
// rectangle of kCameraWidth × kCameraHeight cells centred on that cell, as a camera would after
// scrolling there. Its member printer shows CurrentPosition and CurrentRect as cells
// ("(100, 100)", "(88, 93)-(112, 107)") and the marker maps by their counts. Beside it, the object
// "MapTraces" carries the view of the map's past moves, which makes and enables their view model.
// Main thread only.

namespace core {
class IViewModel;
}  // namespace core

namespace platform::engine {
class ComponentRegistry;
class Scene;
}  // namespace platform::engine

namespace apps {

// The map camera's size, in cells.
constexpr int kConsoleCameraWidth = 24;
constexpr int kConsoleCameraHeight = 14;

// Registers the map view's component and the texts of the map's cells and rectangles.
void RegisterConsoleMapComponents(platform::engine::ComponentRegistry& registry);
// Adds the object "Map" with the console map view to `scene` (the map scene being made).
void AddConsoleMapView(platform::engine::Scene& scene);
// The view model of the enabled console map view; none while no map scene is open.
core::IViewModel* ConsoleMapViewModel();
// The view model of the map's past moves, beside the map view on its object "MapTraces"; none
// while no map scene is open.
core::IViewModel* ConsoleMapTracesViewModel();

}  // namespace apps
