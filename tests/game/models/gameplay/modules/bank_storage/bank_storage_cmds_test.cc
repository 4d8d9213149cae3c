// The bank storage's commands: opening a reward chest and a purchased offer, taking a retention
// step, moving a stored good into the inventory, the visit and the bank-opening log: their checks,
// what they send, and what the server's answer or rejection does to the model.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/common/stateful_random.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/bank_storage/commands/log_open_bank_cmd.h"
#include "game/models/gameplay/modules/bank_storage/commands/move_bank_item_to_inventory_cmd.h"
#include "game/models/gameplay/modules/bank_storage/commands/open_purchased_offer_cmd.h"
#include "game/models/gameplay/modules/bank_storage/commands/open_reward_chest_cmd.h"
#include "game/models/gameplay/modules/bank_storage/commands/take_progressive_prize_cmd.h"
#include "game/models/gameplay/modules/bank_storage/commands/visit_bank_storage_cmd.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/user_inventory_data.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/modules/prizes/prize_claimed_notifications.h"
#include "game/models/gameplay/modules/reports/user_reports_data.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/preliminary/preliminary_actions_wrapper.h"
#include "game/models/gameplay/preliminary/user_preliminary_data.h"
#include "json/json_main.h"
#include "support/cmd_run.h"
#include "support/fake_error_classifier.h"
#include "support/fake_network_cmd.h"
#include "support/hero_fixture.h"
#include "support/inventory_bed.h"
#include "support/inventory_scene_bed.h"
#include "support/scene_cmd_fixture.h"

namespace game {
namespace {

// Goods: soft currency (50 a unit) and planks (item 3, not an inventory good here: 22 has no
// data); chest type 7.
constexpr const char* kBankCmdStatics =
    R"({"d":{"i":[{"i":-1,"r":{"r":{"t":50}}},{"i":20,"v":{"i":3}},{"i":22}]},)"
    R"("i":{"i":[{"i":3,"t":{"m":50}}]},"cr":{"r":[],"u":[]},"ru":{"i":[{"i":7}]}})";

// Chests 1 and 2 of type 7; the gacha offer 3; the retention offer 4 with days 0 and 1 (the
// hero's level 1 opens both); planks 6 and the bare good 2 in the entry list.
constexpr const char* kBankCmdStorage =
    R"({"n":9,"ci":2,"c":[{"i":1,"t":7},{"i":2,"t":7}],"l":4,)"
    R"("o":[{"i":3,"t":1},{"i":4,"t":2,"rp":{"d":{"0":{"d":0,"l":1},"1":{"d":1,"l":1}}}}],)"
    R"("b":[{"i":5,"t":20,"c":6},{"i":6,"t":22,"c":2}]})";

// Shared ground for the command tests: a player over the statics and storage above, with every
// request answered by a stub server. A test runs a command, looks at what was sent, then replies
// or rejects and looks at the model. The balance starts at 10, which the expected sums below build
// on.
class BankStorageCmdsTest : public test::HeroFixture {
 protected:
  BankStorageCmdsTest() {
    SetStatic(kBankCmdStatics);
    data->AccountData = json::FromJsonStr<std::shared_ptr<UserAccountData>>(R"({"r":{"t":10}})");
    data->CraftingData = json::FromJsonStr<std::shared_ptr<UserCraftingData>>(R"({"b":[]})");
    data->BankStorageData =
        json::FromJsonStr<std::shared_ptr<UserBankStorageData>>(kBankCmdStorage);
  }
  template <class TCmd>
  std::string Run(const std::shared_ptr<TCmd>& cmd) {
    // The outcome lives in the fixture because the answer comes after Run has returned: Run gives
    // "pending" or the refusal's text, and a later reply turns the member into "ok" or "error".
    return test::RunCmd(cmd, outcome, [this] { return LastFailure(); });
  }
  // Turns the newest error report into text, or gives "none" if nothing was reported. A logic
  // failure is prefixed with its code, as in "200 User doesn't have...", so one comparison checks
  // both. Its handler stands before the general one to keep that code.
  std::string LastFailure() const {
    const auto reports = errorService->Reports();
    if (reports.empty()) return "none";
    try {
      std::rethrow_exception(reports.back().exception);
    } catch (const core::LogicException& e) {
      return std::to_string(e.Code()) + " " + e.what();
    } catch (const std::exception& e) {
      return e.what();
    }
  }
  SpBankStorageWrapper& Bank() { return *user->BankStorage(); }
  std::string Chests() const { return json::ToJsonStr(data->BankStorageData->Chests); }
  // Collects the prize of each report in the order reported. A united prize counts by its primary
  // part, otherwise the plain prize is taken. Missing report data gives an empty list, but a
  // report that is there must carry its claimed info.
  std::vector<std::shared_ptr<Prize>> ReportedPrizes() const {
    std::vector<std::shared_ptr<Prize>> prizes;
    if (!data->ReportsData || !data->ReportsData->All) return prizes;
    for (const auto& report : *data->ReportsData->All) {
      const auto& info = report->PrizeClaimedInfo;
      prizes.push_back(info->UnitedPrize ? info->UnitedPrize->Primary : info->Prize);
    }
    return prizes;
  }

  std::string outcome;
};

// An unknown chest is refused locally with nothing sent. A known one stays in the storage until
// the answer, which claims the rolls and removes it in one go.
TEST_F(BankStorageCmdsTest, OpeningAChestClaimsItsRollsAndRemovesExactlyThatChest) {
  {
    // The scope ends this server before the next one is set up on the same factory.
    test::SceneCmdServer<OpenRewardChestIn, OpenRewardChestOut> refused(*factory);
    EXPECT_EQ(Run(std::make_shared<OpenRewardChestCmd>(9)), "0 Couldn't find chest with id [ 9 ].");
    EXPECT_FALSE(refused.Sent());
  }
  test::SceneCmdServer<OpenRewardChestIn, OpenRewardChestOut> server(*factory);
  EXPECT_EQ(Run(std::make_shared<OpenRewardChestCmd>(2)), "pending");
  EXPECT_EQ(server.Method(), "RewardChest.Open");
  EXPECT_EQ(server.SentJson(), R"({"i":2})");
  EXPECT_EQ(Chests(), R"([{"i":1,"t":7},{"i":2,"t":7}])") << "nothing before the answer";

  OpenRewardChestOut out;
  out.Chest = json::FromJsonStr<std::shared_ptr<OpenedRewardChest>>(
      R"({"r":[{"i":20,"c":2},{"i":-1,"c":1},{"i":20,"c":3}]})");
  server.Reply(out);
  EXPECT_EQ(outcome, "ok");
  EXPECT_EQ(Chests(), R"([{"i":1,"t":7}])");
  // Planks go from 6 to 11 with the rolls of 2 and 3, and one unit of currency at 50 takes the
  // balance from 10 to 60.
  EXPECT_EQ(Bank().CountOf(static_cast<BankItemTypeId>(20)), 11);
  EXPECT_EQ(data->AccountData->Resources->SoftCurrency, 60);
  // Three rolls end in a single report, with the two rolls of good 20 summed: 2 + 3 = 5.
  ASSERT_EQ(ReportedPrizes().size(), 1u);
  EXPECT_EQ(json::ToJsonStr(ReportedPrizes()[0]->Items), R"({"20":5,"-1":1})");

  // The answer here holds no opened chest at all. Chest 1 must still go, or the player would keep
  // a chest the server has already opened.
  test::SceneCmdServer<OpenRewardChestIn, OpenRewardChestOut> empty(*factory);
  Run(std::make_shared<OpenRewardChestCmd>(1));
  empty.Reply(OpenRewardChestOut{});
  EXPECT_EQ(Chests(), "[]");
  ASSERT_EQ(ReportedPrizes().size(), 2u) << "an answer without rolls still reports";
  EXPECT_EQ(json::ToJsonStr(ReportedPrizes()[1]->Items), "{}");
}

// A request can be overtaken by a merge of the server's copy. The answer then finds no chest to
// remove, so its rolls must not be claimed: the planks stay at 6, the command ends in an error and
// a forced refresh is asked for to bring the model back in line.
TEST_F(BankStorageCmdsTest, AChestAMergeAlreadyTookGivesNothingAndAsksForAFullRefresh) {
  test::SceneCmdServer<OpenRewardChestIn, OpenRewardChestOut> server(*factory);
  Run(std::make_shared<OpenRewardChestCmd>(2));
  // Stands in for the merge, between the request and its answer.
  data->BankStorageData->Chests->clear();
  OpenRewardChestOut out;
  out.Chest = json::FromJsonStr<std::shared_ptr<OpenedRewardChest>>(R"({"r":[{"i":20,"c":2}]})");
  server.Reply(out);
  EXPECT_EQ(outcome, "error");
  EXPECT_EQ(Bank().CountOf(static_cast<BankItemTypeId>(20)), 6);
  EXPECT_TRUE(autoRefresh->ForceRefreshRequired());
}

// The two parts of an offer are claimed one after the other, each with its own report, unlike a
// chest's rolls, which are summed into one. The order of the reports shows the order of the
// claims.
TEST_F(BankStorageCmdsTest, OpeningAnOfferClaimsTheGuaranteedPartBeforeTheGachaPart) {
  {
    test::SceneCmdServer<OpenPurchasedOfferIn, OpenPurchasedOfferOut> refused(*factory);
    EXPECT_EQ(Run(std::make_shared<OpenPurchasedOfferCmd>(8)),
              "200 User doesn't have purchased offer with id '8'.");
  }
  test::SceneCmdServer<OpenPurchasedOfferIn, OpenPurchasedOfferOut> server(*factory);
  Run(std::make_shared<OpenPurchasedOfferCmd>(3));
  EXPECT_EQ(server.Method(), "OpenPurchasedOffer");
  EXPECT_EQ(server.SentJson(), R"({"i":3})");
  OpenPurchasedOfferOut out;
  out.Guaranteed = json::FromJsonStr<std::shared_ptr<UnitedPrize>>(R"({"p":{"i":{"-1":1}}})");
  out.Gacha = json::FromJsonStr<std::shared_ptr<UnitedPrize>>(R"({"p":{"i":{"20":4}}})");
  server.Reply(out);
  EXPECT_EQ(Bank().PurchasedOffer(3), nullptr);
  ASSERT_EQ(ReportedPrizes().size(), 2u);
  // These compare pointers, so the report must hold the very prize object of the answer and not an
  // equal one.
  EXPECT_EQ(ReportedPrizes()[0], out.Guaranteed->Primary);
  EXPECT_EQ(ReportedPrizes()[1], out.Gacha->Primary);
  EXPECT_EQ(Bank().CountOf(static_cast<BankItemTypeId>(20)), 10);
}

// The checks run from the offer to its progress, the day and then the step's state, so each case
// below passes the earlier checks and fails at the next one. Steps that pass are taken one by one,
// and the offer goes with the last.
TEST_F(BankStorageCmdsTest, RetentionStepsAreCheckedInOrderAndTheLastOneRemovesTheOffer) {
  // Gives the refusal's text for one attempt, with a server that lasts only for that call.
  const auto failure = [this](int64_t offer, int32_t index) {
    test::SceneCmdServer<TakeProgressivePrizeIn, TakeProgressivePrizeOut> server(*factory);
    return Run(std::make_shared<TakeProgressivePrizeCmd>(offer, index));
  };
  EXPECT_EQ(failure(8, 0), "200 User doesn't have purchased offer with id '8'.");
  EXPECT_EQ(failure(3, 0), "204 Purchased offer with id '3' has no retention progress.");
  EXPECT_EQ(failure(4, 5), "0 Purchased offer with id '4' has no retention day '5' progress.");
  (*(*data->BankStorageData->PurchasedOffers)[1]->Progress->Steps)[1]->RequiredLevel = 9;
  // The required level is raised to 9, above the hero's 1, just for this check and put back
  // afterwards, as the loop below has to take the same step.
  EXPECT_EQ(failure(4, 1), "205 Step '1' is not available.");
  (*(*data->BankStorageData->PurchasedOffers)[1]->Progress->Steps)[1]->RequiredLevel = 1;

  for (int32_t day : {0, 1}) {
    SCOPED_TRACE(day);
    test::SceneCmdServer<TakeProgressivePrizeIn, TakeProgressivePrizeOut> server(*factory);
    Run(std::make_shared<TakeProgressivePrizeCmd>(4, day));
    EXPECT_EQ(server.Method(), "Bank.TakeProgressivePrize");
    EXPECT_EQ(server.SentJson(), R"({"i":4,"d":)" + std::to_string(day) + "}");
    TakeProgressivePrizeOut out;
    out.Guaranteed = json::FromJsonStr<std::shared_ptr<UnitedPrize>>(R"({"p":{"i":{"-1":2}}})");
    server.Reply(out);
    EXPECT_EQ(outcome, "ok");
    if (day == 0) {
      ASSERT_NE(Bank().PurchasedOffer(4), nullptr) << "a step is left";
      // The first step is only marked as taken. The offer has to stay as long as another step is
      // open, and the mark is what refuses a second try, with the same code 205 as a closed step
      // but another text.
      EXPECT_TRUE((*Bank().PurchasedOffer(4)->Progress->Steps)[0]->IsTaken);
      EXPECT_EQ(failure(4, 0), "205 Step '0' is taken.");
    }
  }
  EXPECT_EQ(Bank().PurchasedOffer(4), nullptr) << "every step taken";
  // Two days with 2 units at 50 each add 200 to the initial 10.
  EXPECT_EQ(data->AccountData->Resources->SoftCurrency, 210);
  EXPECT_TRUE(ReportedPrizes().empty()) << "retention steps claim without a report";

  std::vector<int32_t> announced;
  // Empties the queue until Dequeue gives null. Notices of other kinds are skipped, so only the
  // retention claims and their order are compared.
  while (const auto notice = std::as_const(*user).Notifications()->Dequeue()) {
    if (auto claimed =
            std::dynamic_pointer_cast<const ProgressivePrizeClaimedNotification>(notice)) {
      announced.push_back(claimed->Index());
    }
  }
  EXPECT_EQ(announced, (std::vector<int32_t>{0, 1}));
}

// All three refusals come before anything is sent. A plain number names an entry of the storage
// and a BankItemTypeId names a good, so 6 is the entry holding good 22, while 21 is looked up as a
// type and gives a different message from the missing entry 77.
TEST_F(BankStorageCmdsTest, AGoodThatIsNoInventoryGoodCannotBeMoved) {
  test::SceneCmdServer<MoveBankItemToInventoryIn> server(*factory);
  EXPECT_EQ(Run(std::make_shared<MoveBankItemToInventoryCmd>(6)),
            "202 [ 22 ] is not an inventory item.");
  EXPECT_EQ(Run(std::make_shared<MoveBankItemToInventoryCmd>(77)),
            "0 Couldn't find bank item with [ 77 ] id.");
  EXPECT_EQ(Run(std::make_shared<MoveBankItemToInventoryCmd>(static_cast<BankItemTypeId>(21))),
            "0 Bank item '21' was not found.");
  EXPECT_FALSE(server.Sent());
  // The request's log text names the good while the entry id is zero. Once an entry id is set, it
  // is shown in place of the type.
  MoveBankItemToInventoryIn logged;
  logged.TypeId = static_cast<BankItemTypeId>(-1);
  EXPECT_EQ(logged.ToString(), "SoftCurrency");
  logged.Id = 5;
  EXPECT_EQ(logged.ToString(), "5");
}

// The log command sends why the bank was opened: either the offer the player fell short of or the
// button clicked. Only the field of the given reason may appear in the sent record.
TEST_F(BankStorageCmdsTest, TheBankOpeningLogSendsTheShortfallWithoutTheWindow) {
  // The network command is made inside Execute, when the factory gets the order. The outer pointer
  // is shared with the factory's lambda, so the test can reach the latest command after each run.
  auto network = std::make_shared<std::shared_ptr<core::test::FakeNetworkCmd<
      FamilyCmdInput<GameCmdFamily, LogOpenBankIn>, FamilyCmdOutput<GameCmdFamily>>>>();
  factory->answerWith = [network](const NetworkCmdOrder& order) {
    *network = std::make_shared<core::test::FakeNetworkCmd<
        FamilyCmdInput<GameCmdFamily, LogOpenBankIn>, FamilyCmdOutput<GameCmdFamily>>>(
        order
            .CmdAs<FamilyCmdInput<GameCmdFamily, LogOpenBankIn>, FamilyCmdOutput<GameCmdFamily>>());
    (*network)->startOnExecute = true;
    return *network;
  };
  // Each exchange is ended, as a pending one holds the fixture's services.
  const auto end = [network] {
    (*network)->Ok(std::make_shared<FamilyCmdOutput<GameCmdFamily>>());
    (*network)->Finished();
  };
  std::make_shared<LogOpenBankCmd>(PurchaseReason::NotEnoughOffer(static_cast<OfferTypeId>(12)))
      ->Execute();
  ASSERT_TRUE(*network);
  EXPECT_EQ((*network)->input->ServerMethod, "LogOpenBank");
  // The shortfall is nested under its own key with the offer's type, and there is no "b" for the
  // window. The second record below is the reverse, with "b" alone.
  EXPECT_EQ(json::ToJsonStr((*network)->input->Value), R"({"m":{"m":1,"o":12}})");
  end();

  std::make_shared<LogOpenBankCmd>(PurchaseReason::BankClicked(BankButtonClickFrom::FormHeader))
      ->Execute();
  EXPECT_EQ(json::ToJsonStr((*network)->input->Value), R"({"b":2})");
  end();
}

// The inventory bed's player (pockets with two free slots, a bag with five) with arrows (item 7,
// stack 10) in the bank: 25 of them by good 70 in the entry list.
class BankMoveCmdTest : public BankStorageCmdsTest {
 protected:
  // The base constructor has already built a player over its own data, so statics, inventory and
  // bank are replaced first and the player is built anew.
  BankMoveCmdTest() {
    std::string statics = test::kInventoryBedStatics;
    // Position 1 is just behind the opening brace of the bed's JSON, and the trailing comma joins
    // the new section to those that follow.
    statics.insert(1, R"("d":{"i":[{"i":70,"v":{"i":7}}]},)");
    SetStatic(statics);
    data->InventoryData = json::FromJsonStr<std::shared_ptr<UserInventoryData>>(
        std::string(R"({"p":)") + test::kInventoryBedContainer + "}");
    data->BankStorageData = json::FromJsonStr<std::shared_ptr<UserBankStorageData>>(
        R"({"n":5,"b":[{"i":4,"t":70,"c":25}]})");
    // The old player is disposed before its replacement is made, and the model is pointed to the
    // new one, as it would otherwise still hold the disposed player.
    user->Dispose();
    user = std::make_shared<test::ModulesUser>(*model, data);
    model->player = user;
  }
  // The whole inventory as text, so that comparing two snapshots also covers the slot each item
  // lies in.
  std::string Pockets() const { return json::ToJsonStr(*data->InventoryData); }
};

// One move takes a single stack even with more slots free: 25 arrows less a stack of 10 leave 15.
// The change is made when the request is sent, so a rejection has to restore both the bank and the
// inventory.
TEST_F(BankMoveCmdTest, AMoveAppliesOneStackAtOnceAndARejectionTakesItBack) {
  const std::string before = Pockets();
  test::SceneCmdServer<MoveBankItemToInventoryIn> rejected(*factory);
  EXPECT_EQ(Run(std::make_shared<MoveBankItemToInventoryCmd>(static_cast<BankItemTypeId>(70))),
            "pending");
  EXPECT_EQ(rejected.Method(), "MoveBankItemToInventory");
  // A move by type fills "i" and leaves "d" at zero. The move by entry id further down does the
  // opposite.
  EXPECT_EQ(rejected.SentJson(), R"({"i":70,"d":0})");
  EXPECT_EQ(Bank().CountOf(static_cast<BankItemTypeId>(70)), 15) << "moved before the answer";
  EXPECT_NE(Pockets(), before);
  rejected.Reject();
  EXPECT_EQ(Bank().CountOf(static_cast<BankItemTypeId>(70)), 25);
  EXPECT_EQ(Pockets(), before) << "the placed items are gone again";

  test::SceneCmdServer<MoveBankItemToInventoryIn> server(*factory);
  Run(std::make_shared<MoveBankItemToInventoryCmd>(4));
  EXPECT_EQ(server.SentJson(), R"({"i":0,"d":4})");
  server.Reply();
  EXPECT_EQ(outcome, "ok");
  EXPECT_EQ(Bank().CountOf(4), 15);
}

// The scene bed's player, in the home sector whose furniture storage has one free furniture slot,
// with chairs (item 20, furniture) in the bank: `count` of them as entry 4.
class BankFurnitureMoveCmdTest : public BankStorageCmdsTest {
 protected:
  // Sets up statics, scene, bank and player from scratch, so a test can call it again with another
  // count without leftovers of the first. The data has to be in place before the new player is
  // built over it.
  void HoldChairs(int32_t count) {
    std::string statics = test::kSceneBedStatics;
    statics.insert(1, R"("d":{"i":[{"i":90,"v":{"i":20}}]},)");
    SetStatic(statics);
    test::FillSceneBedData(*data, test::SceneBedSector(), test::kSceneBedContainer, true);
    data->BankStorageData = json::FromJsonStr<std::shared_ptr<UserBankStorageData>>(
        R"({"n":5,"b":[{"i":4,"t":90,"c":)" + std::to_string(count) + "}]}");
    user->Dispose();
    user = std::make_shared<test::ModulesUser>(*model, data);
    model->player = user;
  }
  std::string Sector() const { return json::ToJsonStr(*data->SceneData); }
};

// Two chairs need two slots and only one is free, so the move is refused as a whole: no chair is
// placed, none leaves the bank and nothing is sent. One chair fits, and is moved ahead of the
// answer like the arrows.
TEST_F(BankFurnitureMoveCmdTest, FurnitureWithoutAFreeSlotForEachPieceIsRefusedBeforeItIsSent) {
  HoldChairs(2);
  const std::string before = Sector();
  test::SceneCmdServer<MoveBankItemToInventoryIn> refused(*factory);
  EXPECT_EQ(Run(std::make_shared<MoveBankItemToInventoryCmd>(4)),
            "0 Free slot of type 'Furniture' was not found.");
  EXPECT_FALSE(refused.Sent());
  EXPECT_EQ(Sector(), before);
  EXPECT_EQ(Bank().CountOf(4), 2);

  HoldChairs(1);
  // Taken after the second setup, as the rejection must lead back to this state.
  const std::string single = Sector();
  test::SceneCmdServer<MoveBankItemToInventoryIn> rejected(*factory);
  EXPECT_EQ(Run(std::make_shared<MoveBankItemToInventoryCmd>(4)), "pending");
  EXPECT_EQ(rejected.SentJson(), R"({"i":0,"d":4})");
  // Moving the only piece empties the entry, which is then dropped and not kept with a count of
  // zero. The rejection has to create it again.
  EXPECT_EQ(Bank().Item(4), nullptr) << "moved before the answer";
  rejected.Reject();
  EXPECT_EQ(Sector(), single);
  EXPECT_EQ(Bank().CountOf(4), 1);
}

class BankVisitCmdTest : public BankStorageCmdsTest {
 protected:
  // The visit's hand-overs to the main thread hold the player: run them before it goes.
  ~BankVisitCmdTest() override {
    // Disposing comes first, so the hand-overs drained next run against a player that is already
    // closed but still exists. Only then does the model let go of it.
    user->Dispose();
    events->Drain();
    model->player = nullptr;
  }

  std::shared_ptr<core::test::FakeErrorClassifier> classifier =
      std::make_shared<core::test::FakeErrorClassifier>();
  // Declared after the classifier because it is initialised from it. Members are destroyed in
  // reverse, so the slot also ends before the fixture's own reference.
  Slot<core::IErrorClassifier> classifierSlot{classifier};
};

// A visit waits for no answer: the storage is marked at once and one preliminary action is queued.
TEST_F(BankVisitCmdTest, TheVisitMarksTheStorageAndTravelsAsAnEmptyRecord) {
  // The base fixture sets neither the random state nor the preliminary data, so both are supplied
  // before the command runs.
  data->Random = std::make_shared<StatefulRandom>(77);
  data->PreliminaryData = std::make_shared<UserPreliminaryData>();
  EXPECT_FALSE(Bank().Visited());
  std::make_shared<VisitBankStorageCmd>()->Execute();
  EXPECT_TRUE(Bank().Visited());
  const auto actions = user->PreliminaryActions()->Actions();
  ASSERT_EQ(actions.size(), 1u);
  const std::string sent = json::ToJsonStr(actions[0]->ToDto());
  // The record has no fields, so its presence under the key is the whole message. Only this part
  // of the action's text is checked.
  EXPECT_NE(sent.find(R"("vb":{})"), std::string::npos) << sent;
}

}  // namespace
}  // namespace game
