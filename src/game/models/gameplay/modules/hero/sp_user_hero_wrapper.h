#pragma once

// The signed-in player's hero over the hero part of the player's data.

#include <cstdint>
#include <memory>

#include "game/models/gameplay/modules/hero/static_user_hero_data.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/sp_shared_wrapper.h"
#include "game/models/gameplay/undo_state.h"

namespace game {

class SpUserHeroWrapper final : public SpSharedWrapper<UserHeroWrapper> {
 public:
  SpUserHeroWrapper(IGameplayModel& model, std::shared_ptr<UserGameData> gameData)
      : SpSharedWrapper(model, std::move(gameData)) {}

  // The hero part of the player's data; InvalidOperationException when the record, the part or
  // its battle parameters are absent (as every reader below).
  UserHeroData& Data() const;

  // The live health and dead flag.
  BattleObjectParameters& BattleParameters() const;
  bool IsDead() const { return BattleParameters().IsDead; }
  double Hunger() const { return Data().Hunger; }
  void SetHunger(double value) const { Data().Hunger = value; }
  double Thirst() const { return Data().Thirst; }
  void SetThirst(double value) const { Data().Thirst = value; }
  bool IsDying() const { return Data().IsDying; }
  int32_t Level() const { return Data().Level; }
  double Experience() const { return Data().Experience; }
  // The static row of the hero's level; null without static data or a row for the level.
  std::shared_ptr<const UserHeroLevelInfo> LevelInfo() const;

  // Adds experience, adjusted by the player's experience effect, level by level: each level takes
  // what it still lacks of its RequiredTotalExperience, and a complete level with a row after it
  // levels the hero up (health to the new level's MaxHealth, a NewLevelNotification); at the last
  // level the rest is not taken. InvalidOperationException "'experience' must be non-negative." for
  // a negative amount, and when the hero's level has no row. The undo writes the experience back
  // and the parameters from before each level-up; the level stays.
  [[nodiscard]] UndoStatePtr<ISharedModel> Gain(double experience) const;

 private:
  // One level up when the level is complete and a next row exists; else the empty undo state.
  UndoStatePtr<ISharedModel> TryProcessLevelUp(const StaticUserHeroData& levels) const;
};

}  // namespace game
