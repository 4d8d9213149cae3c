#pragma once

// The type of an effect, and where an effect came from.

#include <cstdint>
#include <string>

namespace game {

enum class EffectTypeId : int32_t {
  ExperienceIncrease = 1,
  AttackIncrease = 2,
  HealthRegen = 3,
  EnergyConsumptionReduce = 4,
  RepairIncrease = 5,
  ChallengePointsIncrease = 6,
  VisibilityReduce = 7,
  HungerRecovery = 8,
  ThirstRecovery = 9,
  HealthRecovery = 10,
  ReputationIncrease = 11,
  FreeSessionChest = 12,
  CurseIncomeIncrease = 10001,
  ThirstCostIncrease = 10002,
};

// Read by nothing in the model; locally created effects keep Unknown.
enum class EffectSource : int32_t {
  Unknown = 0,
  Item = 1,
};

// The value's name, or its number when it has none.
std::string ToString(EffectTypeId id);

}  // namespace game
