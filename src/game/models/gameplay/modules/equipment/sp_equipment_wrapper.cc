/*
 * Gives the shared equipment rules the battle parameters from the hero's level info, or null when
 * the player has no hero or the hero has no level info.
 */
#include "game/models/gameplay/modules/equipment/sp_equipment_wrapper.h"

#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/hero/static_user_hero_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

std::shared_ptr<const BattleTypeParameters> SpEquipmentWrapper::HeroLevelParameters() const {
  const SpUserHeroWrapper* hero = GameplayModel().User().Hero();
  const auto level = hero ? hero->LevelInfo() : nullptr;
  return level ? level->BattleParameters : nullptr;
}

}  // namespace game
