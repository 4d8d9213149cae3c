/*
 * Moves one object of the current scene. The place is checked against the action's time and then
 * set with that same time. Apply looks the object up again by id instead of keeping the one
 * Validate found, so the id and place set on the action at that moment are what count.
 */
#include "game/models/gameplay/modules/scenes/actions/preliminary_action_position.h"

#include "base/exceptions.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/scenes/actions/scene_action_steps.h"
#include "game/models/gameplay/modules/scenes/scene_action_records.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

void PreliminaryActionPosition::Validate(const IGameplayModelReadonly& model) const {
  const SpSceneWrapper& scene = SceneActionScenes(SceneActionUser(model)).CurrentRequired();
  const std::shared_ptr<SceneObject> moved = scene.RequiredObject(_objectId);
  // The place is dereferenced on the next line, so null has to be caught first.
  if (!_objectPlace) throw base::ArgumentNullException("objectPlace");
  scene.ValidateNextPlace(*moved, *_objectPlace, Time());
}

void PreliminaryActionPosition::Apply(IGameplayModel& model) {
  SpScenesWrapper& scenes = SceneActionScenes(model.User());
  SpSceneWrapper& scene = scenes.CurrentRequired();
  const std::shared_ptr<SceneObject> moved = scene.RequiredObject(_objectId);
  // The object is changed before either event is queued, and the move's return value is
  // deliberately dropped.
  static_cast<void>(scene.SetPlace(*moved, _objectPlace, Time()));
  scenes.OnObjectChanged.Enqueue(moved);
  scenes.OnHouseStateChange.Enqueue();
}

PreliminaryActionDto PreliminaryActionPosition::ToDto() const {
  PreliminaryActionDto dto = SceneActionDto(*this);
  dto.Position = PreliminaryPositionActionDto{_objectId, _objectPlace};
  return dto;
}

}  // namespace game
