/*
 * Turns a held effect into its signed power text: the type id selects which part of the effect is
 * read, whether the value is scaled to percent and which sign stands before it. The sign is fixed
 * text chosen by type, not taken from the value.
 */
#include "game/view_models/modules/effects/effect_extension.h"

#include <memory>

#include "base/format.h"
#include "game/models/gameplay/modules/effects/effect.h"
#include "game/models/gameplay/modules/effects/effect_type_id.h"

namespace game {

namespace {

std::string Plus(double value) { return base::Format("+ {0:G15}", value); }
std::string Minus(double value) { return base::Format("- {0:G15}", value); }

// The type id and the part are separate data, so an effect may carry an id whose part is null;
// that gives an empty text instead of a null dereference.
template <class TPart, class TRead>
std::string PartText(const std::shared_ptr<TPart>& part, TRead read) {
  return part ? read(*part) : std::string();
}

}  // namespace

std::string EffectExtension::GetEffectPowerString(const Effect& effect) {
  switch (effect.TypeId) {
    case EffectTypeId::ExperienceIncrease:
      // A Multiplier of 0.07 times 100 is 7.000000000000001 in binary floating point; 15
      // significant digits print it as "+ 7".
      return PartText(effect.Experience, [](const auto& p) { return Plus(Percent(p.Multiplier)); });
    case EffectTypeId::HealthRegen:
      return PartText(effect.Health, [](const auto& p) { return Plus(Percent(p.Value)); });
    case EffectTypeId::RepairIncrease:
      // Shown unscaled: a Multiplier of 25 gives "+ 25", where a scaled type would need 0.25.
      return PartText(effect.Repair, [](const auto& p) { return Plus(p.Multiplier); });
    case EffectTypeId::ChallengePointsIncrease:
      return PartText(effect.ChallengePoints, [](const auto& p) { return Plus(Percent(p.Value)); });
    case EffectTypeId::VisibilityReduce:
      // A reduction is stored as a positive number: a Value of 0.1 reads "- 10".
      return PartText(effect.Visibility, [](const auto& p) { return Minus(Percent(p.Value)); });
    case EffectTypeId::HungerRecovery:
      return PartText(effect.HungerRecovery, [](const auto& p) { return Plus(p.Multiplier); });
    case EffectTypeId::ThirstRecovery:
      return PartText(effect.ThirstRecovery, [](const auto& p) { return Plus(p.Multiplier); });
    case EffectTypeId::HealthRecovery:
      return PartText(effect.HealthRecovery, [](const auto& p) { return Plus(p.Multiplier); });
    case EffectTypeId::CurseIncomeIncrease:
      return PartText(effect.CurseIncomeIncrease, [](const auto& p) { return Plus(p.Multiplier); });
    case EffectTypeId::ThirstCostIncrease:
      return PartText(effect.ThirstCostIncrease, [](const auto& p) { return Plus(p.Multiplier); });
    default:
      return std::string();
  }
}

}  // namespace game
