#pragma once

// The static battle numbers of a kind of fighter: one row per mob or building type, per hero
// level and per equipment item type. Speeds are in scene cells per second, periods in seconds,
// chances from 0 to 1.

#include "json/record.h"

namespace game {

struct BattleTypeParameters final {
  double MaxHealth = 0;  // health when full
  double MovementSpeed = 0;
  double MovementSpeedBoost = 0;  // fraction added: speed × (1 + boost)
  double SneakingSpeed = 0;
  double SneakingSpeedBoost = 0;  // fraction added to the sneaking speed
  double Attack = 0;
  double SneakAttack = 0;         // of a hit from sneaking
  double WallsAttack = 0;         // against walls and floors
  double AttackRange = 0;         // cells
  double AttackPeriodSec = 0;     // between attacks
  double AttackHitPeriodSec = 0;  // from an attack's start to its hit
  double AttackEndPeriodSec = 0;  // from the hit to the attack's end
  double MinDamage = 0;           // the least damage a hit does
  double Armor = 0;
  double DamageResistance = 0;  // taken off every hit
  double Accuracy = 0;          // chance to hit
  double CriticalHitChance = 0;
  double CriticalHitMultiplier = 0;  // damage factor of a critical hit
  double CursePerHit = 0;            // curse a hit adds to the hero

  JSON_RECORD_DECL(BattleTypeParameters, JF(MaxHealth, "h"), JF(MovementSpeed, "s"),
                   JF(MovementSpeedBoost, "x"), JF(SneakingSpeed, "j"), JF(SneakingSpeedBoost, "y"),
                   JF(Attack, "a"), JF(SneakAttack, "e"), JF(WallsAttack, "w"),
                   JF(AttackRange, "k"), JF(AttackPeriodSec, "t"), JF(AttackHitPeriodSec, "q"),
                   JF(AttackEndPeriodSec, "v"), JF(MinDamage, "md"), JF(Armor, "r"),
                   JF(DamageResistance, "d"), JF(Accuracy, "c"), JF(CriticalHitChance, "i"),
                   JF(CriticalHitMultiplier, "m"), JF(CursePerHit, "u"));
};

}  // namespace game
