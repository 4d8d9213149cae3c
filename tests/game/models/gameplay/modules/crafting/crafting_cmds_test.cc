// The bench crafting commands over the crafting bed: the start and the boosts, their checks in
// order, the optimistic change with its request, the reply and the undo of a rejection, and the
// bench's pushes (the hero's recipes, furniture and upgrades: player_crafting_cmds_test.cc).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/crafting/commands/boost_bench_crafting_cmd.h"
#include "game/models/gameplay/modules/crafting/commands/start_bench_crafting_cmd.h"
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
using test::kBenchPush;
using test::kBenchReminder;
using ::testing::ElementsAre;

TEST_F(CraftingCmdsTest, StartingABenchRunsItsOrderAtOnceAndARejectionTakesItAllBack) {
  const std::string before = json::ToJsonStr(*data->SceneData);
  test::SceneCmdServer<StartBenchCraftingIn> server(*factory);
  EXPECT_EQ(Run(std::make_shared<StartBenchCraftingCmd>(7)), "pending");
  ASSERT_TRUE(server.Sent());
  EXPECT_EQ(server.Method(), "Crafting.StartBench");
  EXPECT_EQ(server.SentJson(), R"({"b":7})");
  ASSERT_EQ(Crafting().Orders().size(), 1u);
  const auto order = Crafting().Orders()[0];
  EXPECT_EQ(json::ToJsonStr(*order),
            R"({"i":1,"r":5,"o":0,"s":2,"c":0,"x":3,"u":[12],"b":7,"l":3,"a":[12],"y":1})");
  // The bench refers to its order by id, the same 1 as "i" in the order's JSON. A start must set
  // both sides, and the undo must clear both.
  EXPECT_EQ(Bench()->BuildingInfo->BenchInfo->OrderId, 1);
  // 40 s for the running iteration and one more the storage allows.
  EXPECT_THAT(Pushes(), ElementsAre(std::to_string(kBenchPush) + " 80",
                                    std::to_string(kBenchReminder) + " 3680"));

  server.Reject();
  EXPECT_TRUE(Crafting().Orders().empty());
  EXPECT_EQ(json::ToJsonStr(*data->SceneData), before);
  // Pushes() gives what was planned or cancelled since the last call, so the two plans read above
  // are absent here and only the cancels remain.
  EXPECT_THAT(Pushes(), ElementsAre("Cancel " + std::to_string(kBenchPush),
                                    "Cancel " + std::to_string(kBenchReminder)));
}

// The model is spoiled step by step without being restored, so each later case also shows which
// check comes first. One server watches all four attempts and must see no request.
TEST_F(CraftingCmdsTest, ABenchStartIsRefusedBeforeAnythingIsSent) {
  test::SceneCmdServer<StartBenchCraftingIn> server(*factory);
  EXPECT_EQ(Run(std::make_shared<StartBenchCraftingCmd>(3)),
            "2 Invalid object type: '" + ToString(static_cast<SceneObjectTypeId>(70001)) + "'.");
  EXPECT_EQ(Run(std::make_shared<StartBenchCraftingCmd>(99)),
            "171 Object with '99' was not found.");
  // One unit is below what an iteration of the recipe takes, so the start fails on ingredients
  // while the bench itself is still free.
  BenchStorage().Items().OneAt(0)->StorableInfo->Count = 1;
  EXPECT_EQ(Run(std::make_shared<StartBenchCraftingCmd>(7)),
            "104 Cannot craft: not enough ingredients.");
  // The storage is still short here, yet the answer is 103 and not 104: the bench is checked
  // before the ingredients. No order 40 is listed, so the id on the bench alone makes it busy.
  Bench()->BuildingInfo->BenchInfo->OrderId = 40;
  EXPECT_EQ(Run(std::make_shared<StartBenchCraftingCmd>(7)),
            "103 Cannot craft: the bench is either busy or doesn't have a recipe.");
  EXPECT_TRUE(Crafting().Orders().empty());
  EXPECT_FALSE(server.Sent());
}

// With 30 of 40 s processed, 10 s are left and cost 1 crystal of the 100. The boost delivers that
// iteration and starts the second at 0 s. As nothing is left to start after it, the bench push
// moves from 80 to 40 and the reminder stays 3600 s behind it.
TEST_F(CraftingCmdsTest, BoostingOneIterationFinishesItAndStartsTheNext) {
  test::SceneCmdServer<StartBenchCraftingIn> start(*factory);
  Run(std::make_shared<StartBenchCraftingCmd>(7));
  start.Reply();
  const auto order = Crafting().Orders()[0];
  // The progress is written straight into the listed order, which this pointer shares, so the
  // later checks on it see what the command did.
  order->ProcessedSeconds = 30;
  (void)Pushes();

  test::SceneCmdServer<BoostBenchCraftingIn, BoostBenchCraftingOut> boost(*factory);
  Run(std::make_shared<BoostBenchCraftingCmd>(7, false));
  EXPECT_EQ(boost.SentJson(), R"({"b":7,"a":0})");
  EXPECT_EQ(order->CraftedCount, 1);
  EXPECT_EQ(order->State, OrderState::Active);
  EXPECT_EQ(order->ProcessedSeconds, 0);
  EXPECT_EQ(Crystals(), 99) << "10 s left: the least price";
  EXPECT_THAT(Pushes(), ElementsAre(std::to_string(kBenchPush) + " 40",
                                    std::to_string(kBenchReminder) + " 3640"));

  BoostBenchCraftingOut out;
  // The server's 3 must stand in for the local 1, not add to it: 100 - 3 = 97, where charging both
  // would leave 96.
  out.Price = Resources::OfCrystals(3);
  boost.Reply(out);
  EXPECT_EQ(Crystals(), 97) << "the server's price replaces the local one";
}

// A default reply carries no price, and that must not be read as a price of zero. Crystals stay at
// 99: 100 would mean the local payment was returned, 98 that it was taken twice.
TEST_F(CraftingCmdsTest, ABoostReplyWithoutAPriceKeepsTheLocalPayment) {
  test::SceneCmdServer<StartBenchCraftingIn> start(*factory);
  Run(std::make_shared<StartBenchCraftingCmd>(7));
  start.Reply();
  Crafting().Orders()[0]->ProcessedSeconds = 30;

  test::SceneCmdServer<BoostBenchCraftingIn, BoostBenchCraftingOut> boost(*factory);
  Run(std::make_shared<BoostBenchCraftingCmd>(7, false));
  EXPECT_EQ(Crystals(), 99);
  boost.Reply(BoostBenchCraftingOut{});
  EXPECT_EQ(outcome, "ok");
  EXPECT_EQ(Crystals(), 99) << "paid once, at the local price";
}

// Boosting all covers the running iteration and the one the storage still allows. 80 s cost 8
// crystals, leaving 92, and two iterations of 4 arrows put 8 in slot 5. With nothing left to run,
// the order leaves both the list and the bench, and its pushes are cancelled.
TEST_F(CraftingCmdsTest, BoostingAllFinishesEveryIterationAndRemovesTheOrder) {
  test::SceneCmdServer<StartBenchCraftingIn> start(*factory);
  Run(std::make_shared<StartBenchCraftingCmd>(7));
  start.Reply();
  // Taken after the start was accepted, since rejecting the boost must lead back to the running
  // order and not to the idle bench before it.
  const std::string started = json::ToJsonStr(*data->SceneData);
  (void)Pushes();

  test::SceneCmdServer<BoostBenchCraftingIn, BoostBenchCraftingOut> boost(*factory);
  Run(std::make_shared<BoostBenchCraftingCmd>(7, true));
  EXPECT_TRUE(Crafting().Orders().empty());
  EXPECT_FALSE(Bench()->BuildingInfo->BenchInfo->HasOrder());
  EXPECT_EQ(BenchStorage().Items().OneAt(5)->Count(), 8);
  EXPECT_EQ(Crystals(), 92) << "40 s running and one more of 40 s";
  EXPECT_THAT(Pushes(), ElementsAre("Cancel " + std::to_string(kBenchPush),
                                    "Cancel " + std::to_string(kBenchReminder)));

  boost.Reject();
  EXPECT_EQ(Crystals(), 100);
  ASSERT_EQ(Crafting().Orders().size(), 1u);
  EXPECT_EQ(json::ToJsonStr(*data->SceneData), started);
  EXPECT_THAT(Pushes(), ElementsAre(std::to_string(kBenchPush) + " 80",
                                    std::to_string(kBenchReminder) + " 3680"))
      << "planned again for the restored order";
}

// Three refusals in turn: no order on the bench, an order that is not running, and too few
// crystals. Each state is set by hand, so only the condition under test fails.
TEST_F(CraftingCmdsTest, ABoostNeedsAnActiveOrderAndTheCrystals) {
  auto boost =
      std::make_unique<test::SceneCmdServer<BoostBenchCraftingIn, BoostBenchCraftingOut>>(*factory);
  EXPECT_EQ(Run(std::make_shared<BoostBenchCraftingCmd>(7, false)),
            "0 Bench crafting is not in progress.");
  test::SceneCmdServer<StartBenchCraftingIn> start(*factory);
  Run(std::make_shared<StartBenchCraftingCmd>(7));
  start.Reply();
  boost =
      std::make_unique<test::SceneCmdServer<BoostBenchCraftingIn, BoostBenchCraftingOut>>(*factory);
  Crafting().Orders()[0]->State = OrderState::Waiting;
  EXPECT_EQ(Run(std::make_shared<BoostBenchCraftingCmd>(7, false)), "3 Order must be active.");
  // Made active again, as otherwise the state check would answer before the price is looked at.
  Crafting().Orders()[0]->State = OrderState::Active;
  // Half a crystal is below even the least price of 1, so the payment fails whatever time is left.
  data->AccountData->Resources->Crystals = 0.5;
  // Only the code is compared. The space after the 5 keeps a longer code such as 50 from matching.
  EXPECT_EQ(Run(std::make_shared<BoostBenchCraftingCmd>(7, false)).substr(0, 2), "5 ");
}

}  // namespace
}  // namespace game
