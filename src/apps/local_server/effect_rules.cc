/*
 * Keeps the player's list of timed effects: adds or prolongs them, applies their numbers to game
 * values, and brings their ticks and expiries due in time order. The Affected functions take the
 * first record in the list that carries the part they need and do not look at its finish time, so
 * an effect counts until ProcessEffectDue has removed it. NextEffectDue names a record by its
 * index in the list, so its answer has to be carried out before the list changes. Effect types
 * come from the shared static rows through Rows().
 */
#include "apps/local_server/effect_rules.h"

#include <algorithm>
#include <cmath>

#include "apps/local_server/hero_rules.h"
#include "apps/local_server/static_set.h"
#include "base/exceptions.h"
#include "json/record_define.h"

namespace local_server {

namespace {

// A fresh record of `type` with `power` in the part its type carries.
Effect NewEffectOf(const EffectTypeRow& type, double power, std::optional<int64_t> durationMs,
                   int64_t now) {
  Effect effect;
  effect.TypeId = type.Id;
  effect.StartTime = now;
  // Without a duration there is no finish time, and NextEffectDue then yields no expiry for the
  // record.
  if (durationMs) effect.FinishTime = now + *durationMs;
  // LastTickTime starts empty, so the first tick falls one full period after StartTime.
  if (type.TickableInfo) effect.TickableInfo = TickableEffectInfo{};
  const EffectValue value{power};
  switch (type.Id) {
    case effect_types::kExperienceIncrease:
      effect.Experience = value;
      break;
    case effect_types::kHealthRegen: {
      if (!durationMs) {
        throw base::InvalidOperationException("A health regeneration needs a duration.");
      }
      double perTick = power;
      // The power is the total over the whole duration, while the record keeps the share of one
      // tick. A power of 100 over 10000 ms with a period of 2 s gives 10 / 2 = 5 ticks of 20 each.
      // The fifth falls on the finish time and still heals, because NextEffectDue puts a tick
      // before an expiry of the same moment.
      if (type.TickableInfo) {
        const double ticks =
            (static_cast<double>(*durationMs) / 1000.0) / type.TickableInfo->PeriodSeconds;
        perTick = power / ticks;
      }
      effect.Health = EffectValue{perTick};
      break;
    }
    case effect_types::kEnergyConsumptionReduce:
      effect.EnergyConsumption = value;
      break;
    case effect_types::kRepairIncrease:
      effect.Repair = value;
      break;
    case effect_types::kChallengePointsIncrease:
      effect.ChallengePoints = value;
      break;
    case effect_types::kVisibilityReduce:
      effect.Visibility = value;
      break;
    case effect_types::kHungerRecovery:
      effect.HungerRecovery = value;
      break;
    case effect_types::kThirstRecovery:
      effect.ThirstRecovery = value;
      break;
    case effect_types::kHealthRecovery:
      effect.HealthRecovery = value;
      break;
    case effect_types::kReputationIncrease:
      effect.ReputationIncrease = value;
      break;
    case effect_types::kCurseIncomeIncrease:
      effect.CurseIncomeIncrease = CurseIncomeValue{power};
      break;
    case effect_types::kThirstCostIncrease:
      effect.ThirstCostIncrease = ThirstCostValue{power};
      break;
    default:
      break;  // attack increase, the free session chest: no part
  }
  return effect;
}

// The first record in list order that has the part; null when none has.
template <class Part>
const Part* FirstPart(const EffectsSection& effects, std::optional<Part> Effect::*part) {
  // Later records with the same part do not add up with the first. The pointer returned leads into
  // the list and is lost once the list changes.
  for (const Effect& effect : effects.All) {
    if (effect.*part) return &*(effect.*part);
  }
  return nullptr;
}

// `value` times one plus the multiplier of the first record that has the part.
double RaisedByFirst(const EffectsSection& effects, std::optional<EffectValue> Effect::*part,
                     double value) {
  const EffectValue* first = FirstPart(effects, part);
  // The part holds the increase, not the whole factor: 0.25 turns 100 into 125.
  return first ? value * (1 + first->Value) : value;
}

}  // namespace

int64_t TickableEffectTypeRow::PeriodMs() const {
  const double ms = std::round(PeriodSeconds * 1000.0);
  // A period that is not finite becomes 0, which NextEffectDue skips. A period of 0 would bring
  // the same tick due at the same moment again and again.
  return std::isfinite(ms) ? static_cast<int64_t>(ms) : 0;
}

const EffectTypeRow* EffectSectionRows::Type(int32_t id) const {
  auto found = All.find(id);
  return found == All.end() ? nullptr : &found->second;
}

void ApplyEffect(EffectsSection& effects, int32_t typeId, double power,
                 std::optional<int64_t> durationMs, int64_t now) {
  const EffectTypeRow* type = Rows().Effects.Type(typeId);
  if (!type) return;
  auto existing = std::find_if(effects.All.begin(), effects.All.end(),
                               [typeId](const Effect& effect) { return effect.TypeId == typeId; });
  // A ticking type gets a record of its own each time, because the share per tick and the last
  // tick time belong to one run.
  if (existing == effects.All.end() || type->TickableInfo) {
    Effect effect = NewEffectOf(*type, power, durationMs, now);
    effect.Id = effects.NextId++;
    effects.All.push_back(effect);
    return;
  }
  // The time is added to the old finish, not to `now`: a finish at 5000 prolonged by 4000 at time
  // 3000 becomes 9000, not 7000.
  if (durationMs && existing->FinishTime) *existing->FinishTime += *durationMs;
}

double AffectedExperience(const EffectsSection& effects, double experience) {
  return RaisedByFirst(effects, &Effect::Experience, experience);
}

double AffectedHealthRecovery(const EffectsSection& effects, double health) {
  return RaisedByFirst(effects, &Effect::HealthRecovery, health);
}

double AffectedHungerRecovery(const EffectsSection& effects, double hunger) {
  return RaisedByFirst(effects, &Effect::HungerRecovery, hunger);
}

double AffectedThirstRecovery(const EffectsSection& effects, double thirst) {
  return RaisedByFirst(effects, &Effect::ThirstRecovery, thirst);
}

double AffectedRepair(const EffectsSection& effects, double value) {
  return RaisedByFirst(effects, &Effect::Repair, value);
}

double AffectedReputation(const EffectsSection& effects, double points) {
  return RaisedByFirst(effects, &Effect::ReputationIncrease, points);
}

double AffectedEnergyPrice(const EffectsSection& effects, double price) {
  const EffectValue* reduce = FirstPart(effects, &Effect::EnergyConsumption);
  // The part is the share taken off: 0.2 turns a price of 10 into 8.
  return reduce ? price * (1 - reduce->Value) : price;
}

double AffectedCurseIncome(const EffectsSection& effects, double curse) {
  const CurseIncomeValue* increase = FirstPart(effects, &Effect::CurseIncomeIncrease);
  // Here the part is the whole factor, unlike the "one plus" parts: 1.5 turns 10 into 15.
  return increase ? curse * increase->Multiplier : curse;
}

double AffectedThirstCost(const EffectsSection& effects, double cost) {
  const ThirstCostValue* increase = FirstPart(effects, &Effect::ThirstCostIncrease);
  return increase ? cost * increase->Multiplier : cost;
}

std::optional<EffectDue> NextEffectDue(const EffectsSection& effects, int64_t bound) {
  std::optional<EffectDue> due;
  for (size_t index = 0; index < effects.All.size(); ++index) {
    const Effect& effect = effects.All[index];
    if (effect.FinishTime && *effect.FinishTime <= bound &&
        (!due || *effect.FinishTime < due->Time)) {
      due = EffectDue{EffectDueKind::Expiry, *effect.FinishTime, index};
    }
  }
  // A tick later than the earliest expiry is left out, so the expiry is carried out first and
  // changes are handled in time order.
  const int64_t tickBound = due ? due->Time : bound;
  std::optional<EffectDue> tick;
  for (size_t index = 0; index < effects.All.size(); ++index) {
    const Effect& effect = effects.All[index];
    if (!effect.TickableInfo) continue;
    const EffectTypeRow* type = Rows().Effects.Type(effect.TypeId);
    if (!type || !type->TickableInfo || type->TickableInfo->PeriodMs() <= 0) continue;
    // One call yields one tick. With a start at 0, a period of 2000 and a bound of 5000, the
    // answer is 2000, then 4000 once the first is processed, then nothing.
    const int64_t next = effect.TickableInfo->LastTickTime.value_or(effect.StartTime) +
                         type->TickableInfo->PeriodMs();
    if (next <= tickBound && (!tick || next < tick->Time)) {
      tick = EffectDue{EffectDueKind::Tick, next, index};
    }
  }
  return tick ? tick : due;
}

void ProcessEffectDue(EffectsSection& effects, HeroSection& hero, const EffectDue& due) {
  if (due.Index >= effects.All.size()) return;
  if (due.Kind == EffectDueKind::Expiry) {
    // Erasing moves the later records down by one, so an EffectDue found earlier may now point at
    // another record.
    effects.All.erase(effects.All.begin() + static_cast<std::ptrdiff_t>(due.Index));
    return;
  }
  Effect& effect = effects.All[due.Index];
  if (effect.TypeId == effect_types::kHealthRegen && effect.Health) {
    // The raise is looked up at each tick, so a health-recovery effect gained midway lifts the
    // remaining ticks.
    ChangeHealth(hero, AffectedHealthRecovery(effects, effect.Health->Value));
  }
  // The due time is stored rather than the time of processing, which keeps the ticks evenly
  // spaced. Without this step NextEffectDue would return the same tick again.
  if (effect.TickableInfo) effect.TickableInfo->LastTickTime = due.Time;
}

}  // namespace local_server

JSON_RECORD_DEFINE(local_server::EffectsSection);
