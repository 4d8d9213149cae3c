#pragma once

// The id of a faction achievement type; the wire carries the number. The Rogues' ids are 2001,
// 2003 and 2004.

#include <cstdint>
#include <string>

namespace game {

enum class FactionAchievementTypeId : int32_t {
  CollectNotesW = 1,
  GetGoldMedalsW = 2,
  KillEnemyW = 3,
  CollectNotesD = 1001,
  GetGoldMedalsD = 1002,
  KillEnemyD = 1003,
  CollectNotesR = 2001,
  GetGoldMedalsR = 2003,
  KillEnemyR = 2004,
};

// The member's name, or the number of a value that names no member.
std::string ToString(FactionAchievementTypeId id);

}  // namespace game
