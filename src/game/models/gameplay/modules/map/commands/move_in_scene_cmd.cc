/*
 * Enters the location in two stages: PreEdit changes the local model at once and records how to
 * reverse each step, then Edit lays the server's answer over that state. Edit relies on PreEdit
 * having left the map in-scene, since it asks for that state and fails without it. The collected
 * steps live in _undo, which Undo runs when the entry is taken back. The map and scenes modules
 * are required, while a player without a transports module simply enters on foot.
 */
#include "game/models/gameplay/modules/map/commands/move_in_scene_cmd.h"

#include <algorithm>

#include <memory>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "base/format.h"
#include "game/models/gameplay/modules/map/map_local_notifications.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"
#include "game/models/gameplay/modules/transports/transport.h"
#include "game/models/gameplay/undo_on_failure.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, void, ::game::MoveInSceneOut);

namespace game {
namespace {

// Turns a missing module into InvalidOperationException naming it, so callers can use the result
// as a reference with no null check.
template <class T>
T& EnteringModule(T* module, const char* name) {
  if (!module) {
    throw base::InvalidOperationException(
        base::Format("The player's model has no {0} module.", name));
  }
  return *module;
}

}  // namespace

MoveInSceneCmd::MoveInSceneCmd() { SetServerMethod("MapManager.MoveInScene"); }

void MoveInSceneCmd::Validate(const IGameplayModelReadonly& model) {
  EnteringModule(model.User().Map(), "map").EnsureIsOutScene();
}

void MoveInSceneCmd::PreEdit(IGameplayModel& model) {
  _undo = UndoState::EmptyGameplay();
  SpUserWrapper& user = model.User();
  SpMapWrapper& map = EnteringModule(user.Map(), "map");
  SpScenesWrapper& scenes = EnteringModule(user.Scenes(), "scenes");
  SpTransportsWrapper* transports = user.Transports();
  const UserMapStateOutScene& out = map.Require(&SpMapWrapperReadonly::OutSceneState);
  SpSceneWrapper& scene = scenes.Required(out.SceneOwner, out.SceneId);
  UndoStatePtr<IGameplayModel> undo = UndoState::EmptyGameplay();
  // Nothing was sent yet: a failing step takes back the ones before it.
  UndoOnFailure rollback(undo, model);
  UndoState::SaveTo(map.Enter(), undo);
  if (!scene.IsSector() && transports) {
    const std::vector<std::shared_ptr<Transport>> standing =
        transports->At(out.SceneOwner, out.SceneId);
    // Several transports may stand at the location; only the first of the list is mounted, and an
    // empty list leaves the hero on foot.
    if (!standing.empty()) {
      UndoState::SaveTo(UndoState::AsGameplay(transports->Mount(standing.front()->Id)), undo);
    }
  }
  // Up to here a throw leaves _undo empty, so a later Undo finds nothing to reverse. The rollback
  // is dismissed before the steps move to _undo, which owns them from then on.
  rollback.Dismiss();
  _undo = std::move(undo);
  map.OnChanged.Enqueue();
  if (transports) transports->OnChanged.Enqueue();
}

void MoveInSceneCmd::Edit(IGameplayModel& model, const Out& output) {
  ApplySceneReply(_autoRefresh.Get().get(), [&] {
    if (!output.Player) {
      throw base::FormatException("The answer of the entry has no player object ('p').");
    }
    SpUserWrapper& user = model.User();
    SpMapWrapper& map = EnteringModule(user.Map(), "map");
    SpScenesWrapper& scenes = EnteringModule(user.Scenes(), "scenes");
    UserMapStateInScene& in = map.Require(&SpMapWrapperReadonly::InSceneState);
    SpSceneWrapper& scene = scenes.Required(in.SceneOwner, in.SceneId);
    // Replaces the time of entry that PreEdit put in locally.
    in.FromTime = output.FromTime;
    if (output.ActiveUntil) {
      scene.SetActiveUntil(output.ActiveUntil);
      // The delay is what remains of the activity: active until 12:30 with the clock at 12:10
      // gives 20 minutes. Without ActiveUntil the scene keeps its old value and no push is
      // planned.
      std::make_shared<UserLocationsRefreshNotification>(*output.ActiveUntil - _time->UtcNow())
          ->Schedule(model);
    }
    // The hero's object keeps the server's id; the scene's counter moves past it, so that the
    // next object made here does not take it again.
    (void)scene.AddObject(output.Player, output.Player->Id);
    Scene& record = *scene.Data();
    // The maximum keeps the counter from going back: with id 9, a counter of 5 becomes 10, while a
    // counter of 12 stays 12.
    record.NextObjectId = std::max(record.NextObjectId, output.Player->Id + 1);
    if (const std::shared_ptr<const SceneType> type = scene.Type(); type && type->Effects) {
      type->Effects->Apply(model);
    }
    map.OnChanged.Enqueue();
    if (SpTransportsWrapper* transports = user.Transports()) transports->OnChanged.Enqueue();
  });
}

void MoveInSceneCmd::Undo(IGameplayModel& model) {
  // _undo is emptied before its steps run, so a second call reverses nothing.
  std::exchange(_undo, UndoState::EmptyGameplay())->Undo(model);
  SpUserWrapper& user = model.User();
  if (SpMapWrapper* map = user.Map()) map->OnChanged.Enqueue();
  if (SpTransportsWrapper* transports = user.Transports()) transports->OnChanged.Enqueue();
}

}  // namespace game
