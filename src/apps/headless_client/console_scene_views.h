#pragma once

// The current location's objects without a display: the location's ground view
// (View<SceneGroundViewModel>), made as a root of each location scene that opens, so that it goes
// with the scene. It makes the ground's view model at its enabling; each of the ground's eleven
// maps has a map binding whose item views enable an entry's view model as the object's view
// does, and disable it when the entry goes (or the ground with its scene). The location's weather
// view ("Weather") and the adviser's bubble ("AdviserBubble") come with the ground, each making and
// enabling its view model. Nothing is printed: the scripted player reads the entries by kind and
// id. Main thread only.

#include <memory>

#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"

namespace core {
class IViewModel;
}  // namespace core

namespace apps {

// The maps of the ground by their member names, one per kind of object.
inline constexpr const char* kConsoleGroundMaps[] = {
    "Players",  "Resources", "Chests",      "Mobs",    "Buildings",  "Furniture",
    "Spawners", "Traps",     "Decorations", "Portals", "QuestGivers"};

// Registers the ground's components; a second registration is nothing.
void RegisterConsoleGroundComponents();

// Makes the ground's view as a root of `scene`, active at once.
std::shared_ptr<platform::engine::GameObject> ShowConsoleGround(platform::engine::Scene& scene);

// The ground's view model that the view on `ground` made; none before its enabling.
core::IViewModel* ConsoleGroundViewModel(const platform::engine::GameObject& ground);

}  // namespace apps
