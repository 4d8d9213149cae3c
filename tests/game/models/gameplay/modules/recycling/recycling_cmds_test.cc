// The four recycling commands over the crafting bed with a recycler: their checks, the
// optimistic change with its request, the server's reply and the undo of a rejection.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/recycling/commands/boost_recycling_cmd.h"
#include "game/models/gameplay/modules/recycling/commands/collect_soft_currency_cmd.h"
#include "game/models/gameplay/modules/recycling/commands/refresh_recycling_offers_cmd.h"
#include "game/models/gameplay/modules/recycling/commands/start_recycling_cmd.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/static_data.h"
#include "json/json_main.h"
#include "support/cmd_run.h"
#include "support/crafting_bed.h"
#include "support/inventory_scene_cmd_fixture.h"
#include "support/scene_cmd_fixture.h"
#include "support/served_static_data.h"

namespace game {
namespace {

// The crafting bed with "re" (a refresh costs 2 crystals), the item 31 (stacks by 10; 4 currency,
// 9 on the offer list, over 60 s), the storage type 250030 (Regular 0-4) and the recycler type
// 400021 (speed-up 0.5); the recycler 9 beside the player holds three of 31 in storage 14.
std::string RecyclingCmdStatics() {
  // Each step swaps a piece of the shared bed's JSON for the same piece with an addition beside
  // it. The anchors must match the bed's text exactly, so a change to the bed's layout has to be
  // followed here.
  std::string text = test::CraftingBedStatics();
  text = test::CraftingBedReplaced(text, R"({"client_localization":{},)",
                                   R"({"client_localization":{},"re":{"o":{"g":2}},)");
  // Durations are in ticks of 100 ns: 600000000 of them make the 60 s.
  text = test::CraftingBedReplaced(
      text, R"("i":{"i":[{"i":3,"t":{"m":50}},)",
      R"("i":{"i":[{"i":31,"t":{"m":10},"y":{"d":600000000,"t":4,"b":9}},)"
      R"({"i":3,"t":{"m":50}},)");
  // The range's end is exclusive: 0 to 5 gives the slots 0 to 4.
  text = test::CraftingBedReplaced(text, R"("s":[{"i":1,"r":[{"i":0,"s":0,"e":3}]},)",
                                   R"("s":[{"i":250030,"r":[{"i":0,"s":0,"e":5}]},)"
                                   R"({"i":1,"r":[{"i":0,"s":0,"e":3}]},)");
  return test::CraftingBedReplaced(text, R"("s":{"d":3,"s":[{"i":1,"x":{}},)",
                                   R"("s":{"d":3,"s":[{"i":1,"x":{}},)"
                                   R"({"i":400021,"b":{"r":{"o":2,"a":0.5}},"st":{"t":250030}},)");
}

// Adds storage 14, with one stack in slot 0, and the recycler 9, whose "st" part points at that
// storage. The recycler starts idle with no currency.
std::string RecyclingCmdSector() {
  std::string text = test::CraftingBedSector();
  text = test::CraftingBedReplaced(
      text, R"("13":{"i":13,"y":250011,"x":1,"t":[],"s":{}})",
      R"("13":{"i":13,"y":250011,"x":1,"t":[],"s":{}},)"
      R"("14":{"i":14,"y":250030,"x":2,"t":[{"i":0,"m":1}],"s":{"1":{"i":1,"t":31,"s":{"c":3}}}})");
  return test::CraftingBedReplaced(
      text, R"("so":{"1":{"i":1,"t":1,)",
      R"("so":{)" +
          test::SceneBedObject(9, 400021, 5.5, 6.5, R"(,"st":{"i":14},"b":{"n":{"r":0}})") +
          R"(,"1":{"i":1,"t":1,)");
}

// Runs commands against the player's model with a scripted server. A test can look at the
// optimistic state before it replies, then at the state after a reply or a rejection.
class RecyclingCmdsTest : public test::InventorySceneCmdFixture {
 protected:
  // The static data and the user's data are complete before Rebuild, which comes last so that the
  // player is made over them. The account starts with 100 crystals, from which the prices below
  // are subtracted.
  RecyclingCmdsTest() {
    statics->Set(test::ReadStaticData(RecyclingCmdStatics()));
    test::FillSceneBedData(*data, RecyclingCmdSector(), test::kSceneBedContainer, true);
    data->CraftingData = std::make_shared<UserCraftingData>();
    data->AccountData = std::make_shared<UserAccountData>();
    data->AccountData->Resources = std::make_shared<Resources>(Resources::OfCrystals(100));
    Rebuild();
  }

  // Answers the outcome as it is when the command has been run: "pending" until the server
  // replies, or at once a number and a message when a check refuses the command.
  template <class TCmd>
  std::string Run(const std::shared_ptr<TCmd>& cmd) {
    // The outcome lives in the fixture and not in this function, because a reply can still change
    // it after Run has returned.
    return test::RunCmd(cmd, outcome, [this] { return LastFailure(); });
  }
  // How the last command run ended so far: "pending", "ok" or "error".
  std::string outcome;
  // Looked up through the player's sector on each call, so it shows the object's present state
  // after a reply or an undo.
  RecyclerObjectInfo& Info() const {
    return *player->Scenes()->Sector()->Object(9)->BuildingInfo->RecyclerInfo;
  }
  // Slot 0 is empty once the stack is used up, and that counts as 0.
  int32_t Held() const {
    const auto item = player->Scenes()->Sector()->Inventory()->Storage(14)->Items().OneAt(0);
    return item ? item->Count() : 0;
  }
  const Resources& Balance() const { return *data->AccountData->Resources; }
};

TEST_F(RecyclingCmdsTest, StartingTakesAnItemAtOnceAndTheServersProgressReplacesTheLocalOne) {
  test::SceneCmdServer<StartRecyclingIn, StartRecyclingOut> server(*factory);
  // The server has not replied yet, so everything checked up to the reply is the local, optimistic
  // change.
  EXPECT_EQ(Run(std::make_shared<StartRecyclingCmd>(9, nullptr)), "pending");
  EXPECT_EQ(server.Method(), "Recycling.Start");
  EXPECT_EQ(server.SentJson(), R"({"x":9})");
  ASSERT_NE(Info().Progress, nullptr);
  EXPECT_EQ(Info().Progress->SoftCurrency, 4);
  // The speed-up divides the time: 60 s / (1 + 0.5) = 40 s.
  EXPECT_EQ(Info().Progress->Until, test::kSceneBedNow + base::TimeSpan::FromSeconds(40));
  EXPECT_EQ(Held(), 2);

  StartRecyclingOut out;
  // A copy of the local progress with 7 in place of 4, so the check after the reply can tell the
  // server's record from the local one.
  out.Progress = std::make_shared<ItemRecyclingProgress>(*Info().Progress);
  out.Progress->SoftCurrency = 7;
  server.Reply(out);
  EXPECT_EQ(Info().Progress->SoftCurrency, 7);

  // The recycler is busy now, so a second start ends at once with an error and does not stay
  // pending.
  EXPECT_EQ(Run(std::make_shared<StartRecyclingCmd>(9, nullptr)), "0 Recycler is in progress.");
}

TEST_F(RecyclingCmdsTest, ARefusedStartIsTakenBackAndTheChecksComeFirst) {
  test::SceneCmdServer<StartRecyclingIn, StartRecyclingOut> server(*factory);
  Run(std::make_shared<StartRecyclingCmd>(9, nullptr));
  // The rejection has to undo both halves of the start: the progress goes and the taken item
  // returns, 2 back to 3.
  server.Reject();
  EXPECT_EQ(Info().Progress, nullptr);
  EXPECT_EQ(Held(), 3);

  test::SceneCmdServer<StartRecyclingIn, StartRecyclingOut> refused(*factory);
  // Object 7 is of another type, 50001, and is refused for its type before the state of a recycler
  // is looked at.
  EXPECT_EQ(Run(std::make_shared<StartRecyclingCmd>(7, nullptr)),
            "2 Invalid object type: '" + ToString(static_cast<SceneObjectTypeId>(50001)) + "'.");
  {
    test::SceneCmdServer<BoostRecyclingIn, BoostRecyclingOut> boost(*factory);
    // The rejected start left the recycler idle, so there is no run to boost; for the same reason
    // there is no currency to collect below.
    EXPECT_EQ(Run(std::make_shared<BoostRecyclingCmd>(9, true, nullptr)),
              "0 Recycler is not in progress.");
  }
  {
    test::SceneCmdServer<CollectSoftCurrencyIn> collect(*factory);
    EXPECT_EQ(Run(std::make_shared<CollectSoftCurrencyCmd>(9, nullptr)),
              "0 Recycler doesn't have any currency.");
  }
  test::SceneCmdServer<StartRecyclingIn, StartRecyclingOut> again(*factory);
  // Item type 3 has no recycling part in the static data. The stack is still there, but nothing in
  // the storage can be recycled.
  player->Scenes()->Sector()->Inventory()->Storage(14)->Items().OneAt(0)->TypeId =
      static_cast<InventoryItemTypeId>(3);
  EXPECT_EQ(Run(std::make_shared<StartRecyclingCmd>(9, nullptr)),
            "0 Cannot start recycling: item was not found.");
}

// A boost of the whole stack is one change made of many: crystals, progress, currency and items.
// The rejection must take all of them back.
TEST_F(RecyclingCmdsTest, BoostingAllFinishesTheStackForItsPriceAndARejectionUndoesItWhole) {
  test::SceneCmdServer<StartRecyclingIn, StartRecyclingOut> start(*factory);
  Run(std::make_shared<StartRecyclingCmd>(9, nullptr));
  StartRecyclingOut agreed;
  agreed.Progress = std::make_shared<ItemRecyclingProgress>(*Info().Progress);
  // The start is confirmed first, so that the later rejection concerns the boost alone and must
  // return to the running state, not to the idle one.
  start.Reply(agreed);
  // Taken after the reply, as the state that the undo has to restore in full.
  const std::string started = json::ToJsonStr(Info());

  test::SceneCmdServer<BoostRecyclingIn, BoostRecyclingOut> boost(*factory);
  Run(std::make_shared<BoostRecyclingCmd>(9, true, nullptr));
  EXPECT_EQ(boost.SentJson(), R"({"i":9,"a":1})");
  // 40 s left and 2 x 40 s more make 120 s for 12 crystals, which is 0.1 a second.
  EXPECT_EQ(Balance().Crystals, 100 - 12) << "40 s left and two more runs of 40 s";
  EXPECT_EQ(Info().Progress, nullptr);
  // Three items at 4 each: the one in progress and the two still in the storage.
  EXPECT_EQ(Info().SoftCurrency, 12);
  EXPECT_EQ(Held(), 0);

  boost.Reject();
  EXPECT_EQ(Balance().Crystals, 100);
  EXPECT_EQ(json::ToJsonStr(Info()), started);
  // Back to two and not three, as the first item belongs to the confirmed start.
  EXPECT_EQ(Held(), 2);
}

TEST_F(RecyclingCmdsTest, CollectingMovesTheWholeAmountAndRefreshingPaysForTheServersList) {
  // Set directly, so that there is something to collect without running the recycler first.
  Info().SoftCurrency = 5;
  test::SceneCmdServer<CollectSoftCurrencyIn> collect(*factory);
  Run(std::make_shared<CollectSoftCurrencyCmd>(9, nullptr));
  EXPECT_EQ(Balance().SoftCurrency, 5);
  EXPECT_EQ(Info().SoftCurrency, 0);
  // The undo works on both sides: the currency leaves the account and returns to the recycler.
  collect.Reject();
  EXPECT_EQ(Balance().SoftCurrency, 0);
  EXPECT_EQ(Info().SoftCurrency, 5);

  test::SceneCmdServer<RefreshRecyclingOffersIn, RefreshRecyclingOffersOut> refresh(*factory);
  Run(std::make_shared<RefreshRecyclingOffersCmd>(9, nullptr));
  EXPECT_EQ(refresh.Method(), "Recycling.RefreshOffers");
  // The price of 2 is paid when the command is sent. The offers cannot be foreseen and arrive only
  // with the reply.
  EXPECT_EQ(Balance().Crystals, 98);
  RefreshRecyclingOffersOut offers;
  offers.Offers = {31, 3};
  refresh.Reply(offers);
  EXPECT_EQ(Info().Offers, (std::vector<int32_t>{31, 3}));
}

TEST_F(RecyclingCmdsTest, WithoutTheRecyclingSectionARefreshIsRefusedBeforeItIsSent) {
  // Takes out the very text that RecyclingCmdStatics put in. The data is replaced after the player
  // was built, so the command must read the section at the time it runs.
  statics->Set(test::ReadStaticData(
      test::CraftingBedReplaced(RecyclingCmdStatics(), R"("re":{"o":{"g":2}},)", "")));
  test::SceneCmdServer<RefreshRecyclingOffersIn, RefreshRecyclingOffersOut> refresh(*factory);
  EXPECT_EQ(Run(std::make_shared<RefreshRecyclingOffersCmd>(9, nullptr)),
            "0 Static data section 're' is not available.");
  // The failure comes before both the request and the payment, so there is nothing to undo.
  EXPECT_FALSE(refresh.Sent());
  EXPECT_EQ(Balance().Crystals, 100);
}

}  // namespace
}  // namespace game
