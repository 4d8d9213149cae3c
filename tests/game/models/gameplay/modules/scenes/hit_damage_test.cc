// The roll of a hit over given battle numbers: the miss and critical draws, the damage formula
// with its rounding and floor, and the numbers that cannot give a finite damage.
#include "game/models/gameplay/modules/scenes/hit_damage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "game/models/common/stateful_random.h"
#include "game/models/gameplay/modules/equipment/equipment_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_state.h"

namespace game {
namespace {

// Fixed numbers for one owner and one target.
class FixedHitNumbers final : public IEquipmentWrapperReadonly {
 public:
  double GetCurrentAccuracy(const SceneObject& /*owner*/) const override { return accuracy; }
  double GetCurrentCriticalHitChance(const SceneObject& /*owner*/,
                                     const SceneObject& /*target*/) const override {
    return criticalChance;
  }
  double GetAttack(const SceneObject& /*owner*/, const SceneObject& /*target*/) const override {
    return attack;
  }
  double Get(const SceneObject& sceneObject, Selector selector) const override {
    return (sceneObject.Id == ownerObject.Id ? owner : target).*selector;
  }
  double GetPlayer(Selector selector) const override { return owner.*selector; }
  double GetPlayer(Selector parameter, Selector boost) const override {
    return owner.*parameter * (1 + owner.*boost);
  }

  double accuracy = 1;
  double criticalChance = 0;
  double attack = 10;
  BattleTypeParameters owner;
  BattleTypeParameters target;
  SceneObject ownerObject = [] {
    SceneObject sceneObject;
    sceneObject.Id = 1;
    return sceneObject;
  }();
  SceneObject targetObject = [] {
    SceneObject sceneObject;
    sceneObject.Id = 2;
    return sceneObject;
  }();
};

TEST(HitDamageFormulaTest, RoundsHalvesToEvenAndKeepsTheFloor) {
  struct Row {
    double attack, armor, resistance;
    bool critical;
    double multiplier, minDamage, expected;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Row rows[] = {
      {10, 10, 2, false, 1.5, 0, 3},   // 10 * 10 / 20 - 2
      {10, 10, 2, true, 1.5, 0, 4},    // 4.5 to the even 4
      {10, 10, 2, true, 1.5, 5, 5},    // never below MinDamage
      {7, 0, 0.5, false, 1, 0, 6},     // 6.5 to the even 6
      {7, 0, 0.5, true, 1, 0, 6},      // a critical of factor 1
      {5, 0, 2.5, false, 1, -10, 2},   // 2.5 to 2
      {5, 0, 1.5, false, 1, -10, 4},   // 3.5 to 4
      {5, 0, 7.5, false, 1, -10, -2},  // -2.5 to -2
      {10, -10, 0, true, 1.5, 1, 1},   // armour of -A: no division, MinDamage
      {10, -20, 0, false, 1, 0, 0},    // armour below -A
      {nan, 0, 0, false, 1, 2, 2},     // numbers that are not finite
      {10, inf, 0, false, 1, 2, 2},   {10, 0, 0, true, inf, 2, 2},
  };
  for (const Row& row : rows) {
    const double damage = HitDamage::Of(row.attack, row.armor, row.resistance, row.critical,
                                        row.multiplier, row.minDamage);
    EXPECT_TRUE(std::isfinite(damage));
    EXPECT_EQ(damage, row.expected) << row.attack << " " << row.armor << " " << row.resistance;
  }
}

class HitDamageRollTest : public ::testing::Test {
 protected:
  // The next draws of a generator in the state of `random`, without moving it.
  static double Draw(const StatefulRandom& random, int index) {
    auto copy = random.Clone();
    double value = 0;
    for (int i = 0; i <= index; ++i) value = copy->NextDouble();
    return value;
  }
  // How many numbers `after` is ahead of `before` (up to 3).
  static int DrawsBetween(const StatefulRandom& before, const StatefulRandom& after) {
    for (int n = 0; n <= 3; ++n) {
      if (Draw(before, n) == Draw(after, 0)) return n;
    }
    return -1;
  }

  HitDamage Roll(StatefulRandom& random) {
    return HitDamage(numbers, random, numbers.ownerObject, numbers.targetObject);
  }

  FixedHitNumbers numbers;
};

TEST_F(HitDamageRollTest, AFirstDrawAboveTheAccuracyMissesWithOneDraw) {
  StatefulRandom random(1234);
  const double first = Draw(random, 0);

  numbers.accuracy = first;  // equal hits
  numbers.owner.MinDamage = 1;
  auto hitting = random.Clone();
  const HitDamage hit = Roll(*hitting);
  EXPECT_FALSE(hit.Missed);
  EXPECT_EQ(DrawsBetween(random, *hitting), 2);

  numbers.accuracy = std::nextafter(first, 0.0);  // just below misses
  auto missing = random.Clone();
  const HitDamage miss = Roll(*missing);
  EXPECT_TRUE(miss.Missed);
  EXPECT_FALSE(miss.Critical);
  EXPECT_EQ(miss.Damage, 0) << "a miss does no damage, whatever the floor";
  EXPECT_EQ(DrawsBetween(random, *missing), 1);
}

TEST_F(HitDamageRollTest, TheSecondDrawDecidesACriticalAndItsMultiplier) {
  StatefulRandom random(99);
  const double second = Draw(random, 1);
  numbers.attack = 10;
  numbers.target.Armor = 10;
  numbers.target.DamageResistance = 2;
  numbers.owner.CriticalHitMultiplier = 1.5;

  numbers.criticalChance = second;  // equal is critical
  auto critical = random.Clone();
  const HitDamage rolled = Roll(*critical);
  EXPECT_TRUE(rolled.Critical);
  EXPECT_EQ(rolled.Damage, 4);

  numbers.criticalChance = std::nextafter(second, 0.0);
  auto plain = random.Clone();
  const HitDamage normal = Roll(*plain);
  EXPECT_FALSE(normal.Critical);
  EXPECT_EQ(normal.Damage, 3);
}

// d = 1 x 1 / (1 + 1) - 1 = -0.5 rounds to -0; the floor of 0 makes it +0, as the server's
// maximum does, so the hit's state hashes as one of no damage.
TEST_F(HitDamageRollTest, AHitRoundedToZeroDoesNoDamageOfPositiveSign) {
  numbers.attack = 1;
  numbers.target.Armor = 1;
  numbers.target.DamageResistance = 1;
  numbers.owner.MinDamage = 0;
  StatefulRandom random(7);
  const HitDamage hit = Roll(random);
  ASSERT_FALSE(hit.Missed);
  EXPECT_EQ(hit.Damage, 0);
  EXPECT_FALSE(std::signbit(hit.Damage));
  const auto rolled = SceneObjectState::CreateAttackHit(2, 1, hit.Damage, false, hit.Critical);
  const auto none = SceneObjectState::CreateAttackHit(2, 1, 0.0, false, hit.Critical);
  EXPECT_EQ(rolled->CalcHash(), none->CalcHash());
}

}  // namespace
}  // namespace game
