#pragma once

// The static-data section of the hero: one row of limits and rates per level (key "h"). Its
// module adds the appearances, revival prices and the other constants; until then a reply's other
// members are skipped when read.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/models/gameplay/modules/scenes/battle_type_parameters.h"
#include "json/record.h"

namespace game {

// The hero's limits and rates at one level.
struct UserHeroLevelInfo final {
  double RequiredTotalExperience = 0;  // total experience at which the level is complete
  // The hero's base battle figures at this level; health fills to MaxHealth on reaching it.
  std::shared_ptr<BattleTypeParameters> BattleParameters;
  double MaxEnergy = 0;                // the map energy's cap
  double HealthDecreasePerMinute = 0;  // health lost per minute while dying
  double EnergyRestorePerMinute = 0;   // map energy regained per minute

  JSON_RECORD(UserHeroLevelInfo, JF(RequiredTotalExperience, "e"), JF(BattleParameters, "p"),
              JF(MaxEnergy, "m"), JF(HealthDecreasePerMinute, "d"),
              JF(EnergyRestorePerMinute, "y"));
};

struct StaticUserHeroData final {
  // Row i is level i + 1.
  std::vector<std::shared_ptr<UserHeroLevelInfo>> LevelInfos;
  // How long the hero's scene object stays in its dying state.
  double TimeDyingSeconds = 0;

  // The row of a 1-based level; null for a level without a row.
  std::shared_ptr<const UserHeroLevelInfo> GetLevel(int32_t level) const {
    const int64_t index = static_cast<int64_t>(level) - 1;
    if (index < 0 || index >= static_cast<int64_t>(LevelInfos.size())) return nullptr;
    return LevelInfos[static_cast<size_t>(index)];
  }

  JSON_RECORD_DECL(StaticUserHeroData, JF(LevelInfos, "li"), JF(TimeDyingSeconds, "i"));
};

}  // namespace game
