#pragma once

// One active effect of the player: its type, its time and the typed part that adjusts a value.
// The module adds the tickable, health, energy, repair, challenge, visibility, curse, thirst and
// reputation parts; until then a reply's other members are skipped when read.

#include <cstdint>
#include <memory>
#include <optional>

#include "base/date_time.h"
#include "json/record.h"

namespace game {

// An effect part that adjusts a number in place.
class IEffect {
 public:
  virtual ~IEffect() = default;
  virtual void Affect(double& value) const = 0;
};

// The part of an effect type without one: leaves the value unchanged.
class EmptyEffect final : public IEffect {
 public:
  void Affect(double& /*value*/) const override {}
};

// The part of ExperienceIncrease: x * (1 + Multiplier).
struct ExperienceEffect final : public IEffect {
  double Multiplier = 0;

  void Affect(double& value) const override { value *= 1 + Multiplier; }

  JSON_RECORD(ExperienceEffect, JF(Multiplier, "v"));
};

// The parts of HungerRecovery, ThirstRecovery and HealthRecovery: x * (1 + Multiplier), applied to
// the hero's restores.
struct HungerRecoveryEffect final : public IEffect {
  double Multiplier = 0;

  void Affect(double& value) const override { value *= 1 + Multiplier; }

  JSON_RECORD(HungerRecoveryEffect, JF(Multiplier, "v"));
};

struct ThirstRecoveryEffect final : public IEffect {
  double Multiplier = 0;

  void Affect(double& value) const override { value *= 1 + Multiplier; }

  JSON_RECORD(ThirstRecoveryEffect, JF(Multiplier, "v"));
};

struct HealthRecoveryEffect final : public IEffect {
  double Multiplier = 0;

  void Affect(double& value) const override { value *= 1 + Multiplier; }

  JSON_RECORD(HealthRecoveryEffect, JF(Multiplier, "v"));
};

// The part of EnergyConsumptionReduce: x * (1 - Value).
struct EnergyConsumptionEffect final : public IEffect {
  double Value = 0;

  void Affect(double& value) const override { value *= 1 - Value; }

  JSON_RECORD(EnergyConsumptionEffect, JF(Value, "v"));
};

struct Effect final {
  int32_t Id = 0;      // unique among the player's effects
  int32_t TypeId = 0;  // the effect type
  int32_t Source = 0;  // where it came from; read by nothing in the model
  base::DateTime StartTime;
  std::optional<base::DateTime> FinishTime;  // absent: until removed
  std::shared_ptr<ExperienceEffect> Experience;
  std::shared_ptr<HungerRecoveryEffect> HungerRecovery;
  std::shared_ptr<ThirstRecoveryEffect> ThirstRecovery;
  std::shared_ptr<HealthRecoveryEffect> HealthRecovery;
  std::shared_ptr<EnergyConsumptionEffect> EnergyConsumption;

  JSON_RECORD(Effect, JF(Id, "i"), JF(TypeId, "p"), JF(Source, "u"), JF(StartTime, "s"),
              JF(FinishTime, "f"), JF(Experience, "e"), JF(HungerRecovery, "d"),
              JF(ThirstRecovery, "w"), JF(HealthRecovery, "a"), JF(EnergyConsumption, "r"));
};

}  // namespace game
