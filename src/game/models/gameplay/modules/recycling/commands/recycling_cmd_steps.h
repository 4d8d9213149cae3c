#pragma once

// What the recycling commands share: the recycler of the current scene checked for its type and
// for the hero's place, and the edits of a reply.

#include <cstdint>
#include <memory>

#include "base/date_time.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"

namespace game {

class IAutoRefresh;
class IGameplayModel;
class IGameplayModelReadonly;
class IStaticDataService;
class SpRecyclingWrapper;
class SpSceneWrapper;
struct SceneObject;

// The current scene's object (0 "Current scene was not found.", 171), the hero's next place at
// `now` and its distance, and a recycler's type (2); `typeFirst` checks the type before the place.
std::shared_ptr<SceneObject> CheckedRecycler(const IGameplayModelReadonly& model,
                                             const IStaticDataService& service, int32_t id,
                                             const SceneObjectPlace* place, base::DateTime now,
                                             bool typeFirst);
// The current scene and its object for an edit.
SpSceneWrapper& RecyclingScene(IGameplayModel& model);
std::shared_ptr<SceneObject> RecyclerToEdit(IGameplayModel& model, int32_t id);
SpRecyclingWrapper& RecyclingOf(IGameplayModel& model);

}  // namespace game
