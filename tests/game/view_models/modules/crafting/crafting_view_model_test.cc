/*
 * Covers the hand crafting tab: rows of recipe cells by hero level, the selected recipe, and the
 * aggregator that gives a chain one tab for each level. The tests sign in a world with chosen
 * blueprints and opened recipes, then set and enable the tab and run two frames before reading its
 * rows and selection. The aggregator is called directly and read without frames. Changed recipes
 * go into a copy of the static data, installed before the sign-in.
 */
#include "game/view_models/modules/crafting/crafting_view_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "bench_cell_fixture.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/static_data.h"

namespace game {
namespace {

// The served hand recipes, all of hero level 1: the stone axe chain 901 into 902 (blueprints 1
// and 2) and the campfire item's 123.
constexpr auto kTabFirst = static_cast<ItemRecipeId>(901);
constexpr auto kTabSecond = static_cast<ItemRecipeId>(902);

class CraftingViewModelTest : public test::BenchCellFixture {
 protected:
  // Gives the ids in the order of the row's ordinary cells; special recipes are in SpecialItems
  // and are left out.
  static std::vector<int32_t> Cells(const CraftingLevelItemViewModel& row) {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < row.CraftingItems.Count(); ++i) {
      ids.push_back(row.CraftingItems.At(i)->Id());
    }
    return ids;
  }
};

TEST_F(CraftingViewModelTest, EachChainShowsItsHighestOpenLevelInTheRowOfItsHeroLevel) {
  struct Case {
    const char* name;
    std::vector<int32_t> opened;
    std::vector<int32_t> cells;
  };
  // 901 and 902 are one chain and share one cell, while 123 has a cell of its own. Opening 902
  // therefore replaces 901 in the row and does not add a third cell.
  const Case cases[] = {
      {"only the first level open", {}, {123, 901}},
      {"the second level opened", {902}, {123, 902}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SignInWorld(CraftingState({}, c.opened));
    auto tab = std::make_shared<CraftingViewModel>();
    tab->Set(std::nullopt);
    tab->Enable();
    Frame();
    Frame();
    ASSERT_EQ(tab->Recipes->CraftingLeveltems.Count(), 1)
        << "one row: every hand recipe is level 1";
    auto cells = Cells(*tab->Recipes->CraftingLeveltems.At(0));
    // Sorted because the test fixes which cells the row has, not the order they stand in.
    std::sort(cells.begin(), cells.end());
    EXPECT_EQ(cells, c.cells);
    EXPECT_NE(tab->SelectedRecipes->SelectedRecipe.Value(), 0)
        << "the lowest row selected its first cell";
  }
}

TEST_F(CraftingViewModelTest, ALowestRowOfOnlySpecialRecipesSelectsNothing) {
  auto data = std::make_shared<StaticData>(*statics->Data());
  auto& crafting = *data->Crafting;
  auto recipes = *crafting.Recipes;
  for (auto& recipe : recipes) {
    // A recipe with a bench is not made by hand and is left alone. All the hand recipes of level 1
    // become special, so the row remains but has no ordinary cell.
    if (recipe->Bench || recipe->RequiredUserLevel != 1) continue;
    // The list holds pointers, so the recipe is copied before the flag is set; otherwise the flag
    // would reach the recipe in the earlier data.
    recipe = std::make_shared<ItemRecipe>(*recipe);
    recipe->IsSpecial = true;
  }
  crafting.Recipes = recipes;
  crafting.Cache();
  statics->Set(data);
  SignInWorld(CraftingState({}, {}));
  auto tab = std::make_shared<CraftingViewModel>();
  tab->Set(std::nullopt);
  tab->Enable();
  Frame();
  Frame();
  ASSERT_EQ(tab->Recipes->CraftingLeveltems.Count(), 1);
  const auto& row = *tab->Recipes->CraftingLeveltems.At(0);
  EXPECT_EQ(row.CraftingItems.Count(), 0);
  EXPECT_GT(row.SpecialItems.Count(), 0);
  EXPECT_EQ(tab->SelectedRecipes->SelectedRecipe.Value(), 0) << "no first cell to select";
}

TEST_F(CraftingViewModelTest, AnUpgradeableRecipeShowsItsNextLevelWithATabPerLevel) {
  SignInWorld(CraftingState({1, 2}, {}));
  auto aggregator = std::make_shared<CraftingItemLevelAggregatorViewModel>();
  aggregator->Enable();
  aggregator->UpdateSelectedRecipe(kTabFirst);
  EXPECT_EQ(aggregator->SelectedRecipe.Value(), static_cast<int32_t>(kTabSecond));
  EXPECT_TRUE(aggregator->HasLevels.Value());
  ASSERT_EQ(aggregator->Tabs.Count(), 2);
  EXPECT_EQ(aggregator->Tabs.At(0)->Id, static_cast<int32_t>(kTabFirst));
  EXPECT_EQ(aggregator->Tabs.At(1)->Id, static_cast<int32_t>(kTabSecond));

  aggregator->OnTabClick(777);
  EXPECT_EQ(aggregator->SelectedRecipe.Value(), static_cast<int32_t>(kTabSecond))
      << "an id that is not one of the tabs is ignored";
  aggregator->OnTabClick(static_cast<int32_t>(kTabFirst));
  EXPECT_EQ(aggregator->SelectedRecipe.Value(), static_cast<int32_t>(kTabFirst));
  // The aggregator compares with the recipe it was last given, not with the tab now selected.
  // Handling 901 afresh would select its upgrade 902 again and undo the player's click.
  aggregator->UpdateSelectedRecipe(kTabFirst);
  EXPECT_EQ(aggregator->SelectedRecipe.Value(), static_cast<int32_t>(kTabFirst))
      << "the same recipe again changes nothing, the tab click in between notwithstanding";

  // 123 has no other levels, so the two tabs left from the chain before must go.
  aggregator->UpdateSelectedRecipe(static_cast<ItemRecipeId>(123));
  EXPECT_FALSE(aggregator->HasLevels.Value());
  EXPECT_EQ(aggregator->Tabs.Count(), 0);
}

TEST_F(CraftingViewModelTest, OpeningAtAnItemTypeSelectsItsRecipeInsteadOfTheFirstCell) {
  SignInWorld(CraftingState({}, {}));
  auto tab = std::make_shared<CraftingViewModel>();
  // Set takes an item type, not a recipe id; the recipe that makes this item, 123, is the one
  // selected in the end.
  tab->Set(200001);  // the campfire item
  tab->Enable();
  Frame();
  Frame();
  // The cells select themselves when their views refresh them; no first cell was chosen.
  EXPECT_EQ(tab->SelectedRecipes->SelectedRecipe.Value(), 0);
  const auto& row = *tab->Recipes->CraftingLeveltems.At(0);
  // Enables the cells by hand in place of the views; the cell of 123 has selected itself once the
  // two frames below have run.
  for (int32_t i = 0; i < row.CraftingItems.Count(); ++i) row.CraftingItems.At(i)->Enable();
  Frame();
  Frame();
  EXPECT_EQ(tab->SelectedRecipes->SelectedRecipe.Value(), 123);
}

TEST_F(CraftingViewModelTest, AChainThatComesBackToItselfIsWalkedOnce) {
  // 901 and 902 name each other as their next level: a loop in server data.
  auto data = std::make_shared<StaticData>(*statics->Data());
  auto& crafting = *data->Crafting;
  auto recipes = *crafting.Recipes;
  for (auto& recipe : recipes) {
    if (recipe->Id != kTabSecond) continue;
    recipe = std::make_shared<ItemRecipe>(*recipe);
    // Changing 902 is enough to close the loop, since 901 already leads to it.
    recipe->NextId = kTabFirst;
  }
  crafting.Recipes = recipes;
  crafting.Cache();
  statics->Set(data);
  SignInWorld(CraftingState({}, {}));
  auto aggregator = std::make_shared<CraftingItemLevelAggregatorViewModel>();
  const auto second = statics->Data()->Crafting->Recipe(kTabSecond);
  ASSERT_NE(second, nullptr);
  // From 902 the chain leads to 901 and back to 902; without a stop at a level already seen, the
  // walk would not end.
  const auto chain = aggregator->GetRecipes(*second);
  EXPECT_EQ(chain.size(), 2u) << "each level once";
}

}  // namespace
}  // namespace game
