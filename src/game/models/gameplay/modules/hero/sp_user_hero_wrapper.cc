#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"

#include <algorithm>
#include <memory>

#include "base/exceptions.h"
#include "base/format.h"
#include "game/models/gameplay/modules/effects/sp_effects_wrapper.h"
#include "game/models/gameplay/modules/hero/new_level_notification.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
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

UndoStatePtr<ISharedModel> SpUserHeroWrapper::TryProcessLevelUp(
    const StaticUserHeroData& levels) const {
  UserHeroData& data = Data();
  const auto row = levels.GetLevel(data.Level);
  const auto next = levels.GetLevel(data.Level + 1);
  if (!row || !next || data.Experience < row->RequiredTotalExperience) {
    return UndoState::EmptyShared();
  }
  BattleObjectParameters& parameters = BattleParameters();
  // The hero's parameters as they were; the level number is not part of the undo.
  struct Parameters {
    double health;
    bool isDead;
    double hunger;
    double thirst;
    bool isDying;
  };
  auto undo = UndoState::Shared<Parameters>(
      Parameters{parameters.Health, parameters.IsDead, data.Hunger, data.Thirst, data.IsDying},
      [record = GameData()](ISharedModel&, const Parameters& old) {
        UserHeroData* hero = record->HeroData.get();
        if (!hero) return;
        if (hero->BattleParameters) {
          hero->BattleParameters->Health = old.health;
          hero->BattleParameters->IsDead = old.isDead;
        }
        hero->Hunger = old.hunger;
        hero->Thirst = old.thirst;
        hero->IsDying = old.isDying;
      });
  parameters.Health = next->BattleParameters ? next->BattleParameters->MaxHealth : 0;
  ++data.Level;
  return undo;
}

UndoStatePtr<ISharedModel> SpUserHeroWrapper::Gain(double experience) const {
  if (experience < 0) {
    throw base::InvalidOperationException("'experience' must be non-negative.");
  }
  UserHeroData& data = Data();
  const std::shared_ptr<const StaticData> staticData = Static ? Static->Data() : nullptr;
  if (!staticData || !staticData->UserHero || !staticData->UserHero->GetLevel(data.Level)) {
    throw base::InvalidOperationException(
        base::Format("The hero's level {0} has no row in the static data.", data.Level));
  }
  const StaticUserHeroData& levels = *staticData->UserHero;
  UndoStatePtr<ISharedModel> undo = UndoState::Shared<double>(
      data.Experience, [record = GameData()](ISharedModel&, const double& old) {
        if (record->HeroData) record->HeroData->Experience = old;
      });
  double remaining = experience;
  if (SpEffectsWrapper* effects = GameplayModel().User().Effects()) {
    effects->One(&Effect::Experience).Affect(remaining);
  }
  while (remaining > 0) {
    const auto row = levels.GetLevel(data.Level);
    if (!row) break;
    const double step = std::min(row->RequiredTotalExperience - data.Experience, remaining);
    if (step <= 0) break;
    data.Experience += step;
    auto levelUp = TryProcessLevelUp(levels);
    if (levelUp != UndoState::EmptyShared()) {
      undo = UndoState::With(undo, levelUp);
      if (GameNotificationWrapper* notifications = GameplayModel().User().Notifications()) {
        notifications->Enqueue(std::make_shared<NewLevelNotification>(data.Level));
      }
    }
    remaining -= step;
  }
  return undo;
}

}  // namespace game
