#include "game/models/gameplay/modules/scenes/user_scene_data.h"

#include <utility>

#include "core/models/guards/hash.h"
#include "game/models/common/updatable.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::UserSceneData);

namespace game {

void UserSceneData::Update(SpUserWrapper& user, UserSceneData& other) {
  using UpdatableExtensions::Update;
  using UpdatableExtensions::UpdateAll;
  NextSceneId = other.NextSceneId;
  NextGroupId = other.NextGroupId;
  StartPlayerPlace = other.StartPlayerPlace;
  Update(user, SectorScene, std::move(other.SectorScene));
  Update(user, WizardScene, std::move(other.WizardScene));
  Update(user, PvpScene, std::move(other.PvpScene));
  UpdateAll(user, PveScenes, std::move(other.PveScenes));
  UpdateAll(user, PveGroups, std::move(other.PveGroups));
  CorpseLocation = other.CorpseLocation;
  if (SpScenesWrapper* scenes = user.Scenes()) scenes->RefreshPvpScene();
}

int32_t UserSceneData::CalcHash() const {
  return core::Hash::Of(NextSceneId)
      .With(NextGroupId)
      .With(StartPlayerPlace)
      .With(SectorScene)
      .With(WizardScene)
      .With(PvpScene)
      .With(PveScenes);
}

}  // namespace game
