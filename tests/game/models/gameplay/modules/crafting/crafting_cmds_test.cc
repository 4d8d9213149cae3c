// The four crafting commands over the crafting bed: their checks in order, the optimistic
// change with its request, the reply and the undo of a rejection, and the bench's pushes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/crafting/commands/boost_bench_crafting_cmd.h"
#include "game/models/gameplay/modules/crafting/commands/start_bench_crafting_cmd.h"
#include "game/models/gameplay/modules/crafting/commands/start_player_crafting_cmd.h"
#include "game/models/gameplay/modules/crafting/commands/upgrade_recipe_cmd.h"
#include "game/models/gameplay/modules/crafting/crafting_bed.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/static_data.h"
#include "json/json_main.h"
#include "support/fake_main_thread.h"
#include "support/inventory_scene_cmd_fixture.h"
#include "support/recording_local_notification_service.h"
#include "support/scene_cmd_fixture.h"
#include "support/served_static_data.h"

namespace game {
namespace {

using ::testing::ElementsAre;

constexpr int32_t kBenchPush = 50001 | 0x4000000;
constexpr int32_t kBenchReminder = 50001 | 0x5000000;

class CraftingCmdsTest : public test::InventorySceneCmdFixture {
 protected:
  CraftingCmdsTest() {
    statics->Set(test::ReadStaticData(test::CraftingBedStatics()));
    test::FillSceneBedData(*data, test::CraftingBedSector(), test::kSceneBedContainer, true);
    data->CraftingData = std::make_shared<UserCraftingData>();
    data->AccountData = std::make_shared<UserAccountData>();
    data->AccountData->Resources = std::make_shared<Resources>(Resources::OfCrystals(100));
    Rebuild();
  }

  template <class TCmd>
  std::string Run(const std::shared_ptr<TCmd>& cmd) {
    outcome = "pending";
    cmd->IfOk([this] { outcome = "ok"; }).IfError([this] { outcome = "error"; });
    cmd->Execute();
    return outcome == "error" ? LastFailure() : outcome;
  }
  // How the last command run ended so far: "pending", "ok" or "error".
  std::string outcome;
  CraftingWrapper& Crafting() const { return *player->Crafting(); }
  std::shared_ptr<SceneObject> Bench() const { return player->Scenes()->Sector()->Object(7); }
  InventoryStorageWrapper& BenchStorage() const {
    return *player->Scenes()->Sector()->Inventory()->Storage(12);
  }
  double Crystals() const { return data->AccountData->Resources->Crystals; }
  // The pushes planned since the last call, as "id delay-in-seconds".
  std::vector<std::string> Pushes() {
    events->Drain();
    pushThread->Drain();
    std::vector<std::string> planned;
    const auto calls = pushes->Calls();
    const auto made = pushes->Notifications();
    size_t next = _seenPushes;
    for (size_t i = _seenCalls; i < calls.size(); ++i) {
      if (calls[i] == "Distribute" && next < made.size()) {
        planned.push_back(std::to_string(made[next]->Id()) + " " +
                          std::to_string(static_cast<int64_t>(made[next]->Delay().TotalSeconds())));
        ++next;
      } else {
        planned.push_back(calls[i]);
      }
    }
    _seenCalls = calls.size();
    _seenPushes = next;
    return planned;
  }

  std::shared_ptr<test::RecordingLocalNotificationService> pushes =
      std::make_shared<test::RecordingLocalNotificationService>();
  // The main thread the pushes are cancelled on.
  std::shared_ptr<core::test::FakeMainThreadEvents> pushThread =
      std::make_shared<core::test::FakeMainThreadEvents>(
          std::make_shared<core::test::FakeMainThread>());

 private:
  Slot<ILocalNotificationService> _pushesSlot{pushes};
  Slot<core::IMainThreadEvents> _pushThreadSlot{pushThread};
  size_t _seenCalls = 0;
  size_t _seenPushes = 0;
};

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
  EXPECT_EQ(Bench()->BuildingInfo->BenchInfo->OrderId, 1);
  // 40 s for the running iteration and one more the storage allows.
  EXPECT_THAT(Pushes(), ElementsAre(std::to_string(kBenchPush) + " 80",
                                    std::to_string(kBenchReminder) + " 3680"));

  server.Reject();
  EXPECT_TRUE(Crafting().Orders().empty());
  EXPECT_EQ(json::ToJsonStr(*data->SceneData), before);
  EXPECT_THAT(Pushes(), ElementsAre("Cancel " + std::to_string(kBenchPush),
                                    "Cancel " + std::to_string(kBenchReminder)));
}

TEST_F(CraftingCmdsTest, ABenchStartIsRefusedBeforeAnythingIsSent) {
  test::SceneCmdServer<StartBenchCraftingIn> server(*factory);
  EXPECT_EQ(Run(std::make_shared<StartBenchCraftingCmd>(3)),
            "2 Invalid object type: '" + ToString(static_cast<SceneObjectTypeId>(70001)) + "'.");
  EXPECT_EQ(Run(std::make_shared<StartBenchCraftingCmd>(99)),
            "171 Object with '99' was not found.");
  BenchStorage().Items().OneAt(0)->StorableInfo->Count = 1;
  EXPECT_EQ(Run(std::make_shared<StartBenchCraftingCmd>(7)),
            "104 Cannot craft: not enough ingredients.");
  Bench()->BuildingInfo->BenchInfo->OrderId = 40;
  EXPECT_EQ(Run(std::make_shared<StartBenchCraftingCmd>(7)),
            "103 Cannot craft: the bench is either busy or doesn't have a recipe.");
  EXPECT_TRUE(Crafting().Orders().empty());
  EXPECT_FALSE(server.Sent());
}

TEST_F(CraftingCmdsTest, BoostingOneIterationFinishesItAndStartsTheNext) {
  test::SceneCmdServer<StartBenchCraftingIn> start(*factory);
  Run(std::make_shared<StartBenchCraftingCmd>(7));
  start.Reply();
  const auto order = Crafting().Orders()[0];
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
  out.Price = Resources::OfCrystals(3);
  boost.Reply(out);
  EXPECT_EQ(Crystals(), 97) << "the server's price replaces the local one";
}

TEST_F(CraftingCmdsTest, BoostingAllFinishesEveryIterationAndRemovesTheOrder) {
  test::SceneCmdServer<StartBenchCraftingIn> start(*factory);
  Run(std::make_shared<StartBenchCraftingCmd>(7));
  start.Reply();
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
  Crafting().Orders()[0]->State = OrderState::Active;
  data->AccountData->Resources->Crystals = 0.5;
  EXPECT_EQ(Run(std::make_shared<BoostBenchCraftingCmd>(7, false)).substr(0, 2), "5 ");
}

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
  data->CraftingData->Recipes = {};
  test::SceneCmdServer<StartPlayerCraftingIn> server(*factory);
  for (const auto& c : cases) {
    EXPECT_EQ(Run(std::make_shared<StartPlayerCraftingCmd>(ItemRecipeId{c.recipe})), c.failure)
        << c.recipe;
  }
  EXPECT_TRUE(Crafting().Orders().empty());
  EXPECT_FALSE(server.Sent());
}

TEST_F(CraftingCmdsTest, AHeroOrderStartsAtOnceAndARejectionPutsThePocketsBack) {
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
  static_cast<void>(player->Scenes()->Sector()->RemoveObject(3));
  Run(std::make_shared<StartPlayerCraftingCmd>(ItemRecipeId{10}));
  ASSERT_EQ(Crafting().Orders().size(), 1u);
  const auto order = Crafting().Orders()[0];
  EXPECT_EQ(order->TargetContainerId, 3);
  EXPECT_EQ(order->TargetStorageIds, (std::vector<int32_t>{10}));
  EXPECT_EQ(order->TargetSlotTypeId, SlotTypeId::Furniture);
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
  EXPECT_EQ(Crafting().Recipes(), (std::vector<int32_t>{9}));
  EXPECT_EQ(Crystals(), 100);
  server.Reply();
  EXPECT_EQ(Run(std::make_shared<UpgradeRecipeCmd>(ItemRecipeId{6})),
            "0 Cannot upgrade: 'StuddedHelm' is already open.");
  EXPECT_EQ(Run(std::make_shared<UpgradeRecipeCmd>(ItemRecipeId{999})),
            "1 Cannot upgrade: recipe '999' was not found.");

  test::SceneCmdServer<UpgradeRecipeIn> rejected(*factory);
  data->CraftingData->Recipes.clear();
  Run(std::make_shared<UpgradeRecipeCmd>(ItemRecipeId{6}));
  rejected.Reject();
  EXPECT_TRUE(Crafting().Recipes().empty());
}

}  // namespace
}  // namespace game
