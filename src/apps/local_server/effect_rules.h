#pragma once

// The player's timed effects ("ef") as the local server keeps them: modifiers with a type, a
// start, an optional finish and at most one numeric part. Expiries and periodic ticks come due in
// the player's advance, so the server and a client bringing the same data forward agree.

#include <cstdint>
#include <optional>
#include <vector>

#include "base/dictionary.h"
#include "json/record.h"

namespace local_server {

namespace effect_types {
constexpr int32_t kExperienceIncrease = 1;
constexpr int32_t kAttackIncrease = 2;
constexpr int32_t kHealthRegen = 3;
constexpr int32_t kEnergyConsumptionReduce = 4;
constexpr int32_t kRepairIncrease = 5;
constexpr int32_t kChallengePointsIncrease = 6;
constexpr int32_t kVisibilityReduce = 7;
constexpr int32_t kHungerRecovery = 8;
constexpr int32_t kThirstRecovery = 9;
constexpr int32_t kHealthRecovery = 10;
constexpr int32_t kReputationIncrease = 11;
constexpr int32_t kFreeSessionChest = 12;
constexpr int32_t kCurseIncomeIncrease = 10001;
constexpr int32_t kThirstCostIncrease = 10002;
}  // namespace effect_types

struct TickableEffectTypeRow {
  double PeriodSeconds = 0;
  // The period in whole milliseconds, halves away from zero.
  int64_t PeriodMs() const;
  JSON_RECORD(TickableEffectTypeRow, JF(PeriodSeconds, "p"));
};

struct EffectTypeRow {
  int32_t Id = 0;
  std::optional<TickableEffectTypeRow> TickableInfo;
  JSON_RECORD(EffectTypeRow, JF(Id, "i"), JF(TickableInfo, "t"));
};

struct EffectSectionRows {
  base::Dictionary<int32_t, EffectTypeRow> All;
  const EffectTypeRow* Type(int32_t id) const;
  JSON_RECORD(EffectSectionRows, JF(All, "t"));
};

// The number an effect carries; most parts keep it under "v".
struct EffectValue {
  double Value = 0;
  JSON_RECORD(EffectValue, JF(Value, "v"));
};
struct CurseIncomeValue {
  double Multiplier = 0;
  JSON_RECORD(CurseIncomeValue, JF(Multiplier, "c"));
};
struct ThirstCostValue {
  double Multiplier = 0;
  JSON_RECORD(ThirstCostValue, JF(Multiplier, "x"));
};

struct TickableEffectInfo {
  std::optional<int64_t> LastTickTime;
  JSON_RECORD(TickableEffectInfo, JF(LastTickTime, "c"));
};

struct Effect {
  int32_t Id = 0;
  int32_t TypeId = 0;
  int32_t Source = 0;
  int64_t StartTime = 0;
  std::optional<int64_t> FinishTime;
  std::optional<TickableEffectInfo> TickableInfo;
  std::optional<EffectValue> Health;
  std::optional<EffectValue> Experience;
  std::optional<EffectValue> EnergyConsumption;
  std::optional<EffectValue> Repair;
  std::optional<EffectValue> ChallengePoints;
  std::optional<EffectValue> Visibility;
  std::optional<EffectValue> HungerRecovery;
  std::optional<EffectValue> ThirstRecovery;
  std::optional<EffectValue> HealthRecovery;
  std::optional<CurseIncomeValue> CurseIncomeIncrease;
  std::optional<ThirstCostValue> ThirstCostIncrease;
  std::optional<EffectValue> ReputationIncrease;
  JSON_RECORD(Effect, JF(Id, "i"), JF(TypeId, "p"), JF(Source, "u"), JF(StartTime, "s"),
              JF(FinishTime, "f"), JF(TickableInfo, "c"), JF(Health, "h"), JF(Experience, "e"),
              JF(EnergyConsumption, "r"), JF(Repair, "y"), JF(ChallengePoints, "x"),
              JF(Visibility, "v"), JF(HungerRecovery, "d"), JF(ThirstRecovery, "w"),
              JF(HealthRecovery, "a"), JF(CurseIncomeIncrease, "n"), JF(ThirstCostIncrease, "z"),
              JF(ReputationIncrease, "l"));
};

struct EffectsSection {
  int32_t NextId = 0;
  std::vector<Effect> All;  // in the order they were added
  JSON_RECORD_DECL(EffectsSection, JF(NextId, "n"), JF(All, "e"));
};

// Applies an effect of `typeId` at `now`: a new record when the player has none of the type or
// the type ticks (each ticking record runs on its own), else the existing record's finish moves
// on by `durationMs` (an open-ended one stays open, its number stays). Nothing for a type the
// static data lacks. A health regeneration spreads `power` over the ticks of its duration and
// needs one.
void ApplyEffect(EffectsSection& effects, int32_t typeId, double power,
                 std::optional<int64_t> durationMs, int64_t now);

// `experience` raised by the player's first experience effect.
double AffectedExperience(const EffectsSection& effects, double experience);
// `health` raised by the player's first health-recovery effect.
double AffectedHealthRecovery(const EffectsSection& effects, double health);
// The same for hunger and thirst restored by food.
double AffectedHungerRecovery(const EffectsSection& effects, double hunger);
double AffectedThirstRecovery(const EffectsSection& effects, double thirst);
// `value` raised by the player's first repair effect: repair power, toolbox wear and price.
double AffectedRepair(const EffectsSection& effects, double value);
// Reputation points raised by the player's first reputation-increase effect.
double AffectedReputation(const EffectsSection& effects, double points);
// The energy price of a fast move lowered by the player's first energy-consumption effect.
double AffectedEnergyPrice(const EffectsSection& effects, double price);
// The curse of a hit taken times the player's first curse-income multiplier.
double AffectedCurseIncome(const EffectsSection& effects, double curse);
// The thirst cost of the player's own attack times its first thirst-cost multiplier.
double AffectedThirstCost(const EffectsSection& effects, double cost);

enum class EffectDueKind { Tick, Expiry };

struct EffectDue {
  EffectDueKind Kind = EffectDueKind::Tick;
  int64_t Time = 0;
  size_t Index = 0;  // into the section's list
};

// The effects' next due change at or before `bound`: the earliest expiry, unless a tick comes at
// or before it (a tick at the moment of an expiry goes first); equal times go to the earlier
// record. Records of a type the static data lacks never tick.
std::optional<EffectDue> NextEffectDue(const EffectsSection& effects, int64_t bound);

struct HeroSection;

// Carries out `due`: a tick of a health regeneration heals the hero by its value (raised by the
// health-recovery effect) and every tick records its time; an expiry removes the record.
void ProcessEffectDue(EffectsSection& effects, HeroSection& hero, const EffectDue& due);

}  // namespace local_server
