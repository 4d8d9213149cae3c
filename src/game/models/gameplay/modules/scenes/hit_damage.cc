#include "game/models/gameplay/modules/scenes/hit_damage.h"

#include <algorithm>
#include <cmath>

#include "game/models/common/stateful_random.h"
#include "game/models/gameplay/modules/equipment/equipment_wrapper.h"

namespace game {

HitDamage::HitDamage(const IEquipmentWrapperReadonly& equipment, StatefulRandom& random,
                     const SceneObject& owner, const SceneObject& target) {
  Missed = random.NextDouble() > equipment.GetCurrentAccuracy(owner);
  if (Missed) return;
  Critical = random.NextDouble() <= equipment.GetCurrentCriticalHitChance(owner, target);
  Damage =
      Of(equipment.GetAttack(owner, target), equipment.Get(target, &BattleTypeParameters::Armor),
         equipment.Get(target, &BattleTypeParameters::DamageResistance), Critical,
         equipment.Get(owner, &BattleTypeParameters::CriticalHitMultiplier),
         equipment.Get(owner, &BattleTypeParameters::MinDamage));
}

double HitDamage::Of(double attack, double armor, double resistance, bool critical,
                     double criticalMultiplier, double minDamage) {
  const double sum = attack + armor;
  const bool finite = std::isfinite(attack) && std::isfinite(armor) && std::isfinite(resistance) &&
                      (!critical || std::isfinite(criticalMultiplier));
  double damage = 0;
  if (finite && sum > 0) {
    damage = attack * attack / sum - resistance;
    if (critical) damage *= criticalMultiplier;
    if (!std::isfinite(damage)) damage = 0;
  }
  // Halves to the even neighbour: the default rounding mode, as the server rounds.
  damage = std::nearbyint(damage);
  return std::max(damage, minDamage);
}

}  // namespace game
