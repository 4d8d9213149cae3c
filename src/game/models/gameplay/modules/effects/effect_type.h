#pragma once

// The static row of an effect type (section "ef" of the static data): whether and how often it
// ticks, its screen name, and how a new record of the type is built.

#include <memory>
#include <optional>
#include <string>

#include "base/date_time.h"
#include "game/models/gameplay/modules/effects/effect.h"
#include "game/models/gameplay/modules/effects/effect_type_id.h"
#include "json/record.h"

namespace game {

struct TickableEffectTypeInfo final {
  double PeriodSeconds = 0;

  // The seconds as a span of whole milliseconds, halves away from zero.
  // ArgumentOutOfRangeException for a value no span holds (or NaN).
  base::TimeSpan Period() const;

  JSON_RECORD(TickableEffectTypeInfo, JF(PeriodSeconds, "p"));
};

struct EffectDescriptionTypeInfo final {
  std::string Name;  // a localized text for the screens

  JSON_RECORD(EffectDescriptionTypeInfo, JF(Name, "n"));
};

struct EffectType final {
  EffectTypeId Id{};
  std::shared_ptr<TickableEffectTypeInfo> TickableInfo;  // absent: the type never ticks
  std::shared_ptr<EffectDescriptionTypeInfo> DescriptionInfo;

  bool IsTickable() const noexcept { return TickableInfo != nullptr; }
  // The period its records tick by: none when the type is not tickable, or its period is not at
  // least a millisecond or beyond any span (such a type never ticks; its records still expire).
  std::optional<base::TimeSpan> TickPeriod() const;

  // A new record of the type, started at `now`: finishing `duration` later when one is given,
  // with an empty tick state when the type is tickable and with the type's part holding `power`
  // (AttackIncrease and FreeSessionChest have none). ArgumentException for HealthRegen without a
  // duration.
  std::shared_ptr<Effect> New(base::DateTime now, std::optional<base::TimeSpan> duration,
                              double power) const;

  // The records of the types that have a part; each stores `power` in its part's number.
  std::shared_ptr<Effect> NewExperienceIncrease(base::DateTime now,
                                                std::optional<base::TimeSpan> duration,
                                                double power) const;
  // The whole `power` spread over the ticks of the duration: power / (duration in seconds /
  // PeriodSeconds) a tick. A zero-length duration or a type that never ticks stores 0; a row
  // without a period stores `power`.
  std::shared_ptr<Effect> NewHealthRegen(base::DateTime now, std::optional<base::TimeSpan> duration,
                                         double power) const;
  std::shared_ptr<Effect> NewEnergyConsumption(base::DateTime now,
                                               std::optional<base::TimeSpan> duration,
                                               double power) const;
  std::shared_ptr<Effect> NewRepair(base::DateTime now, std::optional<base::TimeSpan> duration,
                                    double power) const;
  std::shared_ptr<Effect> NewChallengePoints(base::DateTime now,
                                             std::optional<base::TimeSpan> duration,
                                             double power) const;
  std::shared_ptr<Effect> NewVisibility(base::DateTime now, std::optional<base::TimeSpan> duration,
                                        double power) const;
  std::shared_ptr<Effect> NewHungerRecovery(base::DateTime now,
                                            std::optional<base::TimeSpan> duration,
                                            double power) const;
  std::shared_ptr<Effect> NewThirstRecovery(base::DateTime now,
                                            std::optional<base::TimeSpan> duration,
                                            double power) const;
  std::shared_ptr<Effect> NewHealthRecovery(base::DateTime now,
                                            std::optional<base::TimeSpan> duration,
                                            double power) const;
  std::shared_ptr<Effect> NewReputationIncrease(base::DateTime now,
                                                std::optional<base::TimeSpan> duration,
                                                double power) const;
  std::shared_ptr<Effect> NewCurseIncomeIncrease(base::DateTime now,
                                                 std::optional<base::TimeSpan> duration,
                                                 double power) const;
  std::shared_ptr<Effect> NewThirstCostIncrease(base::DateTime now,
                                                std::optional<base::TimeSpan> duration,
                                                double power) const;

  JSON_RECORD(EffectType, JF(Id, "i"), JF(TickableInfo, "t"), JF(DescriptionInfo, "d"));

 private:
  // The record without a part.
  std::shared_ptr<Effect> NewRecord(base::DateTime now,
                                    std::optional<base::TimeSpan> duration) const;
};

}  // namespace game
