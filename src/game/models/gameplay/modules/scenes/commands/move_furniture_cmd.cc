/*
 * Moves furniture ahead of the server's answer and can move it back. Validate checks the object,
 * its type and the new place; PreEdit notes the old place in _oldPlace and moves the object; Undo
 * moves it back. Both moves go through MoveFurnitureTo, so the grid, the object's place and the
 * events stay in step.
 */
#include "game/models/gameplay/modules/scenes/commands/move_furniture_cmd.h"

#include <string>
#include <utility>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/network/network_cmd_forms.h"
#include "game/models/protocol/error_codes.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::MoveFurnitureIn, void);

namespace game {
namespace {

// Out of the grid at its place, onto the new place, into the grid there; both events.
void MoveFurnitureTo(SpScenesWrapper& scenes, SpSceneWrapper& scene,
                     const std::shared_ptr<SceneObject>& furniture,
                     std::shared_ptr<SceneObjectPlace> place) {
  // Remove is given just the object, so it has to run while the object still holds its old place;
  // Place likewise has to follow the assignment. For a move from column 2 to column 5, the grid is
  // cleared with the object at 2 and filled with it at 5.
  scene.Grid().Remove(*furniture);
  furniture->Place = std::move(place);
  scene.Grid().Place(*furniture);
  scene.OnChanged().Enqueue();
  scenes.OnObjectChanged.Enqueue(furniture);
}

}  // namespace

MoveFurnitureCmd::MoveFurnitureCmd(int32_t furnitureId, std::shared_ptr<SceneObjectPlace> place) {
  _input.Id = furnitureId;
  _input.Place = std::move(place);
  SetServerMethod("Scene.MoveFurniture");
}

MoveFurnitureCmd::InputTuple MoveFurnitureCmd::Start(IGameplayModel& /*model*/) { return _input; }

void MoveFurnitureCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  const auto statics = SceneCmdStatics(*Static);
  const SpSceneWrapper& scene = ScenesOf(model).CurrentRequired();
  const auto furniture = scene.Object(input.Id);
  if (!furniture) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Generic_ObjectNotFound),
                               "Object with id " + std::to_string(input.Id) + " was not found.");
  }
  const auto type = furniture->Type(*statics);
  if (!type || !type->IsFurniture()) {
    throw core::LogicException(
        static_cast<int32_t>(ErrorCodes::Generic_ObjectInvalidState),
        "Cannot move " + ToString(furniture->TypeId) + ": it is not a furniture.");
  }
  if (!input.Place) throw base::ArgumentNullException("Place");
  // The old place is dereferenced in the movement check below, so an object without one stops
  // here.
  if (!furniture->Place) throw base::InvalidOperationException("The furniture has no place.");
  // ValidateMovement returns its failure instead of throwing it; an empty result means that the
  // move is allowed.
  if (auto failure = scene.ValidateMovement(*type, *furniture->Place, input.Place->X(),
                                            input.Place->Y(), input.Place->Angle)) {
    throw *failure;
  }
}

void MoveFurnitureCmd::PreEdit(IGameplayModel& model, const In& input) {
  SpScenesWrapper& scenes = ScenesOf(model);
  SpSceneWrapper& scene = scenes.CurrentRequired();
  const auto furniture = scene.Object(input.Id);
  // Keeping the pointer is enough: the move gives the furniture another place object and does not
  // write into the old one.
  _oldPlace = furniture->Place;
  MoveFurnitureTo(scenes, scene, furniture, input.Place);
}

void MoveFurnitureCmd::Undo(IGameplayModel& model, const In& input) {
  // Null when no place was noted or when an earlier Undo has already used it.
  if (!_oldPlace) return;
  SpScenesWrapper& scenes = ScenesOf(model);
  SpSceneWrapper& scene = scenes.CurrentRequired();
  // Furniture that is no longer in the scene is skipped without an error.
  if (const auto furniture = scene.Object(input.Id)) {
    MoveFurnitureTo(scenes, scene, furniture, std::exchange(_oldPlace, nullptr));
  }
}

}  // namespace game
