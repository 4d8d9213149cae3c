// Buying an offer for game currency: the checks in order, the price of the purchase count, and
// the reply that pays, stores the bought offers and hands out the prizes.
#include "game/models/gameplay/modules/offers/commands/buy_resource_offer_cmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/modules/offers/user_offers_data.h"
#include "json/json_main.h"
#include "support/hero_fixture.h"
#include "support/scene_cmd_fixture.h"

namespace game {
namespace {

// Drives the purchase of an offer for crystals from the local checks to the server's reply. Run
// executes the command and returns its state: pending once a request is out, or the code and text
// of the reported error when a check stops it. The fake server holds the request until a test
// replies, and only then are crystals taken, offers stored and prizes given. The fixture starts
// with 10 crystals and three held offers, each made to pass or fail a different check.
constexpr auto kCrystalOffer = static_cast<OfferTypeId>(12);
constexpr auto kStoreOffer = static_cast<OfferTypeId>(13);
constexpr auto kUnknownOffer = static_cast<OfferTypeId>(14);

// Offer 12 costs 5 crystals once and 9 twice (its override says 1, which a purchase ignores);
// offer 13 has only a store price. Planks (good 20, item 3).
constexpr const char* kBuyOfferStatics =
    R"({"d":{"i":[{"i":20,"v":{"i":3}}]},"i":{"i":[{"i":3,"t":{"m":50}}]},"cr":{"r":[],"u":[]},)"
    R"("t":{"i":[{"i":12,"p":[{"p":{"r":{"g":5}},"c":1},{"p":{"r":{"g":9}},"c":2}]},)"
    R"({"i":13,"p":[{"p":{"p":4},"c":1}]}]}})";

class BuyResourceOfferCmdTest : public test::HeroFixture {
 protected:
  BuyResourceOfferCmdTest() {
    SetStatic(kBuyOfferStatics);
    data->AccountData = json::FromJsonStr<std::shared_ptr<UserAccountData>>(R"({"r":{"g":10}})");
    data->CraftingData = json::FromJsonStr<std::shared_ptr<UserCraftingData>>(R"({"b":[]})");
    data->BankStorageData = json::FromJsonStr<std::shared_ptr<UserBankStorageData>>(R"({"b":[]})");
    // Offer 12 has one purchase left and its own price of 1 crystal for two. Offer 13 is held but
    // has no crystal price, and offer 14 has no static type at all.
    data->OffersData = json::FromJsonStr<std::shared_ptr<UserOffersData>>(
        R"({"o":[{"i":12,"l":1,"p":{"p":{"p":{"r":{"g":1}},"c":2}}},{"i":13},{"i":14}]})");
  }
  // The callbacks write to the member outcome rather than a local, because a reply can arrive
  // after this function has returned.
  std::string Run(OfferTypeId offer, int32_t count) {
    outcome = "pending";
    auto cmd = std::make_shared<BuyResourceOfferCmd>(offer, count, BankTab{},
                                                     PurchaseReason::TriggerShown());
    cmd->IfOk([this] { outcome = "ok"; }).IfError([this] { outcome = "error"; });
    cmd->Execute();
    if (outcome != "error") return outcome;
    // Rethrowing the last reported exception gives access to its code; anything but a
    // LogicException escapes and fails the test.
    try {
      std::rethrow_exception(errorService->Reports().back().exception);
    } catch (const core::LogicException& e) {
      return std::to_string(e.Code()) + " " + e.what();
    }
  }
  double Crystals() const { return data->AccountData->Resources->Crystals; }

  std::string outcome;
};

using BuyOfferServer = test::SceneCmdServer<BuyResourceOfferIn, BuyResourceOfferOut>;

TEST_F(BuyResourceOfferCmdTest, TheChecksComeInOrderAndSendNothingWhenTheyFail) {
  BuyOfferServer server(*factory);
  EXPECT_EQ(Run(static_cast<OfferTypeId>(30), 1),
            "0 Offer of type '" + ToString(static_cast<OfferTypeId>(30)) + "' was not found.");
  EXPECT_EQ(Run(kStoreOffer, 1),
            "0 Offer '" + ToString(kStoreOffer) + "' has no appropriate price.");
  EXPECT_EQ(Run(kUnknownOffer, 1),
            "0 Offer '" + ToString(kUnknownOffer) + "' has no appropriate price.");
  // There are price rows for one and two purchases, so a count of 3 finds no price. This comes
  // before the usage check, which would refuse it too.
  EXPECT_EQ(Run(kCrystalOffer, 3),
            "0 Offer '" + ToString(kCrystalOffer) + "' has no appropriate price.");
  // Two purchases do have a price, 9 crystals, so the single one left is what stops this.
  EXPECT_EQ(Run(kCrystalOffer, 2),
            "0 Offer '" + ToString(kCrystalOffer) + "' has no more usages left.");
  data->AccountData->Resources->Crystals = 4;
  // With 4 crystals against a price of 5, the checks before it pass; only the error code is
  // compared, not its text.
  EXPECT_EQ(Run(kCrystalOffer, 1).substr(0, 2), "5 ");
  EXPECT_FALSE(server.Sent());
}

TEST_F(BuyResourceOfferCmdTest, TheReplyPaysTheCountsPriceStoresTheOfferAndGivesThePrize) {
  (*data->OffersData->Offers)[0]->PurchasesLeft.reset();
  BuyOfferServer server(*factory);
  // With the limit cleared above, a count of 2 passes the usage check and the request goes out.
  EXPECT_EQ(Run(kCrystalOffer, 2), "pending");
  EXPECT_EQ(server.Method(), "Offers.BuyResourceOffer");
  EXPECT_EQ(server.SentJson(), R"({"i":12,"p":2,"t":0,"r":{"w":3}})");
  EXPECT_EQ(Crystals(), 10) << "nothing before the reply";

  BuyResourceOfferOut out;
  out.GivenRewards = json::FromJsonStr<std::vector<std::shared_ptr<GivenOfferReward>>>(
      R"([{"o":{"i":77,"t":12}},{"p":{"p":{"i":{"20":4}}}}])");
  modelEvents->Deliver();
  server.Reply(out);
  EXPECT_EQ(outcome, "ok");
  // 10 - 9 = 1; the override would have left 9.
  EXPECT_EQ(Crystals(), 1) << "the price of two purchases, not the override";
  ASSERT_TRUE(data->BankStorageData->PurchasedOffers);
  ASSERT_EQ(data->BankStorageData->PurchasedOffers->size(), 1u);
  // The reply's id 77 is not kept: the storage gives its own number, starting from 1 here.
  EXPECT_EQ((*data->BankStorageData->PurchasedOffers)[0]->Id, 1) << "numbered by the storage";
  EXPECT_EQ(user->BankStorage()->CountOf(static_cast<BankItemTypeId>(20)), 4);
  EXPECT_FALSE(data->ReportsData) << "bought prizes are not reported";
  // The last of each change: the offers', then the bank storage's, then the account's.
  const auto recorded = modelEvents->Recorded();
  // Finds the last record that starts with the name, as rfind at position 0 is a prefix test; it
  // gives -1 when there is none.
  const auto last = [&recorded](const std::string& name) {
    long found = -1;
    for (size_t i = 0; i < recorded.size(); ++i) {
      if (recorded[i].rfind(name, 0) == 0) found = static_cast<long>(i);
    }
    return found;
  };
  // Without this check a missing offers event, at -1, would pass the order comparison below.
  EXPECT_GE(last("OffersWrapper.OnChanged"), 0);
  EXPECT_LT(last("OffersWrapper.OnChanged"), last("BankStorageWrapper.OnChanged"));
  EXPECT_LT(last("BankStorageWrapper.OnChanged"), last("AccountWrapper.OnChanged"));
}

}  // namespace
}  // namespace game
