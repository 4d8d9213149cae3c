/*
 * Builds the steps that take a scripted player out of a scene, across the map and into another
 * scene. Each builder returns a step whose lambdas run later, so what they learn travels through
 * shared pointers: `tapped` carries the chosen cell from the tap to the walk, journey and arrival
 * steps, and `detail` carries the text for the step's line. MapTapStep fills `tapped`, so it has
 * to run before the steps that read it with the same pointer. Actions go through windows and their
 * members, while checks compare the model with what the windows show. In a check, nullopt means
 * "not yet"; in a skip, it means the step should run.
 */
#include "apps/headless_client/screen_travel_steps.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "apps/headless_client/console_views.h"
#include "apps/headless_client/scripted_steps.h"
#include "apps/headless_client/scripted_windows.h"
#include "core/app/app.h"
#include "core/app/localization.h"
#include "game/models/common/vec2_double_ref.h"
#include "game/models/common/vec2_int.h"
#include "game/models/common/vec2_int_ref.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/map/navigation/location_popup_navigation.h"
#include "game/view_models/modules/scene_ground/exit_view_model.h"

namespace apps {

using game::SpUserWrapper;
using TravelRule = std::optional<std::string>;

std::optional<MapTarget> MapTargetCell(bool home) {
  return MapTargetOf(ScriptedLocationCell(home, true));
}

std::optional<MapTarget> MapTargetOf(const std::optional<std::pair<int32_t, int32_t>>& cell) {
  if (!cell) return std::nullopt;
  // Two layers of optional keep two cases apart: the outer one is empty when the model could not
  // be read, the inner one when the player has no map or holds no scene at the cell. Only the
  // first gives no target; the second gives a target without a scene id.
  std::optional<std::optional<int32_t>> scene =
      ReadPlayer([&](const SpUserWrapper& user) -> std::optional<int32_t> {
        const game::SpMapWrapperReadonly* map = user.Map();
        return map ? map->SceneId(game::Vec2IntRef(cell->first, cell->second)) : std::nullopt;
      });
  if (!scene) return std::nullopt;
  return MapTarget{cell->first, cell->second, *scene};
}

bool MapStandsAt(const SpUserWrapper& user, const MapTarget& target) {
  const game::SpMapWrapperReadonly* map = user.Map();
  // The moving and out-of-scene tests come first because the next line goes through OutSceneState.
  // A player still on the way does not count as standing anywhere, even at the target.
  if (!map || map->MovingState() || !map->IsOutScene()) return false;
  const std::shared_ptr<game::Vec2IntRef> at = map->PositionOf(map->Data().OutSceneState->SceneId);
  return at && at->X == target.x && at->Y == target.y;
}

ScriptedPlayer::Step MapLeaveStep(const std::string& name) {
  // Shared by the tap and the step: the text is written only when the tap runs, long after this
  // function has returned.
  auto detail = std::make_shared<std::string>();
  auto tap = [name, detail]() -> Gesture {
    struct Leaving {
      std::shared_ptr<game::SceneObjectPlace> place;
      bool pvp = false;
    };
    // The place and the PvP flag are taken in one read, so they describe the same moment. The
    // place is a clone, so it can be used after the read has ended.
    const std::optional<Leaving> leaving = ReadPlayer([](const SpUserWrapper& user) {
      const game::ISpScenesWrapperReadonly* scenes = user.Scenes();
      return Leaving{MapHeroPlace(user), scenes && scenes->IsPvpCurrent()};
    });
    if (!leaving) return {"the model is busy", true};
    // A hero not placed yet (its scene still coming in) is waited for: the exit moves out from
    // the hero's place.
    if (!leaving->place || !leaving->place->Position) return {"the hero is not placed", true};
    // No exit is reached under the switch screen of the scene's entry; its service would drop the
    // exit's own screen while that one is open.
    if (WindowViewModel(kMapSwitchForm)) return {"the switch screen is shown", true};
    std::string answered;
    if (leaving->pvp) {
      ConsoleViews* views = ConsoleViews::Current();
      auto localization = core::App::Get<core::ILocalization>();
      // Unlike the problems above, this one is not marked as worth waiting for.
      if (!views || !localization) return {"no dialog policy in this run"};
      // The rule is added before the press, so that it already stands when the warning appears. It
      // is matched by the localized title, the text in the language of this run, not by the key.
      views->AddRule({"AlertPopup",
                      localization->Localize(game::ExitViewModel::ExitWarningTitleKey), "Yes", 1});
      answered = ", its warning answered Yes";
    }
    Gesture pressed = PressMember(kGroundWindow, kMapExit, *leaving->place->Position);
    // A press that failed leaves the text untouched, so the line never reports a tap that did not
    // happen.
    if (pressed.problem.empty()) *detail = name + ": the ground's exit tapped" + answered;
    return pressed;
  };
  ScriptedPlayer::Step step =
      GestureStep(name, std::move(tap), [](const SpUserWrapper& user) -> TravelRule {
        const game::SpMapWrapperReadonly* map = user.Map();
        // The model can say the player is out before the screens have caught up, so the window
        // tests below are needed as well. The next step would otherwise act on a map that is not
        // shown yet.
        if (!map || !map->IsOutScene()) return std::nullopt;
        core::IViewModel* shown = WindowViewModel(kMapWindow);
        if (WindowViewModel(kMapSwitchForm) || !shown || !shown->Enabled()) return std::nullopt;
        return "";
      });
  step.detail = detail;
  return step;
}

void OpenLocationPopup(const std::optional<MapTarget>& tapped) {
  // Reached when no cell was chosen; in MapTapStep the skip normally ends the step before this.
  if (!tapped) throw std::runtime_error("no cell to tap");
  std::make_shared<game::LocationPopupNavigation>(game::Vec2Int(tapped->x, tapped->y),
                                                  tapped->sceneId)
      ->Open();
}

ScriptedPlayer::Step MapTapStep(const std::string& name,
                                std::function<std::optional<MapTarget>()> choose,
                                const std::shared_ptr<std::optional<MapTarget>>& tapped) {
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = OpenWindowStep(
      name, kMapLocationPopup, [tapped] { OpenLocationPopup(*tapped); },
      [name, detail](const SpUserWrapper&) -> TravelRule {
        const ShownMember canMove = ReadMember(kMapLocationPopup, "CanMove");
        const ShownMember walk = ReadMember(kMapLocationPopup, "TimeWalk");
        const ShownMember run = ReadMember(kMapLocationPopup, "TimeRun");
        const ShownMember cost = ReadMember(kMapLocationPopup, "RunEnergyCost");
        // All four members are tested before any value is dereferenced. The outer optional says
        // that some member is not shown, and the inner one is then the answer the check returns.
        if (std::optional<TravelRule> unshown = UnshownMember({&canMove, &walk, &run, &cost}))
          return *unshown;
        // Text values are read with their quotes, so a time not filled in yet is two quote
        // characters, not a string of length zero.
        if (*canMove.value != "true" || *walk.value == "\"\"") return std::nullopt;
        *detail = name + ": on foot " + *walk.value + ", at run pace " + *run.value + " for " +
                  *cost.value + " energy (the popup opened by its navigation, as the console " +
                  "map shows no tiles to tap)";
        return "";
      });
  step.detail = detail;
  // The cell is chosen here, when the step's turn comes, not when the scenario is built, so it
  // follows the model as it then is. The opening lambda above reads the same pointer, so the skip
  // has to be asked before the window is opened.
  step.skip = [choose = std::move(choose), tapped](const SpUserWrapper& user) -> TravelRule {
    const game::SpMapWrapperReadonly* map = user.Map();
    if (!map || !map->IsOutScene()) return "the player is not on the map";
    *tapped = choose();
    if (!*tapped) return "no cell to walk to";
    return std::nullopt;
  };
  return step;
}

ScriptedPlayer::Step MapWalkStep(std::string name,
                                 const std::shared_ptr<std::optional<MapTarget>>& tapped) {
  return PressStep(std::move(name), kMapLocationPopup, "OnWalkClick",
                   [tapped](const SpUserWrapper& user) -> TravelRule {
                     if (!*tapped) return "no cell was tapped";
                     if (WindowViewModel(kMapLocationPopup)) return std::nullopt;
                     const game::SpMapWrapperReadonly* map = user.Map();
                     if (!map) return std::nullopt;
                     // Standing at the target counts too: a short trip can end between two checks,
                     // and waiting only for the moving state would then never succeed.
                     if (map->MovingState() || MapStandsAt(user, **tapped)) return "";
                     return std::nullopt;
                   });
}

ScriptedPlayer::Step MapArriveStep(std::string name,
                                   const std::shared_ptr<std::optional<MapTarget>>& tapped) {
  // Holds the moment the arrival was first seen, kept between calls of the check.
  auto since = std::make_shared<std::optional<std::chrono::steady_clock::time_point>>();
  ScriptedPlayer::Step step;
  step.name = std::move(name);
  // Nothing is pressed here; the check does all the work.
  step.start = [] { return FinishedPending(true); };
  step.check = [tapped, since](const SpUserWrapper& user) -> TravelRule {
    if (!*tapped) return "no cell was tapped";
    if (!*since) {
      // Position is tested only until the first sighting; after that only the clock counts.
      if (!MapStandsAt(user, **tapped)) return std::nullopt;
      *since = std::chrono::steady_clock::now();
    }
    // With the margin of 300 ms, an arrival first seen at 1000 ms still waits at 1200 ms and holds
    // from 1300 ms on.
    if (std::chrono::steady_clock::now() - **since < kMapServerMargin) return std::nullopt;
    // Cleared so that the same step, run again, measures its margin from a new arrival.
    since->reset();
    return "";
  };
  return step;
}

std::shared_ptr<game::SceneObjectPlace> MapHeroPlace(const SpUserWrapper& user) {
  const game::ISpScenesWrapperReadonly* scenes = user.Scenes();
  // Any missing link, from scenes to scene to player to place, ends in null instead of a
  // dereference.
  const game::ISpSceneWrapperReadonly* scene = scenes ? scenes->Current() : nullptr;
  std::shared_ptr<game::SceneObject> player = scene ? scene->Player() : nullptr;
  return player && player->Place ? player->Place->Clone() : nullptr;
}

ScriptedPlayer::Step MapEnterStep(std::string name) {
  return PressStep(std::move(name), kHudWindow, "MapHudViewModel.OnEnter",
                   [](const SpUserWrapper& user) -> TravelRule {
                     const game::SpMapWrapperReadonly* map = user.Map();
                     if (!map || map->IsOutScene() || map->MovingState()) return std::nullopt;
                     // Being inside by the model is not enough: the hero may have no place yet,
                     // and MapLeaveStep needs one to press the exit.
                     if (!MapHeroPlace(user) || WindowViewModel(kMapSwitchForm)) {
                       return std::nullopt;
                     }
                     return "";
                   });
}

ScriptedPlayer::Step MapJourneyStep(const std::string& name,
                                    const std::shared_ptr<std::optional<MapTarget>>& tapped) {
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step;
  step.name = name;
  step.detail = detail;
  step.start = [] { return FinishedPending(true); };
  step.check = [name, detail, tapped](const SpUserWrapper& user) -> TravelRule {
    if (!*tapped) return "no cell was tapped";
    // Tested before the HUD is read: after the arrival the HUD would no longer show a moving
    // player, and the step would wait for a state already past.
    if (MapStandsAt(user, **tapped)) {
      *detail = name + ": the journey was over before the HUD showed it";
      return "";
    }
    const ShownMember moving = ReadMember(kHudWindow, "MapHudViewModel.IsMoving");
    const ShownMember time = ReadMember(kHudWindow, "MapHudViewModel.TravelTime");
    const ShownMember can = ReadMember(kHudWindow, "MapHudViewModel.CanSpeedUp");
    const ShownMember cost = ReadMember(kHudWindow, "MapHudViewModel.SpeedUpEnergyCost");
    // The cost must be shown even when no speed-up is offered, as all four members are required
    // here.
    if (std::optional<TravelRule> unshown = UnshownMember({&moving, &time, &can, &cost}))
      return *unshown;
    if (*moving.value != "true" || *time.value == "\"\"") return std::nullopt;
    *detail = name + ": moving, " + *time.value + " to go, " +
              (*can.value == "true" ? "a speed-up for " + *cost.value + " energy"
                                    : std::string("no speed-up"));
    return "";
  };
  return step;
}

ScriptedPlayer::Step MapOpenStep(const std::string& name) {
  // An empty gesture carries no problem and presses nothing, so only the check matters.
  ScriptedPlayer::Step step = GestureStep(
      name, [] { return Gesture{}; },
      [](const SpUserWrapper&) -> TravelRule {
        core::IViewModel* shown = WindowViewModel(kMapWindow);
        if (WindowViewModel(kMapSwitchForm) || !shown || !shown->Enabled()) return std::nullopt;
        return "";
      });
  // Being on the map is settled here once, which is why the check above looks only at the windows.
  step.skip = [](const SpUserWrapper& user) -> TravelRule {
    const game::SpMapWrapperReadonly* map = user.Map();
    if (!map || !map->IsOutScene()) return "the player is not on the map";
    return std::nullopt;
  };
  return step;
}

}  // namespace apps
