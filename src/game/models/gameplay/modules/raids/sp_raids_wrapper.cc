#include "game/models/gameplay/modules/raids/sp_raids_wrapper.h"

#include <utility>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/raids/user_raids_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"

namespace game {

UndoStatePtr<IGameplayModel> SpRaidsWrapper::ReadReport() {
  const auto& record = GameData();
  if (!record || !record->RaidsData || !record->RaidsData->Report) {
    return UndoState::EmptyGameplay();
  }
  std::shared_ptr<UserRaidsData> raids = record->RaidsData;
  std::shared_ptr<RaidBattleReport> report = std::exchange(raids->Report, nullptr);
  return UndoState::Gameplay([raids, report] { raids->Report = report; });
}

void SpRaidsWrapper::Arrive() {
  SpUserWrapper& user = User();
  SpMapWrapper* map = user.Map();
  SpScenesWrapper* scenes = user.Scenes();
  if (!map || !scenes) {
    throw base::InvalidOperationException("A raid's arrival needs the player's map and scenes.");
  }
  const UserMapStateOutScene& out = map->Require(&SpMapWrapperReadonly::OutSceneState);
  const EntityId owner = out.SceneOwner;
  const int32_t sceneId = out.SceneId;
  const auto place = out.PlayerPlace ? std::make_shared<SceneObjectPlace>(*out.PlayerPlace)
                                     : std::shared_ptr<SceneObjectPlace>();
  SpSceneWrapper& scene = scenes->Required(owner, sceneId);
  (void)scene.AddObject(SceneObjectType::CreatePlayer(UserId(), place));
  (void)map->Enter();
  if (SpTransportsWrapper* transports = user.Transports()) {
    const auto standing = transports->At(owner, sceneId);
    if (!standing.empty()) (void)transports->Mount(standing.front()->Id);
  }
}

void SpRaidsWrapper::FinishRaid(base::DateTime /*now*/) {
  SpUserWrapper& user = User();
  SpMapWrapper* map = user.Map();
  SpScenesWrapper* scenes = user.Scenes();
  SpSceneWrapper* pvp = scenes ? scenes->PvpScene() : nullptr;
  if (!pvp) return;
  if (map) map->MoveOut(*pvp);
  scenes->ClearPvpScene();
}

}  // namespace game
