#pragma once

// The steps that travel the map through its screens: the scene left, a cell tapped and its
// location popup's walk pressed, the journey read on the map HUD, the arrival waited for and the
// scene entered from the HUD. The map scenario and the raid's roads use them. Main thread.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "apps/headless_client/scripted_player.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"

namespace apps {

constexpr const char* kMapLocationPopup = "LocationPopup";
constexpr const char* kMapSwitchForm = "SwitchSceneForm";
// The ground's exit command, pressed with the hero's place in the scene.
constexpr const char* kMapExit = "ExitViewModel.ExitFromScene";
// How much longer than the model a step waits for what the server judges by its own clock.
constexpr std::chrono::milliseconds kMapServerMargin{300};

// A tapped map cell: where, and the id of the player's scene there, when it holds one.
struct MapTarget {
  int32_t x = 0;
  int32_t y = 0;
  std::optional<int32_t> sceneId;
};

// The cell of the near forest tile that holds no location of the player yet (a location the
// player holds but never entered holds no objects, which the popup reads as cleared), or of the
// sector with `home`, and the scene the player holds there; none while the model is busy or holds
// no such cell.
std::optional<MapTarget> MapTargetCell(bool home);
// The target at `cell` with the player's scene there; none without the cell or while the model
// is busy.
std::optional<MapTarget> MapTargetOf(const std::optional<std::pair<int32_t, int32_t>>& cell);
// Whether the player stands outside the scene at the target's cell, its journey over.
bool MapStandsAt(const game::SpUserWrapper& user, const MapTarget& target);
// Where the hero stands in its current scene; null when it stands nowhere.
std::shared_ptr<game::SceneObjectPlace> MapHeroPlace(const game::SpUserWrapper& user);
// The location popup of the tapped cell, opened by its navigation as the tile's tap opens it.
void OpenLocationPopup(const std::optional<MapTarget>& tapped);

// Leaves the current scene through the ground's exit, as the exit trigger's view reports the hero
// walking out: its ExitFromScene pressed at the hero's place, the warning before leaving a PvP
// scene answered Yes by a rule the step adds for the run. It holds once the player stands on the
// map, the switch screen the exit opened has closed and the map scene it opened shows. The line
// says what was tapped and answered.
ScriptedPlayer::Step MapLeaveStep(const std::string& name);
// Taps a cell of the map: its location popup opens by its navigation, as the tile's tap opens it
// (the console map shows no tiles to tap), and the step holds once the popup shows the trip's
// times with the way open. The popup's members are worded on the step's line.
ScriptedPlayer::Step MapTapStep(const std::string& name,
                                std::function<std::optional<MapTarget>()> choose,
                                const std::shared_ptr<std::optional<MapTarget>>& tapped);
// The walk pressed in the popup: it holds once the popup closed and the journey is under way (or
// already over at the target).
ScriptedPlayer::Step MapWalkStep(std::string name,
                                 const std::shared_ptr<std::optional<MapTarget>>& tapped);
// The journey under way as the map HUD shows it: moving, its travel time and what a speed-up
// costs, worded on the step's line. A journey over before the HUD showed it holds too, saying so.
ScriptedPlayer::Step MapJourneyStep(const std::string& name,
                                    const std::shared_ptr<std::optional<MapTarget>>& tapped);
// Waits for the arrival at the tapped cell. The model shows the arrival by its own clock, which
// runs up to a grid step ahead of the server's: the next command waits a little longer, so that
// the server has arrived too.
ScriptedPlayer::Step MapArriveStep(std::string name,
                                   const std::shared_ptr<std::optional<MapTarget>>& tapped);
// Enters the scene the player stands at by the map HUD's enter (a cleared location's question
// answered by the scenario's rule); it holds once the hero stands in the scene, placed by the
// server's answer, and the switch screen is gone.
ScriptedPlayer::Step MapEnterStep(std::string name);
// The map scene that the exit's switch screen opened, once the player stands on the map: it holds
// once the map's view shows its view model and the switch screen is gone.
ScriptedPlayer::Step MapOpenStep(const std::string& name);

}  // namespace apps
