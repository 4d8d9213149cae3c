// The stand-in's crafting commands through the game handlers: a recipe upgrade opens the next
// recipe of its chain once the blueprints are learnt, and is refused otherwise.

#include "apps/local_server/crafting_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/local_server/game_handlers.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/static_set.h"
#include "apps/local_server/world_store.h"
#include "json/json_main.h"
#include "support/stand_in_player_fixture.h"

namespace local_server {
namespace {

// Sends recipe upgrades through the game handlers and checks both the reply and the player kept in
// the world. Each case first sets the learnt blueprints with world.Change, then sends a request,
// then reads the outcome back with Kept(). Accepted upgrades change what later requests meet, so
// the order of the steps in the long test matters.
class CraftingCommandsTest : public test::StandInPlayerFixture {
 protected:
  // The revision is read anew for each request, so one sent after an accepted upgrade carries the
  // current number. At revision 5, recipe 901 gives {"r":5,"o":{"r":901}}: the outer r is the
  // revision, the inner one the recipe.
  GameReply UpgradeRecipe(int32_t recipeId) {
    return handlers.Handle(
        Request("Crafting.UpgradeRecipe", R"({"r":)" + std::to_string(Kept().Revision) +
                                              R"(,"o":{"r":)" + std::to_string(recipeId) + "}}"));
  }
};

TEST_F(CraftingCommandsTest, AnUpgradeOpensTheNextRecipeOnceItsBlueprintsAreLearnt) {
  struct Case {
    int32_t recipe;
    int32_t code;
    std::string text;
  };
  const std::vector<Case> refusedBefore = {
      {999, 1, "Cannot upgrade: recipe '999' was not found."},
      {1, 0, "Cannot upgrade: '1' is not open."},  // no required level: never open
      {902, 0, "Cannot upgrade: '902' is not open."},
      {901, 0, "Cannot upgrade: not enough blueprints for '901'."},
  };
  world.Change([](World& w) { w.Accounts.front().Player->Crafting.Blueprints = {1}; });
  for (const Case& c : refusedBefore) {
    SCOPED_TRACE(c.recipe);
    const GameReply reply = UpgradeRecipe(c.recipe);
    ASSERT_TRUE(reply.isFault) << reply.json;
    EXPECT_EQ(reply.faultCode, c.code);
    EXPECT_EQ(reply.json, c.text);
  }
  EXPECT_TRUE(Kept().Crafting.Recipes.empty());

  // Listed as 2, 1 so that the check cannot lean on the order in which blueprints were learnt.
  world.Change([](World& w) { w.Accounts.front().Player->Crafting.Blueprints = {2, 1}; });
  const PlayerState before = Kept();
  const test::StandInReplyRecord upgraded = Read(UpgradeRecipe(901));
  EXPECT_FALSE(upgraded.Output);
  const PlayerState after = Kept();
  // What is stored is the recipe that was opened, 902, and not 901, which was open without an
  // entry.
  EXPECT_EQ(after.Crafting.Recipes, std::vector<int32_t>{902});
  EXPECT_EQ(after.Crafting.Blueprints, before.Crafting.Blueprints);  // nothing is spent
  EXPECT_DOUBLE_EQ(after.Account.Resources.Crystals, before.Account.Resources.Crystals);
  EXPECT_TRUE(IsRecipeOpen(after, *Rows().Recipe(902)));

  // 902 is open by now, so its refusal comes from the end of the chain.
  const std::vector<Case> refusedAfter = {
      {901, 0, "Cannot upgrade: '902' is already open."},
      {902, 0, "Cannot upgrade: '902' doesn't have next recipe."},
  };
  for (const Case& c : refusedAfter) {
    SCOPED_TRACE(c.recipe);
    const GameReply reply = UpgradeRecipe(c.recipe);
    ASSERT_TRUE(reply.isFault) << reply.json;
    EXPECT_EQ(reply.faultCode, c.code);
    EXPECT_EQ(reply.json, c.text);
  }
  // The repeated upgrade of 901 added no second 902.
  EXPECT_EQ(Kept().Crafting.Recipes, std::vector<int32_t>{902});
}

TEST(CraftingRecipeOpenTest, ALevelBelowTheRequiredOneClosesEvenTheFirstRecipe) {
  PlayerState state = NewPlayerState(7, 1'800'000'000'000);
  const RecipeRow& first = *Rows().Recipe(901);
  EXPECT_TRUE(IsRecipeOpen(state, first));
  // Recipes is not touched here; the level alone closes the recipe.
  state.Hero.Level = 0;
  EXPECT_FALSE(IsRecipeOpen(state, first));
}

}  // namespace
}  // namespace local_server
