// The fold of a battle number over the worn items, falling back to the hero level's number.
#include "game/models/gameplay/modules/equipment/equipment_parameter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace game {
namespace {

BattleTypeParameters EquipmentAttack(double attack) {
  BattleTypeParameters numbers;
  numbers.Attack = attack;
  return numbers;
}

double SumOfAttacks(const BattleTypeParameters* level,
                    const std::vector<const BattleTypeParameters*>& worn) {
  return GetEquipmentParameter(
      level, worn,
      [](double sum, const BattleTypeParameters& numbers) { return sum + numbers.Attack; },
      [](double a, double b) { return std::fabs(a - b) < 0.001; }, 0.0);
}

TEST(EquipmentParameterTest, TheLevelCountsOnlyWhenTheItemsGiveNothing) {
  const BattleTypeParameters level = EquipmentAttack(7);
  const BattleTypeParameters ten = EquipmentAttack(10);
  const BattleTypeParameters five = EquipmentAttack(5);
  const BattleTypeParameters tiny = EquipmentAttack(0.0005);
  struct Row {
    std::vector<const BattleTypeParameters*> worn;
    double expected;
  };
  const Row rows[] = {
      {{}, 7},              // nothing worn
      {{nullptr}, 7},       // an item without numbers
      {{&tiny}, 7},         // below the tolerance
      {{&ten}, 10},         // replaces the level's number entirely
      {{&ten, &five}, 15},  // the items add up; the level is not added
  };
  for (const Row& row : rows) EXPECT_EQ(SumOfAttacks(&level, row.worn), row.expected);
  EXPECT_EQ(SumOfAttacks(nullptr, {}), 0) << "no level numbers: the seed";
}

TEST(EquipmentParameterTest, AnyFoldAndSeedCanBeUsed) {
  const BattleTypeParameters level = EquipmentAttack(3);
  const BattleTypeParameters four = EquipmentAttack(4);
  const BattleTypeParameters nine = EquipmentAttack(9);
  const auto largest = [](int best, const BattleTypeParameters& numbers) {
    return std::max(best, static_cast<int>(numbers.Attack));
  };
  const auto same = [](int a, int b) { return a == b; };
  const std::vector<const BattleTypeParameters*> worn{&four, &nine};
  EXPECT_EQ(GetEquipmentParameter(&level, worn, largest, same, 1), 9);
  EXPECT_EQ(
      GetEquipmentParameter(&level, std::vector<const BattleTypeParameters*>{}, largest, same, 1),
      3);
}

}  // namespace
}  // namespace game
