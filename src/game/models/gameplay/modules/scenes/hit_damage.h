#pragma once

// The roll of one hit: whether it misses, whether it is critical and the damage it does. The
// server rolls the same numbers from the same generator, so the order of the draws and every
// constant are shared with it.

#include "game/models/gameplay/modules/scenes/battle_type_parameters.h"

namespace game {

class IEquipmentWrapperReadonly;
class StatefulRandom;
struct SceneObject;

struct HitDamage final {
  double Damage = 0;
  bool Missed = false;
  bool Critical = false;

  // Rolls with the owner's and the target's numbers as the equipment gives them: a first draw
  // misses above the owner's accuracy; only a hit draws again for a critical; a hit's damage is
  // A * A / (A + armour) - resistance, times the critical multiplier, rounded half to even and at
  // least the owner's MinDamage. A damage that is not finite (armour of -A or less, a number
  // that is not finite) counts as 0 before the multiplier, so the draws stay in step.
  HitDamage(const IEquipmentWrapperReadonly& equipment, StatefulRandom& random,
            const SceneObject& owner, const SceneObject& target);

  // The damage of a hit from the numbers the roll reads.
  static double Of(double attack, double armor, double resistance, bool critical,
                   double criticalMultiplier, double minDamage);
};

}  // namespace game
