#include "game/models/gameplay/modules/scenes/scene_object.h"

#include <utility>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

bool SceneObject::IsCurrentPlayer(const SpUserWrapper& user) const {
  return IsCurrentPlayer(user.EntityId().Id);
}

BattleObjectParameters& SceneObject::GetBattleParameters(SpUserWrapper& user) const {
  if (IsCurrentPlayer(user)) {
    if (SpUserHeroWrapper* hero = user.Hero()) return hero->BattleParameters();
  } else if (MobInfo) {
    if (MobInfo->BattleParameters) return *MobInfo->BattleParameters;
  } else if (BuildingInfo) {
    if (BuildingInfo->BattleParameters) return *BuildingInfo->BattleParameters;
  }
  throw core::LogicException("SceneObject not contains battle parameters");
}

void SceneObject::Update(SpUserWrapper& /*user*/, SceneObject& other) {
  TypeId = other.TypeId;
  StateInfo = std::move(other.StateInfo);
  MobInfo = std::move(other.MobInfo);
  PlayerInfo = std::move(other.PlayerInfo);
  BuildingInfo = std::move(other.BuildingInfo);
}

}  // namespace game
