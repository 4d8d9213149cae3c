/*
 * Turns effect type ids into text, which the effects wrapper puts into its log lines and
 * exceptions.
 */
#include "game/models/gameplay/modules/effects/effect_type_id.h"

namespace game {

// The names repeat the enumerators by hand, so a new or renamed one must be changed here too. With
// no default in the switch, a compiler can point out a missing case.
std::string ToString(EffectTypeId id) {
  switch (id) {
    case EffectTypeId::ExperienceIncrease:
      return "ExperienceIncrease";
    case EffectTypeId::AttackIncrease:
      return "AttackIncrease";
    case EffectTypeId::HealthRegen:
      return "HealthRegen";
    case EffectTypeId::EnergyConsumptionReduce:
      return "EnergyConsumptionReduce";
    case EffectTypeId::RepairIncrease:
      return "RepairIncrease";
    case EffectTypeId::ChallengePointsIncrease:
      return "ChallengePointsIncrease";
    case EffectTypeId::VisibilityReduce:
      return "VisibilityReduce";
    case EffectTypeId::HungerRecovery:
      return "HungerRecovery";
    case EffectTypeId::ThirstRecovery:
      return "ThirstRecovery";
    case EffectTypeId::HealthRecovery:
      return "HealthRecovery";
    case EffectTypeId::ReputationIncrease:
      return "ReputationIncrease";
    case EffectTypeId::FreeSessionChest:
      return "FreeSessionChest";
    case EffectTypeId::CurseIncomeIncrease:
      return "CurseIncomeIncrease";
    case EffectTypeId::ThirstCostIncrease:
      return "ThirstCostIncrease";
  }
  // An enum with a fixed underlying type can hold any int32_t, so an id without an enumerator
  // lands here: 13 gives "13".
  return std::to_string(static_cast<int32_t>(id));
}

}  // namespace game
