#include "game/models/gameplay/modules/scenes/user_scene_data.h"

#include <utility>

#include "game/models/common/updatable.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::UserSceneData);

namespace game {

void UserSceneData::Update(SpUserWrapper& user, UserSceneData& other) {
  using UpdatableExtensions::Update;
  NextSceneId = other.NextSceneId;
  Update(user, SectorScene, std::move(other.SectorScene));
  Update(user, WizardScene, std::move(other.WizardScene));
  Update(user, PvpScene, std::move(other.PvpScene));
  UpdatableExtensions::UpdateAll<SpUserWrapper, Scene>(
      user, PveScenes, std::move(other.PveScenes),
      [](const Scene& a, const Scene& b) { return a.Id == b.Id; });
  if (SpScenesWrapper* scenes = user.Scenes()) scenes->RefreshPvpScene();
}

}  // namespace game
