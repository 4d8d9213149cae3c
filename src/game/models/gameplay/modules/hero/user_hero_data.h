#pragma once

// The player's data part of the hero: level, experience, battle parameters, hunger, thirst and the
// dying flag (UserHeroData, a part of UserGameData). Its module adds the appearance, curse,
// sneaking, watchers and revival members; until then a reply's other members are skipped when
// read.

#include <cstdint>
#include <memory>

#include "core/models/guards/hash.h"
#include "game/models/gameplay/modules/scenes/battle_object_parameters.h"
#include "json/record.h"

namespace game {

class SpUserWrapper;

struct UserHeroData final {
  double Experience = 0;  // total experience gathered
  int32_t Level = 1;      // 1-based
  // The live health and dead flag; a merge takes the server's object.
  std::shared_ptr<BattleObjectParameters> BattleParameters =
      std::make_shared<BattleObjectParameters>();
  double Thirst = 0;     // 0 (parched) up to the level's cap
  double Hunger = 0;     // 0 (starving) up to the level's cap
  bool IsDying = false;  // hunger or thirst reached zero: health drains

  // Takes the server's values in place.
  void Update(SpUserWrapper& /*user*/, UserHeroData& other) {
    Experience = other.Experience;
    Level = other.Level;
    BattleParameters = std::move(other.BattleParameters);
    Thirst = other.Thirst;
    Hunger = other.Hunger;
    IsDying = other.IsDying;
  }
  int32_t CalcHash() const {
    return core::Hash::Of(Experience)
        .With(Level)
        .With(Thirst)
        .With(Hunger)
        .With(BattleParameters)
        .With(IsDying);
  }

  JSON_RECORD_DECL(UserHeroData, JF(Experience, "xp"), JF(Level, "lv"), JF(BattleParameters, "b"),
                   JF(Thirst, "th"), JF(Hunger, "sa"), JF(IsDying, "dy"));
};

}  // namespace game
