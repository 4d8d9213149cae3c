#pragma once

// The id of a skill type: one level of one skill. The three repair chains of ten levels are
// named; the chain order itself comes from the rows' NextId and PreviousId.

#include <cstdint>
#include <string>

namespace game {

enum class SkillTypeId : int32_t {
  ArmorRepair1 = 1,
  ArmorRepair2 = 2,
  ArmorRepair3 = 3,
  ArmorRepair4 = 4,
  ArmorRepair5 = 5,
  ArmorRepair6 = 6,
  ArmorRepair7 = 7,
  ArmorRepair8 = 8,
  ArmorRepair9 = 9,
  ArmorRepair10 = 10,
  NMWeaponRepair1 = 101,
  NMWeaponRepair2 = 102,
  NMWeaponRepair3 = 103,
  NMWeaponRepair4 = 104,
  NMWeaponRepair5 = 105,
  NMWeaponRepair6 = 106,
  NMWeaponRepair7 = 107,
  NMWeaponRepair8 = 108,
  NMWeaponRepair9 = 109,
  NMWeaponRepair10 = 110,
  MWeaponRepair1 = 201,
  MWeaponRepair2 = 202,
  MWeaponRepair3 = 203,
  MWeaponRepair4 = 204,
  MWeaponRepair5 = 205,
  MWeaponRepair6 = 206,
  MWeaponRepair7 = 207,
  MWeaponRepair8 = 208,
  MWeaponRepair9 = 209,
  MWeaponRepair10 = 210,
};

// The value's name, or its number when it has none.
std::string ToString(SkillTypeId id);

}  // namespace game
