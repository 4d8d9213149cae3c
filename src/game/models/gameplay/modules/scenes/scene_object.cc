#include "game/models/gameplay/modules/scenes/scene_object.h"

#include <utility>

#include "core/models/guards/hash.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_objects_revision.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::SceneObject);

namespace game {

bool SceneObject::IsCurrentPlayer(const SpUserWrapper& user) const {
  return IsCurrentPlayer(user.EntityId().Id);
}

std::shared_ptr<const SceneObjectType> SceneObject::Type(const StaticData& staticData) const {
  return staticData.UserScene ? staticData.UserScene->Object(TypeId) : nullptr;
}

bool SceneObject::IsFurniture(const StaticData& staticData) const {
  const auto type = Type(staticData);
  return type && type->IsFurniture();
}

bool SceneObject::IsDecor(const StaticData& staticData) const {
  const auto type = Type(staticData);
  return type && type->IsDecor();
}

bool SceneObject::IsPvpChest(const StaticData& staticData) const {
  const auto type = Type(staticData);
  return type && type->IsPvpChest();
}

bool SceneObject::IsQuestGiver(const StaticData& staticData) const {
  const auto type = Type(staticData);
  return type && type->IsQuestGiver();
}

BattleObjectParameters& SceneObject::GetBattleParameters(UserWrapper& user) const {
  if (IsCurrentPlayer(user.EntityId().Id)) {
    if (UserHeroWrapper* hero = user.Hero()) return hero->BattleParameters();
  } else if (MobInfo) {
    if (MobInfo->BattleParameters) return *MobInfo->BattleParameters;
  } else if (BuildingInfo) {
    if (BuildingInfo->BattleParameters) return *BuildingInfo->BattleParameters;
  }
  throw core::LogicException("SceneObject not contains battle parameters");
}

void SceneObject::Update(SpUserWrapper& /*user*/, SceneObject& other) {
  RaiseSceneObjectsRevision();
  TypeId = other.TypeId;
  Place = std::move(other.Place);
  GraphicInfo = std::move(other.GraphicInfo);
  StorageInfo = std::move(other.StorageInfo);
  StateInfo = std::move(other.StateInfo);
  ResourceInfo = std::move(other.ResourceInfo);
  TreasureInfo = std::move(other.TreasureInfo);
  MobInfo = std::move(other.MobInfo);
  CorpseInfo = std::move(other.CorpseInfo);
  PlayerInfo = std::move(other.PlayerInfo);
  BuildingInfo = std::move(other.BuildingInfo);
  TraderInfo = std::move(other.TraderInfo);
}

int32_t SceneObject::CalcHash() const {
  return core::Hash::Of(Id)
      .With(TypeId)
      .With(Place)
      .With(GraphicInfo)
      .With(StorageInfo)
      .With(StateInfo)
      .With(ResourceInfo)
      .With(TreasureInfo)
      .With(MobInfo)
      .With(CorpseInfo)
      .With(PlayerInfo)
      .With(BuildingInfo)
      .With(TraderInfo);
}

}  // namespace game
