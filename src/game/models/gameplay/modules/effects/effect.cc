/*
 * Hashes an effect record and its parts, and defines the JSON side of the record. Each part hashes
 * the one number it stores, the tick state its last tick time, and Effect::CalcHash chains them
 * after the record's identity and time fields.
 */
#include "game/models/gameplay/modules/effects/effect.h"

#include "core/models/guards/hash.h"
#include "json/record_define.h"

// Pairs with JSON_RECORD_DECL in the header; the parts use JSON_RECORD there and need no line
// here.
JSON_RECORD_DEFINE(game::Effect);

namespace game {

int32_t ExperienceEffect::CalcHash() const { return core::Hash::Of(Multiplier); }
int32_t RepairEffect::CalcHash() const { return core::Hash::Of(Multiplier); }
int32_t HungerRecoveryEffect::CalcHash() const { return core::Hash::Of(Multiplier); }
int32_t ThirstRecoveryEffect::CalcHash() const { return core::Hash::Of(Multiplier); }
int32_t HealthRecoveryEffect::CalcHash() const { return core::Hash::Of(Multiplier); }
int32_t ReputationIncreaseEffect::CalcHash() const { return core::Hash::Of(Multiplier); }
int32_t EnergyConsumptionEffect::CalcHash() const { return core::Hash::Of(Value); }
int32_t ChallengePointsEffect::CalcHash() const { return core::Hash::Of(Value); }
int32_t CurseIncomeIncreaseEffect::CalcHash() const { return core::Hash::Of(Multiplier); }
int32_t ThirstCostIncreaseEffect::CalcHash() const { return core::Hash::Of(Multiplier); }
int32_t HealthEffect::CalcHash() const { return core::Hash::Of(Value); }
int32_t VisibilityEffect::CalcHash() const { return core::Hash::Of(Value); }
int32_t TickableEffectInfo::CalcHash() const { return core::Hash::Of(LastTickTime); }

// The chain follows the field order of the struct. A new part needs its own With here, or a change
// in it would leave the hash as it was.
int32_t Effect::CalcHash() const {
  return core::Hash::Of(Id)
      .With(TypeId)
      .With(Source)
      .With(StartTime)
      .With(FinishTime)
      .With(TickableInfo)
      .With(Health)
      .With(Experience)
      .With(EnergyConsumption)
      .With(Repair)
      .With(ChallengePoints)
      .With(Visibility)
      .With(HungerRecovery)
      .With(ThirstRecovery)
      .With(HealthRecovery)
      .With(CurseIncomeIncrease)
      .With(ThirstCostIncrease)
      .With(ReputationIncrease);
}

}  // namespace game
