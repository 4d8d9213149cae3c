/*
 * Builds a skill's name from its number, chain by chain, instead of from a table.
 */
#include "game/models/gameplay/ids/skills/skill_type_id.h"

namespace game {

std::string ToString(SkillTypeId id) {
  const int32_t value = static_cast<int32_t>(id);
  // Three chains of ten consecutive levels.
  const auto inChain = [value](int32_t first) { return value >= first && value < first + 10; };
  if (inChain(1)) return "ArmorRepair" + std::to_string(value);
  // The offset leaves the level: 110 gives NMWeaponRepair10, while 111 is past the chain and
  // prints as "111".
  if (inChain(101)) return "NMWeaponRepair" + std::to_string(value - 100);
  if (inChain(201)) return "MWeaponRepair" + std::to_string(value - 200);
  return std::to_string(value);
}

}  // namespace game
