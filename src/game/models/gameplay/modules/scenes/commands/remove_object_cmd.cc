/*
 * Takes an object out of the sector before the server has answered and keeps what is needed to put
 * it back. Validate lets the sector judge the id, PreEdit removes the object and stores the
 * sector's undo state, and Undo plays that state back.
 */
#include "game/models/gameplay/modules/scenes/commands/remove_object_cmd.h"

#include <utility>

#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::RemoveObjectIn, void);

namespace game {

RemoveObjectCmd& RemoveObjectCmd::FacadePartId(int32_t id) {
  _id = id;
  return *this;
}

RemoveObjectCmd& RemoveObjectCmd::FacadePart(std::shared_ptr<SceneObject> building) {
  _id = building ? building->Id : 0;
  _building = std::move(building);
  return *this;
}

RemoveObjectCmd::InputTuple RemoveObjectCmd::Start(IGameplayModel& model) {
  // Only the id goes to the server; a building the caller already supplied is kept and not looked
  // up again.
  if (!_building) _building = SectorOf(ScenesOf(model)).Object(_id);
  In input;
  input.Id = _id;
  return input;
}

void RemoveObjectCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  if (auto failure = SectorOf(ScenesOf(model)).ValidateRemove(input.Id)) throw *failure;
}

void RemoveObjectCmd::PreEdit(IGameplayModel& model, const In& input) {
  SpScenesWrapper& scenes = ScenesOf(model);
  SpSceneWrapper& sector = SectorOf(scenes);
  _undo = sector.RemoveObject(input.Id);
  scenes.OnChanged.Enqueue();
}

void RemoveObjectCmd::Undo(IGameplayModel& model, const In& /*input*/) {
  // Emptying _undo first makes a second call return early, with neither a second restore nor
  // another OnChanged.
  auto undo = std::exchange(_undo, nullptr);
  if (!undo) return;
  undo->Undo(model);
  ScenesOf(model).OnChanged.Enqueue();
}

}  // namespace game
