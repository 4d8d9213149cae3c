#pragma once

// The world map without a display. When "MapScene" opens, its object "Map" carries the console map
// view, which makes and enables the map's view model and plays the map camera: at the first
// CurrentPosition and at every change of it, it writes CurrentRect from the view side, a
// rectangle of kCameraWidth × kCameraHeight cells centred on that cell, as a camera would after
// scrolling there. Its member printer shows CurrentPosition and CurrentRect as cells
// ("(100, 100)", "(88, 93)-(112, 107)") and the marker maps by their counts. Under it, one map
// binding per marker map enables each marker with its item view and disables it when it goes;
// the tiles' layer "MapTiles" keeps one tile view per static tile of the tiled map inside the
// camera's rectangle (made and dropped as the rectangle moves), each writing its tile's cell into
// its marker's Position from the view side; "CurrentUser" carries the view of the player's own
// journey marker. Beside it, the object "MapTraces" carries the view of the map's past moves,
// which makes and enables their view model. Main thread only.

#include <vector>

namespace core {
class IViewModel;
}  // namespace core

namespace game {
class MapRectStruct;
struct PveSceneTiledMap;
class Vec2Int;
}  // namespace game

namespace platform::engine {
class ComponentRegistry;
class Scene;
}  // namespace platform::engine

namespace apps {

// The map camera's size, in cells.
constexpr int kConsoleCameraWidth = 24;
constexpr int kConsoleCameraHeight = 14;

// The map view model's marker maps that the map's bindings follow, by member name.
constexpr const char* kConsoleMapMarkerMaps[] = {"UserScenes", "MovingUsers", "MapEvents",
                                                 "MapMovingTargets"};

// The cells of the static tiles of `tiles` inside `rect` (corners included), row by row, the map
// repeating; none for a map without a positive size, and no tile where a short list ends.
std::vector<game::Vec2Int> ConsoleMapTileCells(const game::PveSceneTiledMap& tiles,
                                               const game::MapRectStruct& rect);

// Registers the map view's component and the texts of the map's cells and rectangles.
void RegisterConsoleMapComponents(platform::engine::ComponentRegistry& registry);
// Adds the object "Map" with the console map view to `scene` (the map scene being made).
void AddConsoleMapView(platform::engine::Scene& scene);
// The view model of the enabled console map view; none while no map scene is open.
core::IViewModel* ConsoleMapViewModel();
// The marker of the tile view at `cell` in the tiles' layer; none while no such tile is shown.
core::IViewModel* ConsoleMapTileViewModel(const game::Vec2Int& cell);
// The view model of the map's past moves, beside the map view on its object "MapTraces"; none
// while no map scene is open.
core::IViewModel* ConsoleMapTracesViewModel();

}  // namespace apps
