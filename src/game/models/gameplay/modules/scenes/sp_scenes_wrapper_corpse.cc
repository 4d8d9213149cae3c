// The player's last corpse across the player's scenes.
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "logging/log_manager.h"

namespace game {
namespace {

// Forgets the player's last corpse and takes its body out of the scene that holds it. The stored
// location leads to the scene, the scene to the object, and whichever step fails, the location is
// still cleared.
logging::ILog& LastCorpseLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("SpScenesWrapper");
  return log;
}

}  // namespace

void SpScenesWrapper::TryRemoveLastCorpse() {
  UserSceneData* data = SceneData();
  if (!data || !data->CorpseLocation) return;
  // A copy, so the ids stay readable whatever happens to the stored location.
  const UserCorpseLocation corpse = *data->CorpseLocation;
  SpSceneWrapper* scene = One(corpse.SceneOwner, corpse.SceneId);
  if (!scene) {
    LastCorpseLog().WarnFormat("The last corpse {0} lies in scene {1} of {2}, which is gone.",
                               corpse.SceneObjectId, corpse.SceneId, corpse.SceneOwner.ToString());
    data->CorpseLocation.reset();
    return;
  }
  const auto body = scene->Object(corpse.SceneObjectId);
  if (!body) {
    LastCorpseLog().WarnFormat("The last corpse {0} is no longer in scene {1}.",
                               corpse.SceneObjectId, corpse.SceneId);
    // Cleared here too, otherwise each later call would repeat the failed lookup and the warning.
    data->CorpseLocation.reset();
    return;
  }
  (void)scene->RemoveObject(body);
  data->CorpseLocation.reset();
}

}  // namespace game
