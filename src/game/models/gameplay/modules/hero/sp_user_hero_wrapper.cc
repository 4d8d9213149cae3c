#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"

#include "base/exceptions.h"
#include "game/models/gameplay/static_data.h"

namespace game {

UserHeroData& SpUserHeroWrapper::Data() const {
  const auto& record = GameData();
  if (!record || !record->HeroData) {
    throw base::InvalidOperationException("The player's data has no hero part.");
  }
  return *record->HeroData;
}

BattleObjectParameters& SpUserHeroWrapper::BattleParameters() const {
  UserHeroData& data = Data();
  if (!data.BattleParameters) {
    throw base::InvalidOperationException("The player's hero has no battle parameters.");
  }
  return *data.BattleParameters;
}

std::shared_ptr<const UserHeroLevelInfo> SpUserHeroWrapper::LevelInfo() const {
  const std::shared_ptr<const StaticData> data = Static ? Static->Data() : nullptr;
  if (!data || !data->UserHero) return nullptr;
  return data->UserHero->GetLevel(Level());
}

UndoStatePtr<ISharedModel> SpUserHeroWrapper::Gain(double experience) const {
  if (experience < 0) {
    throw base::InvalidOperationException("'experience' must be non-negative.");
  }
  UserHeroData& data = Data();
  auto undo = UndoState::Shared<double>(data.Experience,
                                        [record = GameData()](ISharedModel&, const double& old) {
                                          if (record->HeroData) record->HeroData->Experience = old;
                                        });
  data.Experience += experience;
  return undo;
}

}  // namespace game
