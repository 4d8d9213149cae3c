#pragma once

// One active effect of the player: its type, its time and at most one typed part holding a
// number. The parts that adjust a value another rule computes implement IEffect; the health
// part is the health a regeneration tick restores, the visibility part is read as it is.

#include <cstdint>
#include <memory>
#include <optional>

#include "base/date_time.h"
#include "game/models/gameplay/modules/effects/effect_type_id.h"
#include "json/record.h"

namespace game {

// An effect part that adjusts a number in place.
class IEffect {
 public:
  virtual ~IEffect() = default;
  virtual void Affect(double& value) const = 0;
};

// What a selected part answers when no effect has it: leaves the value unchanged.
class EmptyEffect final : public IEffect {
 public:
  void Affect(double& /*value*/) const override {}
};

// `value` after the part's Affect.
inline double Affected(const IEffect& effect, double value) {
  effect.Affect(value);
  return value;
}

// The parts whose Affect is x * (1 + Multiplier): experience, repair, the three food recoveries
// and reputation.
struct ExperienceEffect final : public IEffect {
  double Multiplier = 0;

  void Affect(double& value) const override { value *= 1 + Multiplier; }
  int32_t CalcHash() const;

  JSON_RECORD(ExperienceEffect, JF(Multiplier, "v"));
};

struct RepairEffect final : public IEffect {
  double Multiplier = 0;

  void Affect(double& value) const override { value *= 1 + Multiplier; }
  int32_t CalcHash() const;

  JSON_RECORD(RepairEffect, JF(Multiplier, "v"));
};

struct HungerRecoveryEffect final : public IEffect {
  double Multiplier = 0;

  void Affect(double& value) const override { value *= 1 + Multiplier; }
  int32_t CalcHash() const;

  JSON_RECORD(HungerRecoveryEffect, JF(Multiplier, "v"));
};

struct ThirstRecoveryEffect final : public IEffect {
  double Multiplier = 0;

  void Affect(double& value) const override { value *= 1 + Multiplier; }
  int32_t CalcHash() const;

  JSON_RECORD(ThirstRecoveryEffect, JF(Multiplier, "v"));
};

struct HealthRecoveryEffect final : public IEffect {
  double Multiplier = 0;

  void Affect(double& value) const override { value *= 1 + Multiplier; }
  int32_t CalcHash() const;

  JSON_RECORD(HealthRecoveryEffect, JF(Multiplier, "v"));
};

struct ReputationIncreaseEffect final : public IEffect {
  double Multiplier = 0;

  void Affect(double& value) const override { value *= 1 + Multiplier; }
  int32_t CalcHash() const;

  JSON_RECORD(ReputationIncreaseEffect, JF(Multiplier, "v"));
};

// The part of EnergyConsumptionReduce: x * (1 - Value).
struct EnergyConsumptionEffect final : public IEffect {
  double Value = 0;

  void Affect(double& value) const override { value *= 1 - Value; }
  int32_t CalcHash() const;

  JSON_RECORD(EnergyConsumptionEffect, JF(Value, "v"));
};

// The part of ChallengePointsIncrease: x * (Value + 1).
struct ChallengePointsEffect final : public IEffect {
  double Value = 0;

  void Affect(double& value) const override { value *= Value + 1; }
  int32_t CalcHash() const;

  JSON_RECORD(ChallengePointsEffect, JF(Value, "v"));
};

// The parts of CurseIncomeIncrease and ThirstCostIncrease: x * Multiplier, no 1 added.
struct CurseIncomeIncreaseEffect final : public IEffect {
  double Multiplier = 0;

  void Affect(double& value) const override { value *= Multiplier; }
  int32_t CalcHash() const;

  JSON_RECORD(CurseIncomeIncreaseEffect, JF(Multiplier, "c"));
};

struct ThirstCostIncreaseEffect final : public IEffect {
  double Multiplier = 0;

  void Affect(double& value) const override { value *= Multiplier; }
  int32_t CalcHash() const;

  JSON_RECORD(ThirstCostIncreaseEffect, JF(Multiplier, "x"));
};

// The part of HealthRegen: the health one tick restores.
struct HealthEffect final {
  double Value = 0;

  int32_t CalcHash() const;

  JSON_RECORD(HealthEffect, JF(Value, "v"));
};

// The part of VisibilityReduce: the player's visibility bonus in a location.
struct VisibilityEffect final {
  double Value = 0;

  int32_t CalcHash() const;

  JSON_RECORD(VisibilityEffect, JF(Value, "v"));
};

// The tick state of an effect whose type has a period.
struct TickableEffectInfo final {
  std::optional<base::DateTime> LastTickTime;  // absent until the first tick

  int32_t CalcHash() const;

  JSON_RECORD(TickableEffectInfo, JF(LastTickTime, "c"));
};

struct Effect final {
  int32_t Id = 0;  // unique among the player's effects, given on add
  EffectTypeId TypeId{};
  EffectSource Source = EffectSource::Unknown;
  base::DateTime StartTime;
  std::optional<base::DateTime> FinishTime;          // absent: until removed
  std::shared_ptr<TickableEffectInfo> TickableInfo;  // present exactly for types with a period
  std::shared_ptr<HealthEffect> Health;
  std::shared_ptr<ExperienceEffect> Experience;
  std::shared_ptr<EnergyConsumptionEffect> EnergyConsumption;
  std::shared_ptr<RepairEffect> Repair;
  std::shared_ptr<ChallengePointsEffect> ChallengePoints;
  std::shared_ptr<VisibilityEffect> Visibility;
  std::shared_ptr<HungerRecoveryEffect> HungerRecovery;
  std::shared_ptr<ThirstRecoveryEffect> ThirstRecovery;
  std::shared_ptr<HealthRecoveryEffect> HealthRecovery;
  std::shared_ptr<CurseIncomeIncreaseEffect> CurseIncomeIncrease;
  std::shared_ptr<ThirstCostIncreaseEffect> ThirstCostIncrease;
  std::shared_ptr<ReputationIncreaseEffect> ReputationIncrease;

  bool IsTickable() const noexcept { return TickableInfo != nullptr; }
  // The times, the tick state, then the twelve parts in the order above.
  int32_t CalcHash() const;

  // The keys "o" and "t" are retired for this record.
  JSON_RECORD_DECL(Effect, JF(Id, "i"), JF(TypeId, "p"), JF(Source, "u"), JF(StartTime, "s"),
                   JF(FinishTime, "f"), JF(TickableInfo, "c"), JF(Health, "h"), JF(Experience, "e"),
                   JF(EnergyConsumption, "r"), JF(Repair, "y"), JF(ChallengePoints, "x"),
                   JF(Visibility, "v"), JF(HungerRecovery, "d"), JF(ThirstRecovery, "w"),
                   JF(HealthRecovery, "a"), JF(CurseIncomeIncrease, "n"),
                   JF(ThirstCostIncrease, "z"), JF(ReputationIncrease, "l"));
};

}  // namespace game
