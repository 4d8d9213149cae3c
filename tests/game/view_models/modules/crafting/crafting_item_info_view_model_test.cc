/*
 * Drives the item info panel for hand recipes as a signed-in player with chosen data would see it.
 * Panel sets a recipe, enables the view model and runs frames, after which the tests read its
 * observable properties. Craft and upgrade commands are caught by a wrapper round the fixture's
 * network answer and kept in two lists, pending until a test or TearDown refuses them. Tests that
 * need other recipes or placement rules install a copy of the static data with replaced rows
 * before they sign in.
 */
#include "game/view_models/modules/crafting/crafting_item_info_view_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "bench_panel_fixture.h"
#include "game/models/gameplay/modules/crafting/commands/start_player_crafting_cmd.h"
#include "game/models/gameplay/modules/crafting/commands/upgrade_recipe_cmd.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/modules/inventory/inventory_container.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/inventory/user_inventory_data.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_infos.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/static_data.h"

extern GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::StartPlayerCraftingIn, void);
extern GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::UpgradeRecipeIn, void);

namespace game {
namespace {

// The served data's hand recipes: the stone axe chain 901 (2 pine logs and a stone) into 902
// (blueprints 1 and 2), and the campfire item's recipe 123, whose product stands for the
// campfire furniture (one stands in the sector, one item waits in its furniture storage).
constexpr int32_t kChainFirst = 901;
constexpr int32_t kChainSecond = 902;
constexpr int32_t kCampfireItemRecipe = 123;

class CraftingItemInfoViewModelTest : public test::BenchPanelFixture {
 protected:
  void SetUp() override {
    BenchPanelFixture::SetUp();
    // The fixture's answer is copied before it is replaced, and the lambda falls back to that
    // copy. Reading network->answerWith inside the lambda instead would make it call itself
    // without end.
    auto bench = network->answerWith;
    network->answerWith = [this, bench](const NetworkCmdOrder& order) {
      // RecordGameCmd gives null for an order it does not take, so the two lists are tried in turn
      // and only an order that neither takes reaches the bench answer.
      std::shared_ptr<core::INetworkCmd> made = test::RecordGameCmd(order, crafts);
      if (!made) made = test::RecordGameCmd(order, recipeUpgrades);
      return made ? made : bench(order);
    };
  }

  void TearDown() override {
    // Refuses each recorded command, even one that the test has refused already, such as crafts[0]
    // in the press test, before the base fixture is taken down.
    for (const auto& craft : crafts) Refuse(craft);
    for (const auto& upgrade : recipeUpgrades) Refuse(upgrade);
    BenchPanelFixture::TearDown();
  }

  std::shared_ptr<CraftingItemInfoViewModel> Panel(int32_t recipe) {
    auto panel = std::make_shared<CraftingItemInfoViewModel>();
    // The recipe is set before the panel is enabled, and the frames run after both, so the caller
    // gets a panel that has had time to refresh for this recipe.
    panel->Set(recipe);
    panel->Enable();
    Frames();
    return panel;
  }

  static Adjust Learnt(const std::vector<int32_t>& blueprints) {
    // The list is captured by value because the adjustment runs later, inside SignIn, when a
    // temporary argument such as {1, 2} is already gone.
    return [blueprints](UserGameData& game) { game.CraftingData->Blueprints = blueprints; };
  }

  // A copy of the static data whose campfire row has the placement rule `rule` (none without).
  std::shared_ptr<StaticData> WithCampfireRule(
      const std::shared_ptr<PlaceRequirementsTypeInfo>& rule) {
    auto data = std::make_shared<StaticData>(*statics->Data());
    auto& scenes = *data->UserScene;
    auto objects = *scenes.Objects;
    for (auto& row : objects) {
      if (static_cast<int32_t>(row->Id) != 50027) continue;
      // Copying the list copied only pointers, so the row is replaced by its own copy first;
      // otherwise the rule would also be written into the row that the earlier data holds.
      row = std::make_shared<SceneObjectType>(*row);
      row->PlaceRequirementsInfo = rule;
    }
    scenes.Objects = objects;
    scenes.Cache();
    return data;
  }

  // An empty maxCount still installs a rule, one without a count. WithCampfireRule(nullptr)
  // differs: it leaves the row with no rule at all.
  void CampfireLimit(std::optional<int32_t> maxCount) {
    auto rule = std::make_shared<PlaceRequirementsTypeInfo>();
    rule->MaxCount = maxCount;
    statics->Set(WithCampfireRule(rule));
  }

  // Works the state back from the panel's flags in order of precedence: the first blocker found
  // decides, and the buttons are read only when there is none. A hidden craft button means a
  // recipe still to be opened. Recipe 902 with only blueprint 1 learnt has no blocker and no craft
  // button, and its inactive upgrade button gives UpgradeRequiredBlueprints.
  static CraftState StateOf(const CraftingItemInfoViewModel& panel) {
    if (panel.IsCraftOnMap.Value()) return CraftState::CraftRequiredSector;
    if (!panel.HasRequiredLevel.Value()) return CraftState::RequiredLevel;
    if (panel.IsCraftedItemLimitReach.Value()) return CraftState::CraftLimitIsReached;
    if (panel.IsPreviousLevelRequired.Value()) return CraftState::UpgradeRequiredPrevRecipe;
    if (panel.CraftButtonIsVisible.Value()) {
      return panel.CraftButtonIsActive.Value() ? CraftState::ReadyForCraft
                                               : CraftState::CraftRequiredIngredients;
    }
    return panel.UpgradeButtonIsActive.Value() ? CraftState::ReadyForUpgrade
                                               : CraftState::UpgradeRequiredBlueprints;
  }

  std::vector<std::shared_ptr<Network<StartPlayerCraftingIn, void>>> crafts;
  std::vector<std::shared_ptr<Network<UpgradeRecipeIn, void>>> recipeUpgrades;
};

TEST_F(CraftingItemInfoViewModelTest, TheStateDecidesTheButtons) {
  struct Case {
    const char* name;
    int32_t recipe;
    Adjust adjust;
    CraftState state;
  };
  const Case cases[] = {
      {"an open recipe the pockets can pay", kChainFirst, {}, CraftState::ReadyForCraft},
      {"an open recipe nothing carried pays", kChainFirst, NothingCarried(),
       CraftState::CraftRequiredIngredients},
      {"the next level with one blueprint", kChainSecond, Learnt({1}),
       CraftState::UpgradeRequiredBlueprints},
      {"the next level with both", kChainSecond, Learnt({1, 2}), CraftState::ReadyForUpgrade},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case signs in with its own adjustment before its panel is built, so the panel reads the
    // data of that case.
    SignIn(c.adjust);
    const auto panel = Panel(c.recipe);
    EXPECT_EQ(StateOf(*panel), c.state);
    // Learning both blueprints does not open 902: until the upgrade is made it is ready for
    // upgrade, yet still closed.
    EXPECT_EQ(panel->IsRecipeOpen.Value(), c.recipe == kChainFirst);
  }
}

TEST_F(CraftingItemInfoViewModelTest, IngredientsArePaddedToRowsOfSixAndAChainShowsItsComparison) {
  SignIn();
  const auto first = Panel(kChainFirst);
  ASSERT_EQ(first->RequiredItems.Count(), 6) << "two ingredients, four empty cells";
  EXPECT_EQ(first->ItemParameters.Value(), "") << "a chain's recipe shows the table instead";
  ASSERT_GT(first->ParametersTable.Count(), 0);
  EXPECT_FALSE(first->ParametersTable.At(0)->HasComparison.Value()) << "an open level: no previous";
  EXPECT_EQ(first->PreviousLevel.Value(), std::nullopt);

  const auto second = Panel(kChainSecond);
  // The level is a position counted from zero: 901 stands first in the chain, so it gives 0, while
  // a recipe with nothing below it gives nullopt.
  EXPECT_EQ(second->PreviousLevel.Value(), 0);
  ASSERT_GT(second->ParametersTable.Count(), 0);
  EXPECT_TRUE(second->ParametersTable.At(0)->HasComparison.Value())
      << "a level to open is compared with the one it upgrades";
}

TEST_F(CraftingItemInfoViewModelTest, APlacedAndAStoredCampfireCountTowardsItsLimit) {
  struct Case {
    std::optional<int32_t> maxCount;
    bool reached;
  };
  // One campfire stands, one waits in the storage, the recipe makes one: three in all.
  for (const Case& c : {Case{std::nullopt, false}, Case{3, false}, Case{2, true}}) {
    // The -1 only labels the case without a limit in a failure trace; the rule itself gets the
    // empty optional.
    SCOPED_TRACE(c.maxCount.value_or(-1));
    CampfireLimit(c.maxCount);
    SignIn();
    const auto panel = Panel(kCampfireItemRecipe);
    // The product of the next craft is part of the sum, so the flag means that one more craft
    // would go over the limit: 1 + 1 + 1 = 3 is allowed by a limit of 3 and refused by a limit of
    // 2.
    EXPECT_EQ(panel->IsCraftedItemLimitReach.Value(), c.reached);
    EXPECT_EQ(panel->ItemCraftLimit.Value().value_or("").empty(), !c.maxCount);
  }
}

TEST_F(CraftingItemInfoViewModelTest, TheLimitSumPastTheIntegerRangeStillReachesTheDefaultLimit) {
  // No placement rule: the limit is 2147483647. One campfire stands and one waits in the storage.
  auto data = WithCampfireRule(nullptr);
  auto& crafting = *data->Crafting;
  auto recipes = *crafting.Recipes;
  auto& campfire = *std::find_if(recipes.begin(), recipes.end(), [](const auto& recipe) {
    return recipe->Id == static_cast<ItemRecipeId>(kCampfireItemRecipe);
  });
  // The row is copied before the list is assigned back, so both lists point at the same new row
  // and setting campfire->Count in the loop also changes the installed data. With the two lines
  // swapped, the loop would edit a row that the data does not hold.
  campfire = std::make_shared<ItemRecipe>(*campfire);
  crafting.Recipes = recipes;
  statics->Set(data);

  struct Case {
    int32_t count;
    bool reached;
  };
  // With the two existing campfires, 2147483645 adds up to exactly 2147483647 and is allowed.
  // 2147483646 adds up to 2147483648, one past the limit and past int32_t too, so the sum needs a
  // wider type or a check to compare as larger.
  for (const Case& c : {Case{2147483645, false}, Case{2147483646, true}, Case{2147483647, true}}) {
    SCOPED_TRACE(c.count);
    campfire->Count = c.count;
    // The count was changed in place, so the cache is rebuilt before the sign-in and the panel
    // that use it.
    crafting.Cache();
    SignIn();
    const auto panel = Panel(kCampfireItemRecipe);
    EXPECT_EQ(panel->IsCraftedItemLimitReach.Value(), c.reached);
  }
}

TEST_F(CraftingItemInfoViewModelTest, CraftAndUpgradeSendTheirCommandsOnceAPress) {
  SignIn(Learnt({1, 2}));
  const auto first = Panel(kChainFirst);
  first->OnCraftClick();
  // Pressed again before a frame has run or the command has been answered: no second command may
  // go out while the first is pending.
  first->OnCraftClick();
  Frames();
  ASSERT_EQ(crafts.size(), 1u);
  EXPECT_EQ(static_cast<int32_t>(crafts[0]->input->Value.Value.RecipeId), kChainFirst);
  EXPECT_TRUE(first->CraftInProgress.Value());
  // The queue sends the next command once this one is answered; a refusal ends the progress.
  Refuse(crafts[0]);
  Frames();
  EXPECT_FALSE(first->CraftInProgress.Value());

  const auto second = Panel(kChainSecond);
  second->OnUpgradeClick();
  second->OnUpgradeClick();
  Frames();
  ASSERT_EQ(recipeUpgrades.size(), 1u);
  EXPECT_EQ(static_cast<int32_t>(recipeUpgrades[0]->input->Value.Value.RecipeId), kChainFirst)
      << "the upgrade names the level it upgrades from";
  first->OnUpgradeClick();
  EXPECT_EQ(recipeUpgrades.size(), 1u) << "a first level has nothing to upgrade from";
}

TEST_F(CraftingItemInfoViewModelTest, AChainWhoseFirstLevelNamesItsNextAsPreviousIsShownOnce) {
  // 901 names 902 as its previous level while 902 upgrades 901: a loop in server data.
  auto data = std::make_shared<StaticData>(*statics->Data());
  auto& crafting = *data->Crafting;
  auto recipes = *crafting.Recipes;
  for (auto& recipe : recipes) {
    if (recipe->Id != static_cast<ItemRecipeId>(kChainFirst)) continue;
    recipe = std::make_shared<ItemRecipe>(*recipe);
    recipe->PreviousId = static_cast<ItemRecipeId>(kChainSecond);
  }
  crafting.Recipes = recipes;
  crafting.Cache();
  statics->Set(data);
  SignIn(Learnt({1, 2}));

  // The second pass builds a new panel over the same data; the single warning counted after the
  // loop shows that it is given once for the data and not once a panel.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    const auto second = Panel(kChainSecond);
    // One more than the 0 of the served chain: 901 now has a previous level of its own, 902, which
    // adds a step before the walk meets a recipe it has seen.
    EXPECT_EQ(second->PreviousLevel.Value(), 1) << "901 and then 902 again: the walk stops";
    EXPECT_NE(second->PreviousItemName.Value(), "");
    ASSERT_GT(second->ParametersTable.Count(), 0);
    EXPECT_TRUE(second->ParametersTable.At(0)->HasComparison.Value());
  }
  EXPECT_EQ(logs.Count(logging::LoggingLevel::Error), 0u);
  EXPECT_EQ(logs.CountStartingWith("The recipe chain of '"), 1u) << "one warning for the data";
}

TEST_F(CraftingItemInfoViewModelTest, ARecipeTheStaticDataLacksIsLoggedAndChangesNothing) {
  SignIn();
  const auto panel = Panel(4040);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "Cant Find Recipes for itemTypeId 4040"));
  // There is no padding either: an unknown recipe leaves the list without cells instead of a row
  // of six empty ones.
  EXPECT_EQ(panel->RequiredItems.Count(), 0);
}

}  // namespace
}  // namespace game
