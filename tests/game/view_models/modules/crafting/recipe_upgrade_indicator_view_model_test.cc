/*
 * Checks the marks that tell the player a recipe's next level can be opened, on the general badge
 * and on a single level's tab. Cases sign in a world with chosen blueprints and opened recipes,
 * then build and enable the view model and run two frames before reading it. The last test changes
 * the crafting data under a live badge instead.
 */
#include "game/view_models/modules/crafting/recipe_upgrade_indicator_view_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "bench_cell_fixture.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"

namespace game {
namespace {

// The stone axe's chain of the served data: recipe 901 (hand, level 1) upgrades into 902 with
// blueprints 1 and 2.
constexpr int32_t kAxeChainFirst = 901;
constexpr int32_t kAxeChainSecond = 902;

class RecipeUpgradeIndicatorViewModelTest : public test::BenchCellFixture {
 protected:
};

TEST_F(RecipeUpgradeIndicatorViewModelTest, TheBadgeLightsWhileAnOpenRecipesNextLevelCanBeOpened) {
  struct Case {
    const char* name;
    std::vector<int32_t> blueprints;
    std::vector<int32_t> opened;
    bool ready;
  };
  // Readiness needs all of the next level's blueprints and that level still closed: {1} is too
  // few, {1, 2} lights the badge, and {1, 2} with 902 already opened turns it off again.
  const Case cases[] = {
      {"no blueprint learnt", {}, {}, false},
      {"one of the two", {1}, {}, false},
      {"both learnt", {1, 2}, {}, true},
      {"the next level opened already", {1, 2}, {kAxeChainSecond}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SignInWorld(CraftingState(c.blueprints, c.opened));
    auto badge = std::make_shared<RecipeUpgradeIndicatorViewModel>();
    badge->Enable();
    Frame();
    Frame();
    EXPECT_EQ(badge->IsReadyForUpgrade.Value(), c.ready);
  }
}

TEST_F(RecipeUpgradeIndicatorViewModelTest, ALevelTabShowsItsPlaceOpenStateReadinessAndBlueprints) {
  struct Case {
    const char* name;
    int32_t recipe;
    std::vector<int32_t> blueprints;
    std::vector<int32_t> opened;
    int32_t level;
    bool open;
    bool ready;
    int32_t learnt;
  };
  // Levels count from 0, so 901 is level 0 and 902 is level 1. The blueprint count shows only on a
  // level that is neither open nor ready: 902 gives 1 with {1}, but 0 with {1, 2}, where readiness
  // is shown instead. 901 is open without being in the opened list.
  const Case cases[] = {
      {"the chain's first level", kAxeChainFirst, {1}, {}, 0, true, false, 0},
      {"the second with one blueprint learnt", kAxeChainSecond, {1}, {}, 1, false, false, 1},
      {"the second ready for its upgrade", kAxeChainSecond, {1, 2}, {}, 1, false, true, 0},
      {"the second open", kAxeChainSecond, {1, 2}, {kAxeChainSecond}, 1, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case keeps blueprints and opened levels from carrying over, and the tab
    // is built only after it exists.
    SignInWorld(CraftingState(c.blueprints, c.opened));
    auto tab = std::make_shared<ItemLevelTabViewModel>();
    tab->Set(c.recipe);
    tab->Enable();
    Frame();
    Frame();
    EXPECT_EQ(tab->Id, c.recipe);
    EXPECT_EQ(tab->RecipeId.Value(), c.recipe);
    EXPECT_EQ(tab->Level.Value(), c.level);
    EXPECT_EQ(tab->IsOpened.Value(), c.open);
    EXPECT_EQ(tab->IsReadyForUpgrade.Value(), c.ready);
    EXPECT_EQ(tab->BluePrintsCount.Value(), c.learnt);
  }
}

TEST_F(RecipeUpgradeIndicatorViewModelTest, TheBadgeFollowsTheCraftingChanges) {
  SignInWorld(CraftingState({1, 2}, {}));
  auto badge = std::make_shared<RecipeUpgradeIndicatorViewModel>();
  badge->Enable();
  Frame();
  Frame();
  // Stops here if the badge never lit, since the final check for false would then prove nothing.
  ASSERT_TRUE(badge->IsReadyForUpgrade.Value());
  Edit([](CompositeModel& model) {
    model.User().Crafting()->GameData()->CraftingData->Recipes.push_back(kAxeChainSecond);
    // The line above only changes the stored list; queueing OnChanged is what announces it to
    // listeners such as the badge.
    model.User().Crafting()->OnChanged.Enqueue();
  });
  Frame();
  Frame();
  EXPECT_FALSE(badge->IsReadyForUpgrade.Value());
}

}  // namespace
}  // namespace game
