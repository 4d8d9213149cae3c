/*
 * Builds the records of an effect type from its static row and works out how often they tick. New
 * picks the builder that matches the row's Id; each builder starts from NewRecord, which sets the
 * type, times and tick state, then attaches one part holding the power. Period and TickPeriod
 * share one conversion from seconds but answer differently when the value is unusable: the first
 * throws, the second returns nothing. The records come out without an Id, which
 * EffectsWrapper::Add assigns.
 */
#include "game/models/gameplay/modules/effects/effect_type.h"

#include <cmath>

#include "base/exceptions.h"

namespace game {
namespace {

// Beyond about 292 000 years the milliseconds no longer fit a span's ticks.
constexpr double kMaxEffectPeriodMilliseconds = 9.2e15;

// The seconds as whole milliseconds, halves away from zero; NaN when no span holds them.
double EffectPeriodMilliseconds(double seconds) {
  // 2.5 seconds become 2500; 0.0006 seconds are 0.6 milliseconds and round up to 1, while 0.0004
  // round down to 0.
  const double milliseconds = std::round(seconds * 1000);
  // The finite check is needed for NaN, which compares false with the limit and would slip past
  // it; the absolute value covers negative seconds.
  if (!std::isfinite(milliseconds) || std::abs(milliseconds) > kMaxEffectPeriodMilliseconds) {
    return std::nan("");
  }
  return milliseconds;
}

}  // namespace

// Rejects only what no span can hold: a zero or negative period is returned as it is, so a caller
// that steps by the period should take TickPeriod instead.
base::TimeSpan TickableEffectTypeInfo::Period() const {
  const double milliseconds = EffectPeriodMilliseconds(PeriodSeconds);
  if (std::isnan(milliseconds)) throw base::ArgumentOutOfRangeException("PeriodSeconds");
  // The cast is exact and in range, since the value is already whole and its size is at most
  // 9.2e15.
  return base::TimeSpan::FromMilliseconds(static_cast<int64_t>(milliseconds));
}

std::optional<base::TimeSpan> EffectType::TickPeriod() const {
  if (!TickableInfo) return std::nullopt;
  // NaN marks an unusable period and fails every comparison, so the negated test below turns it
  // away together with 0 and negative values; `milliseconds < 1` would let it through to the cast.
  const double milliseconds = EffectPeriodMilliseconds(TickableInfo->PeriodSeconds);
  // A period of nothing (or below) would tick for ever at one moment.
  if (!(milliseconds >= 1)) return std::nullopt;
  return base::TimeSpan::FromMilliseconds(static_cast<int64_t>(milliseconds));
}

// Leaves Id at 0 and Source at Unknown. Without a duration FinishTime stays absent, so the record
// lasts until it is removed.
std::shared_ptr<Effect> EffectType::NewRecord(base::DateTime now,
                                              std::optional<base::TimeSpan> duration) const {
  auto effect = std::make_shared<Effect>();
  effect->TypeId = Id;
  effect->StartTime = now;
  if (duration) effect->FinishTime = now + *duration;
  // Follows the presence of the row's tick info, not TickPeriod: a type with an unusable period
  // still gets a tick state, though it never ticks.
  if (IsTickable()) effect->TickableInfo = std::make_shared<TickableEffectInfo>();
  return effect;
}

// The switch names every enumerator and has no default, so a compiler can warn when a new type is
// added without a case. The builders don't check Id themselves; calling one directly on another
// type's row gives a record whose part doesn't match its TypeId.
std::shared_ptr<Effect> EffectType::New(base::DateTime now, std::optional<base::TimeSpan> duration,
                                        double power) const {
  switch (Id) {
    case EffectTypeId::ExperienceIncrease:
      return NewExperienceIncrease(now, duration, power);
    case EffectTypeId::HealthRegen:
      return NewHealthRegen(now, duration, power);
    case EffectTypeId::EnergyConsumptionReduce:
      return NewEnergyConsumption(now, duration, power);
    case EffectTypeId::RepairIncrease:
      return NewRepair(now, duration, power);
    case EffectTypeId::ChallengePointsIncrease:
      return NewChallengePoints(now, duration, power);
    case EffectTypeId::VisibilityReduce:
      return NewVisibility(now, duration, power);
    case EffectTypeId::HungerRecovery:
      return NewHungerRecovery(now, duration, power);
    case EffectTypeId::ThirstRecovery:
      return NewThirstRecovery(now, duration, power);
    case EffectTypeId::HealthRecovery:
      return NewHealthRecovery(now, duration, power);
    case EffectTypeId::ReputationIncrease:
      return NewReputationIncrease(now, duration, power);
    case EffectTypeId::CurseIncomeIncrease:
      return NewCurseIncomeIncrease(now, duration, power);
    case EffectTypeId::ThirstCostIncrease:
      return NewThirstCostIncrease(now, duration, power);
    case EffectTypeId::AttackIncrease:
    case EffectTypeId::FreeSessionChest:
      break;
  }
  // Reached by the two types without a part and by an id outside the enumeration; `power` is
  // dropped here.
  return NewRecord(now, duration);
}

// The power is a fraction added to 1: 0.25 turns 200 experience into 250, and 0 changes nothing.
std::shared_ptr<Effect> EffectType::NewExperienceIncrease(base::DateTime now,
                                                          std::optional<base::TimeSpan> duration,
                                                          double power) const {
  auto effect = NewRecord(now, duration);
  effect->Experience = std::make_shared<ExperienceEffect>();
  effect->Experience->Multiplier = power;
  return effect;
}

// A total of 60 over 60 seconds with a period of 5 seconds makes 12 ticks, so 5 health is stored
// for each.
std::shared_ptr<Effect> EffectType::NewHealthRegen(base::DateTime now,
                                                   std::optional<base::TimeSpan> duration,
                                                   double power) const {
  if (!duration) {
    throw base::ArgumentException("A health regeneration needs a duration.", "duration");
  }
  auto effect = NewRecord(now, duration);
  effect->Health = std::make_shared<HealthEffect>();
  if (!IsTickable()) {
    effect->Health->Value = power;
  } else {
    // Uses the row's seconds unrounded and may give a fraction: 7 seconds by 2 are 3.5 ticks. A
    // zero period yields infinity or NaN here, which the conditions below turn into 0.
    const double ticks = duration->TotalSeconds() / TickableInfo->PeriodSeconds;
    // No ticks to spread over (no length, or a type that never ticks): nothing a tick.
    effect->Health->Value = TickPeriod() && ticks > 0 && std::isfinite(ticks) ? power / ticks : 0;
  }
  return effect;
}

// The power is the share taken off: 0.2 turns a consumption of 50 into 40.
std::shared_ptr<Effect> EffectType::NewEnergyConsumption(base::DateTime now,
                                                         std::optional<base::TimeSpan> duration,
                                                         double power) const {
  auto effect = NewRecord(now, duration);
  effect->EnergyConsumption = std::make_shared<EnergyConsumptionEffect>();
  effect->EnergyConsumption->Value = power;
  return effect;
}

std::shared_ptr<Effect> EffectType::NewRepair(base::DateTime now,
                                              std::optional<base::TimeSpan> duration,
                                              double power) const {
  auto effect = NewRecord(now, duration);
  effect->Repair = std::make_shared<RepairEffect>();
  effect->Repair->Multiplier = power;
  return effect;
}

// A power of 0.5 turns 10 points into 15.
std::shared_ptr<Effect> EffectType::NewChallengePoints(base::DateTime now,
                                                       std::optional<base::TimeSpan> duration,
                                                       double power) const {
  auto effect = NewRecord(now, duration);
  effect->ChallengePoints = std::make_shared<ChallengePointsEffect>();
  effect->ChallengePoints->Value = power;
  return effect;
}

// This part has no Affect, so the power is kept as the final number and not as a factor.
std::shared_ptr<Effect> EffectType::NewVisibility(base::DateTime now,
                                                  std::optional<base::TimeSpan> duration,
                                                  double power) const {
  auto effect = NewRecord(now, duration);
  effect->Visibility = std::make_shared<VisibilityEffect>();
  effect->Visibility->Value = power;
  return effect;
}

std::shared_ptr<Effect> EffectType::NewHungerRecovery(base::DateTime now,
                                                      std::optional<base::TimeSpan> duration,
                                                      double power) const {
  auto effect = NewRecord(now, duration);
  effect->HungerRecovery = std::make_shared<HungerRecoveryEffect>();
  effect->HungerRecovery->Multiplier = power;
  return effect;
}

std::shared_ptr<Effect> EffectType::NewThirstRecovery(base::DateTime now,
                                                      std::optional<base::TimeSpan> duration,
                                                      double power) const {
  auto effect = NewRecord(now, duration);
  effect->ThirstRecovery = std::make_shared<ThirstRecoveryEffect>();
  effect->ThirstRecovery->Multiplier = power;
  return effect;
}

std::shared_ptr<Effect> EffectType::NewHealthRecovery(base::DateTime now,
                                                      std::optional<base::TimeSpan> duration,
                                                      double power) const {
  auto effect = NewRecord(now, duration);
  effect->HealthRecovery = std::make_shared<HealthRecoveryEffect>();
  effect->HealthRecovery->Multiplier = power;
  return effect;
}

std::shared_ptr<Effect> EffectType::NewReputationIncrease(base::DateTime now,
                                                          std::optional<base::TimeSpan> duration,
                                                          double power) const {
  auto effect = NewRecord(now, duration);
  effect->ReputationIncrease = std::make_shared<ReputationIncreaseEffect>();
  effect->ReputationIncrease->Multiplier = power;
  return effect;
}

// The power is the whole factor here, unlike in the experience or repair parts: 1.5 turns 100 into
// 150, 1 changes nothing and 0 wipes the value out.
std::shared_ptr<Effect> EffectType::NewCurseIncomeIncrease(base::DateTime now,
                                                           std::optional<base::TimeSpan> duration,
                                                           double power) const {
  auto effect = NewRecord(now, duration);
  effect->CurseIncomeIncrease = std::make_shared<CurseIncomeIncreaseEffect>();
  effect->CurseIncomeIncrease->Multiplier = power;
  return effect;
}

// Also a whole factor: a power of 2 doubles the cost.
std::shared_ptr<Effect> EffectType::NewThirstCostIncrease(base::DateTime now,
                                                          std::optional<base::TimeSpan> duration,
                                                          double power) const {
  auto effect = NewRecord(now, duration);
  effect->ThirstCostIncrease = std::make_shared<ThirstCostIncreaseEffect>();
  effect->ThirstCostIncrease->Multiplier = power;
  return effect;
}

}  // namespace game
