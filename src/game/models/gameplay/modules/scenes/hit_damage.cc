/*
 * Rolls one hit from the generator and turns the fighters' numbers into damage. The constructor
 * does the draws and lookups, while Of is plain arithmetic that never touches the generator.
 */
#include "game/models/gameplay/modules/scenes/hit_damage.h"

#include <cmath>

#include "game/models/common/extensions/maximum.h"
#include "game/models/common/stateful_random.h"
#include "game/models/gameplay/modules/equipment/equipment_wrapper.h"

namespace game {

HitDamage::HitDamage(const IEquipmentWrapperReadonly& equipment, StatefulRandom& random,
                     const SceneObject& owner, const SceneObject& target) {
  const IEquipmentWrapperReadonly::HitLookup lookup = equipment.BeginHit();
  Missed = random.NextDouble() > equipment.HitAccuracy(lookup, owner);
  // Leaves Damage at 0 and Critical false, and skips the second draw, so MinDamage does not apply
  // to a miss.
  if (Missed) return;
  Critical = random.NextDouble() <= equipment.HitCriticalChance(lookup, owner, target);
  Damage =
      Of(equipment.HitAttack(lookup, owner, target),
         equipment.HitNumber(lookup, target, &BattleTypeParameters::Armor),
         equipment.HitNumber(lookup, target, &BattleTypeParameters::DamageResistance), Critical,
         equipment.HitNumber(lookup, owner, &BattleTypeParameters::CriticalHitMultiplier),
         equipment.HitNumber(lookup, owner, &BattleTypeParameters::MinDamage));
}

double HitDamage::Of(double attack, double armor, double resistance, bool critical,
                     double criticalMultiplier, double minDamage) {
  const double sum = attack + armor;
  // The multiplier counts only for a critical, so a non-finite one does not zero an ordinary hit.
  const bool finite = std::isfinite(attack) && std::isfinite(armor) && std::isfinite(resistance) &&
                      (!critical || std::isfinite(criticalMultiplier));
  double damage = 0;
  if (finite && sum > 0) {
    damage = attack * attack / sum - resistance;
    if (critical) damage *= criticalMultiplier;
    // Finite inputs can still overflow, as when a huge attack is squared.
    if (!std::isfinite(damage)) damage = 0;
  }
  // Halves to the even neighbour: the default rounding mode, as the server rounds. A d in
  // [-0.5, 0) rounds to -0, which the floor of 0 turns into +0.
  damage = std::nearbyint(damage);
  // Attack 10, armour 30 and resistance 0 give 100 / 40 = 2.5, rounded to 2; a MinDamage of 3
  // would raise that to 3.
  return Maximum(damage, minDamage);
}

}  // namespace game
