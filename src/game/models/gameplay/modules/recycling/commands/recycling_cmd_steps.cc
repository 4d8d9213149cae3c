/*
 * Finds the current scene's recycler for the commands and throws when a condition fails.
 * CheckedRecycler serves the read-only validation, and the other helpers hand out the editable
 * scene, object and recycling module. Callers may follow a returned object's building and recycler
 * parts without testing them, since an object lacking them is refused here.
 */
#include "game/models/gameplay/modules/recycling/commands/recycling_cmd_steps.h"

#include "base/exceptions.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/recycling/sp_recycling_wrapper.h"
#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"

namespace game {

std::shared_ptr<SceneObject> CheckedRecycler(const IGameplayModelReadonly& model,
                                             const IStaticDataService& service, int32_t id,
                                             const SceneObjectPlace* place, base::DateTime now,
                                             bool typeFirst) {
  const auto statics = SceneCmdStatics(service);
  const SpSceneWrapper& scene = ScenesOf(model).CurrentRequired();
  std::shared_ptr<SceneObject> recycler = scene.RequiredObject(id);
  // The order decides which error is reported when two conditions fail: for a distant object of
  // the wrong type, true reports the type and false the place.
  if (typeFirst) EnsureObjectType(*recycler, &SceneObjectType::IsRecycler, *statics);
  scene.ValidateNextPlayerPlace(place, now);
  scene.ValidateDistanceToPlayer(place, *recycler);
  if (!typeFirst) EnsureObjectType(*recycler, &SceneObjectType::IsRecycler, *statics);
  // The check above goes by the static type row, this one by the object's own data.
  if (!recycler->IsRecycler()) {
    throw base::InvalidOperationException("The recycler object has no recycler part.");
  }
  return recycler;
}

SpSceneWrapper& RecyclingScene(IGameplayModel& model) { return ScenesOf(model).CurrentRequired(); }

std::shared_ptr<SceneObject> RecyclerToEdit(IGameplayModel& model, int32_t id) {
  // Looks the object up again by id and repeats neither the place check nor the type row check.
  std::shared_ptr<SceneObject> recycler = RecyclingScene(model).RequiredObject(id);
  if (!recycler->IsRecycler()) {
    throw base::InvalidOperationException("The recycler object has no recycler part.");
  }
  return recycler;
}

SpRecyclingWrapper& RecyclingOf(IGameplayModel& model) {
  SpRecyclingWrapper* recycling = model.User().Recycling();
  if (!recycling) throw base::InvalidOperationException("The player's model has no recycling.");
  return *recycling;
}

}  // namespace game
