// The hero's crafting commands over the crafting bed: the hero's recipes, furniture against its
// limit and the recipe upgrade, each with its checks in order and the undo of a rejection (the
// bench's start and boosts: crafting_cmds_test.cc).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/modules/crafting/commands/start_player_crafting_cmd.h"
#include "game/models/gameplay/modules/crafting/commands/upgrade_recipe_cmd.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/crafting_cmds_fixture.h"
#include "support/scene_cmd_fixture.h"

namespace game {
namespace {

using test::CraftingCmdsTest;
using ::testing::ElementsAre;

// One command is run per row, and the rows go from the earliest check to the latest: the recipe
// exists, it needs no bench, it is open, it is visible, its ingredients are there. Each row must
// pass the checks before the one it names, so changing fixture recipes can shift a row to another
// message.
TEST_F(CraftingCmdsTest, AHeroRecipeIsCheckedInOrder) {
  const struct {
    int32_t recipe;
    const char* failure;
  } cases[] = {
      {999, "1 Item cannot be crafted: recipe '999' was not found."},
      {5, "108 Item cannot be crafted: bench is required."},
      {11, "103 Item cannot be crafted: recipe 'StuddedTrousers' is not open."},
      {9, "103 Item cannot be crafted: recipe 'StuddedHelm' is not open."},
      {12, "103 Item cannot be crafted: recipe 'HeavyBoots' is not visible."},
      {8, "104 Cannot craft: not enough ingredients."},
  };
  // With no opened recipes, 11 and 9 stop at the "not open" check instead of getting further.
  data->CraftingData->Recipes = {};
  test::SceneCmdServer<StartPlayerCraftingIn> server(*factory);
  for (const auto& c : cases) {
    EXPECT_EQ(Run(std::make_shared<StartPlayerCraftingCmd>(ItemRecipeId{c.recipe})), c.failure)
        << c.recipe;
  }
  // A refusal must leave no trace: the bed holds no order and none of the six runs reached the
  // server.
  EXPECT_TRUE(Crafting().Orders().empty());
  EXPECT_FALSE(server.Sent());
}

TEST_F(CraftingCmdsTest, AHeroOrderStartsAtOnceAndARejectionPutsThePocketsBack) {
  // The snapshot has to precede the command, because the order takes its ingredients before the
  // server answers. Comparing whole JSON texts also catches a stack put back in the wrong place.
  const std::string before = json::ToJsonStr(*data->InventoryData);
  test::SceneCmdServer<StartPlayerCraftingIn> server(*factory);
  Run(std::make_shared<StartPlayerCraftingCmd>(ItemRecipeId{6}));
  EXPECT_EQ(server.SentJson(), R"({"r":6})");
  ASSERT_EQ(Crafting().Orders().size(), 1u);
  EXPECT_EQ(Crafting().Orders()[0]->PendingCount, 0);
  EXPECT_EQ(Crafting().Orders()[0]->TargetStorageIds, (std::vector<int32_t>{1}))
      << "the player has no backpack";
  EXPECT_THAT(Pushes(), ElementsAre()) << "hero crafting plans no push";
  server.Reject();
  EXPECT_TRUE(Crafting().Orders().empty());
  EXPECT_EQ(json::ToJsonStr(*data->InventoryData), before);
}

TEST_F(CraftingCmdsTest, FurnitureCountsHeldAndPlacedPiecesAgainstItsLimit) {
  // The chair placed as object 3 and the one in the furniture storage: two of two.
  test::SceneCmdServer<StartPlayerCraftingIn> server(*factory);
  EXPECT_EQ(Run(std::make_shared<StartPlayerCraftingCmd>(ItemRecipeId{10})),
            "3 Cannot craft more than 2 " + ToString(static_cast<SceneObjectTypeId>(70001)) + ".");
  // Taking object 3 off the sector leaves one chair, the stored one. One of two is under the
  // limit, so the same recipe now passes.
  static_cast<void>(player->Scenes()->Sector()->RemoveObject(3));
  Run(std::make_shared<StartPlayerCraftingCmd>(ItemRecipeId{10}));
  ASSERT_EQ(Crafting().Orders().size(), 1u);
  const auto order = Crafting().Orders()[0];
  EXPECT_EQ(order->TargetContainerId, 3);
  EXPECT_EQ(order->TargetStorageIds, (std::vector<int32_t>{10}));
  EXPECT_EQ(order->TargetSlotTypeId, SlotTypeId::Furniture);
  // The order holds a place in storage 10 for the finished piece: slot 1 carries an item whose
  // reserved count is 1 while the order runs.
  const auto placeholder = player->Scenes()->Sector()->Inventory()->Storage(10)->Items().OneAt(1);
  ASSERT_NE(placeholder, nullptr);
  EXPECT_EQ(placeholder->ReservedCount(), 1);
  server.Reject();  // ends the exchange, which holds the fixture's services
  EXPECT_TRUE(Crafting().Orders().empty());
}

TEST_F(CraftingCmdsTest, AnUpgradeOpensTheNextRecipeForNothingOnce) {
  data->CraftingData->Blueprints = {1, 2};
  test::SceneCmdServer<UpgradeRecipeIn> server(*factory);
  Run(std::make_shared<UpgradeRecipeCmd>(ItemRecipeId{6}));
  EXPECT_EQ(server.Method(), "Crafting.UpgradeRecipe");
  // Recipe 9 is the one that follows 6. It is open before any answer arrives, and the 100 crystals
  // stay whole.
  EXPECT_EQ(Crafting().Recipes(), (std::vector<int32_t>{9}));
  EXPECT_EQ(Crystals(), 100);
  server.Reply();
  // Recipe 9 was opened above, so repeating the upgrade of 6 is refused by the name of the recipe
  // it leads to.
  EXPECT_EQ(Run(std::make_shared<UpgradeRecipeCmd>(ItemRecipeId{6})),
            "0 Cannot upgrade: 'StuddedHelm' is already open.");
  EXPECT_EQ(Run(std::make_shared<UpgradeRecipeCmd>(ItemRecipeId{999})),
            "1 Cannot upgrade: recipe '999' was not found.");

  test::SceneCmdServer<UpgradeRecipeIn> rejected(*factory);
  // Recipe 9 has to be closed again, or the command would stop at "already open" and there would
  // be nothing to reject.
  data->CraftingData->Recipes.clear();
  Run(std::make_shared<UpgradeRecipeCmd>(ItemRecipeId{6}));
  rejected.Reject();
  // The rejection closes recipe 9 again, so the list returns to empty.
  EXPECT_TRUE(Crafting().Recipes().empty());
}

}  // namespace
}  // namespace game
