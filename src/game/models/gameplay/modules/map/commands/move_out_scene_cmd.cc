/*
 * Leaves the current location in one stage: Validate checks the hero, the scene and the place, and
 * Edit does all the changing once the answer is there. Edit first checks the event scenes of the
 * answer, then takes the hero out, then adds those scenes and the ban status. The type of the
 * current scene decides the way out: a PvP scene ends through the raids module, another one
 * through the map. Refusals by game rules are LogicException, a model lacking a needed part is
 * InvalidOperationException, and a malformed answer is FormatException.
 */
#include "game/models/gameplay/modules/map/commands/move_out_scene_cmd.h"

#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/ban/sp_ban_wrapper.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_container.h"
#include "game/models/gameplay/modules/inventory/sp_inventories_wrapper.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper.h"
#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/network/network_cmd_forms.h"
#include "logging/log_manager.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::MoveOutSceneIn, ::game::MoveOutSceneOut);

namespace game {
namespace {

logging::ILog& MoveOutSceneCmdLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("MoveOutSceneCmd");
  return log;
}

// Gives the module as a reference, const or not as the pointer was, or throws naming the missing
// one.
template <class T>
T& LeavingModule(T* module, const char* name) {
  if (!module) {
    throw base::InvalidOperationException(
        base::Format("The player's model has no {0} module.", name));
  }
  return *module;
}

// The answer's map cell of an event location, or null.
std::shared_ptr<Vec2IntRef> GivenEventSceneCell(const MoveOutSceneOut& output, int32_t sceneId) {
  std::shared_ptr<Vec2IntRef> cell;
  // No dictionary, no entry for the scene and an entry holding null all end as a null cell, so the
  // caller needs one check only.
  if (output.EventScenePositions) output.EventScenePositions->TryGetValue(sceneId, cell);
  return cell;
}

// The event locations of the answer, each with its container and its cell; FormatException
// naming the first one that lacks either.
void CheckGivenEventScenes(const MoveOutSceneOut& output) {
  // An answer without event scenes is valid and common to both ways out.
  if (!output.EventScenes) return;
  for (const auto& scene : *output.EventScenes) {
    if (!scene)
      throw base::FormatException("The answer of the exit has an empty event scene ('e').");
    if (!scene->Inventory) {
      throw base::FormatException(base::Format(
          "The event scene '{0}' of the exit has no inventory ('e'.'ic').", scene->Id));
    }
    if (!GivenEventSceneCell(output, scene->Id)) {
      throw base::FormatException(
          base::Format("The event scene '{0}' of the exit has no map position ('s').", scene->Id));
    }
  }
}

}  // namespace

MoveOutSceneCmd::MoveOutSceneCmd(std::shared_ptr<SceneObjectPlace> playerPlace) {
  SetServerMethod("MapManager.MoveOutScene");
  _input.PlayerPlace = std::move(playerPlace);
}

MoveOutSceneCmd::InputTuple MoveOutSceneCmd::Start(IGameplayModel& /*model*/) { return _input; }

void MoveOutSceneCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  const ISpUserWrapperReadonly& user = model.User();
  const SpMapWrapperReadonly& map = LeavingModule(user.Map(), "map");
  map.EnsureIsInScene();
  map.EnsureCanMoveOut();
  LeavingModule(user.Hero(), "hero").EnsureIsAlive();
  const ISpSceneWrapperReadonly* current = LeavingModule(user.Scenes(), "scenes").Current();
  // This check has to precede the place check below, which goes through the current scene.
  if (!current) throw core::LogicException("Current scene was not found.");
  if (!input.PlayerPlace) {
    throw core::LogicException("Invalid input: player place is not specified.");
  }
  // The step is judged at the model time given by NormalizeNow, starting from the player's object
  // in the current scene.
  current->ValidateNextPlace(*current->RequiredPlayer(), *input.PlayerPlace,
                             _normalizer->NormalizeNow());
}

void MoveOutSceneCmd::Edit(IGameplayModel& model, const In& /*input*/, const Out& output) {
  ApplySceneReply(_autoRefresh.Get().get(), [&] {
    // Runs ahead of the first change, because the code below dereferences scenes, containers and
    // cells without looking again.
    CheckGivenEventScenes(output);
    SpUserWrapper& user = model.User();
    SpScenesWrapper& scenes = LeavingModule(user.Scenes(), "scenes");
    if (scenes.IsPvpCurrent()) {
      base::DateTime finish;
      if (output.RaidFinishTime) {
        finish = *output.RaidFinishTime;
      } else {
        // Without a finish time in the answer the raid still has to end, so the normalization
        // module's time is used and a warning is logged.
        finish = LeavingModule(user.Normalization(), "normalization").Time();
        MoveOutSceneCmdLog().Warn(
            "The exit from the PvP scene carries no raid finish time: the raid ends at the model "
            "time.");
      }
      LeavingModule(user.Raids(), "raids").FinishRaid(finish);
    } else {
      LeavingModule(user.Map(), "map").MoveOut(scenes.CurrentRequired());
    }
    if (output.EventScenes && !output.EventScenes->empty()) {
      // Finds the scene with the highest id, as the answer's order is not relied on. Ids 7, 9, 8
      // leave last at 9. It points into the answer's vector, which stays unchanged here.
      const std::shared_ptr<Scene>* last = &output.EventScenes->front();
      for (const auto& scene : *output.EventScenes) {
        if (scene->Id > (*last)->Id) last = &scene;
      }
      const auto& sceneData = user.Data()->SceneData;
      if (!sceneData) throw base::InvalidOperationException("The player's data has no scene part.");
      // Both counters follow that one scene: if scene 9 has container 41, the next container id
      // becomes 42 and the next scene id 10.
      LeavingModule(user.Inventories(), "inventories")
          .SetNextInventoryId((*last)->Inventory->Id + 1);
      sceneData->NextSceneId = (*last)->Id + 1;
      for (const auto& scene : *output.EventScenes) {
        // The cell cannot be null here, since CheckGivenEventScenes refused an answer lacking one.
        scenes.AddPveScene(scene, *GivenEventSceneCell(output, scene->Id));
      }
    }
    if (output.BanStatus) {
      // The ban module is optional: without it the status is dropped and the exit still succeeds.
      if (SpBanWrapper* ban = user.Ban()) ban->SetStatus(*output.BanStatus);
    }
  });
}

}  // namespace game
