/*
 * Checks the table that compares two levels of an item: how a row rounds its numbers and decides
 * equality, which rows are added, and how blueprint progress appears as text and as flags. The
 * comparison takes the selected and the previous item type and gains rows through chained With
 * calls; each row is an ItemParameterData, which a cell view model turns into texts. The blueprint
 * test signs in a world for each case, since learnt blueprints belong to the player.
 */
#include "game/view_models/modules/crafting/crafting_items_comparison.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "bench_cell_fixture.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/modules/scenes/battle_type_parameters.h"
#include "game/view_models/modules/crafting/recipe_blueprints_view_model.h"

namespace game {
namespace {

class CraftingItemsComparisonTest : public test::BenchCellFixture {
 protected:
  // An equipment type with these battle numbers.
  static std::shared_ptr<InventoryItemType> Weapon(double attack, double armor, double walls,
                                                   double period) {
    auto type = std::make_shared<InventoryItemType>();
    type->EquipmentInfo = std::make_shared<EquipmentTypeInfo>();
    auto battle = std::make_shared<BattleTypeParameters>();
    battle->Attack = attack;
    battle->Armor = armor;
    battle->WallsAttack = walls;
    battle->AttackPeriodSec = period;
    type->EquipmentInfo->BattleParameters = battle;
    return type;
  }
};

TEST_F(CraftingItemsComparisonTest, RowsAreRoundedToTheirDigitsHalvesToEven) {
  struct Case {
    const char* name;
    ParameterType type;
    double value;
    std::optional<double> prev;
    int32_t digits;
    double shown;
    bool equal;
  };
  // 2.25 is exact in binary, so it is a true half and goes to the even 2.2, not to 2.3. At two
  // digits 10.004 becomes 10.0, the same as the previous value, so the row counts as equal
  // although the raw numbers differ; 10.05 keeps its difference.
  const Case cases[] = {
      {"attack speed to one digit", ParameterType::AttackSpeed, 2.25, std::nullopt, 1, 2.2, false},
      {"an attack a little above the previous", ParameterType::Attack, 10.004, 10.0, 2, 10.0, true},
      {"an attack half a tenth above", ParameterType::Attack, 10.05, 10.0, 2, 10.05, false},
  };
  auto cell = std::make_shared<ItemParameterViewModel>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ItemParameterData data(c.type, c.value, c.prev, c.digits);
    // The value is already rounded in the data object, before a cell sees it.
    EXPECT_DOUBLE_EQ(data.Value, c.shown);
    cell->Set(data);
    EXPECT_EQ(cell->HasComparison.Value(), c.prev.has_value());
    EXPECT_EQ(cell->IsEqual.Value(), c.equal);
    EXPECT_EQ(cell->Level.Value(), std::nullopt);
  }
  // Goes back to a row without a previous value after rows that had one: the reused cell must
  // clear PrevValue, not keep the last text.
  cell->Set(ItemParameterData(ParameterType::AttackSpeed, 2.25, std::nullopt, 1));
  EXPECT_EQ(cell->Value.Value(), "2.2");
  EXPECT_EQ(cell->PrevValue.Value(), "");
}

TEST_F(CraftingItemsComparisonTest, ALevelRowShowsBothLevelsAndNoTexts) {
  localization->texts["l10n:base-crafting/item-info/level#title"] = "Level";
  auto cell = std::make_shared<ItemParameterViewModel>();
  cell->Set(ItemParameterData(ParameterType::Level, 2, 1, 0));
  EXPECT_EQ(cell->Level.Value(), 2);
  EXPECT_EQ(cell->PrevLevel.Value(), 1);
  EXPECT_EQ(cell->Value.Value(), "");
  EXPECT_EQ(cell->PrevValue.Value(), "");
  EXPECT_EQ(cell->Label.Value(), "Level");
  EXPECT_TRUE(cell->HasComparison.Value());
  EXPECT_FALSE(cell->IsEqual.Value());
}

TEST_F(CraftingItemsComparisonTest, OnlyRowsWithAValueAreAddedAndWallsAttacksWhenSeparate) {
  const auto selected = Weapon(5, 0, 3, 1.5);
  const auto previous = Weapon(4, 0, 2, 2);
  const auto types = [](const CraftingItemsComparison& comparison) {
    std::vector<ParameterType> rows;
    for (const auto& row : comparison) rows.push_back(row.Type);
    return rows;
  };
  CraftingItemsComparison together(selected, previous);
  // Rows follow the order of the calls, and a call may add none: armour is 0 here, so WithDefence
  // leaves nothing between the attack and the attack speed.
  together.WithLevel().WithAttack().WithWallsAttack(false).WithDefence().WithAttackSpeed();
  EXPECT_EQ(types(together),
            (std::vector<ParameterType>{ParameterType::Level, ParameterType::Attack,
                                        ParameterType::AttackSpeed}))
      << "no armour, no walls attack while attacks are not separate";
  // Index 1 is the attack row, after the level; 4 is the attack of the previous type.
  EXPECT_EQ(together.Items()[1].PrevValue, 4);

  CraftingItemsComparison separate(selected, nullptr);
  // WithDurability adds no row, as Weapon sets no durability.
  separate.WithAttack().WithWallsAttack(true).WithDurability();
  EXPECT_EQ(types(separate),
            (std::vector<ParameterType>{ParameterType::Attack, ParameterType::WallsAttack}));
  EXPECT_EQ(separate.Items()[0].PrevValue, std::nullopt) << "no previous level to compare with";
}

TEST_F(CraftingItemsComparisonTest,
       TheBlueprintProgressFlagsTheLearntBlueprintsOfThePreviousLevel) {
  localization->texts[std::string(RecipeBlueprintsViewModel::ProgressFormatLocalizeKey)] =
      "{0} of {1}";
  struct Case {
    std::vector<int32_t> learnt;
    // One bit for each blueprint needed: blueprint 1 adds 1 and blueprint 2 adds 2, so learning
    // only the second gives 2 and learning both gives 3.
    int32_t flag;
    const char* progress;
  };
  // Recipe 902 upgrades from 901, which needs blueprints 1 and 2.
  for (const Case& c : {Case{{}, 0, "0 of 2"}, Case{{2}, 2, "1 of 2"}, Case{{1, 2}, 3, "2 of 2"}}) {
    SCOPED_TRACE(c.progress);
    SignInWorld([&c](UserGameData& game) { game.CraftingData->Blueprints = c.learnt; });
    auto progress = std::make_shared<RecipeBlueprintsViewModel>();
    // Taken after the sign-in and released at the end of the pass, so this guard is gone when the
    // next case signs in.
    auto guard = Read();
    progress->Set(guard, 902);
    EXPECT_EQ(progress->RecipeId.Value(), 902);
    EXPECT_EQ(progress->BlueprintsFlag.Value(), c.flag);
    EXPECT_EQ(progress->Progress.Value(), c.progress);
  }
  SignInWorld();
  auto first = std::make_shared<RecipeBlueprintsViewModel>();
  auto guard = Read();
  first->Set(guard, 901);
  EXPECT_EQ(first->Progress.Value(), "0 of 0") << "the chain's first level has no previous";
}

}  // namespace
}  // namespace game
