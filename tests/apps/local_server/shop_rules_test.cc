// The stand-in's shop: buying an offer for crystals, opening a bought gacha offer and taking the
// days of a retention offer, each through the user request with its refusals in order.

#include "apps/local_server/shop_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "apps/local_server/game_handlers.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/reward_rules.h"
#include "apps/local_server/world_store.h"
#include "json/json_main.h"
#include "support/stand_in_player_fixture.h"

namespace local_server {
namespace {

// The new bank items may hold several entries of one good, so the counts are added up. A missing
// list counts as 0.
int32_t ShopBankCountOf(const PlayerState& state, int32_t good) {
  int32_t count = 0;
  for (const BankEntry& entry : state.Bank.NewBankItems.value_or(std::vector<BankEntry>{})) {
    if (entry.TypeId == good) count += entry.Count;
  }
  return count;
}

// The pointer leads into the given state and is valid only as long as that state and its offer
// list. Callers that read through it keep the state in a local; null means no list or no such
// offer.
const ShopOffer* ShopOfferOf(const PlayerState& state, int32_t typeId) {
  if (!state.Offers.Offers) return nullptr;
  for (const ShopOffer& offer : *state.Offers.Offers) {
    if (offer.TypeId == typeId) return &offer;
  }
  return nullptr;
}

// Builds the request bodies for the shop commands. The input is pasted unchanged under "o", so it
// must already be valid JSON: two purchases of type 7 become {"r":1,"o":{"i":7,"p":2,"r":{}}}.
class ShopCommandsTest : public test::StandInPlayerFixture {
 protected:
  GameReply Send(const std::string& method, const std::string& input) {
    return handlers.Handle(Request(method, R"({"r":1,"o":)" + input + "}"));
  }
  GameReply Buy(int32_t typeId, int32_t count) {
    return Send("Offers.BuyResourceOffer", R"({"i":)" + std::to_string(typeId) + R"(,"p":)" +
                                               std::to_string(count) + R"(,"r":{}})");
  }
  // A refused reply carries its message in the json field. The ASSERT leaves only this helper, so
  // the calling test goes on after a failure here.
  void ExpectShopFault(const GameReply& reply, int32_t code, const std::string& text) {
    ASSERT_TRUE(reply.isFault) << reply.json;
    EXPECT_EQ(reply.faultCode, code);
    EXPECT_EQ(reply.json, text);
  }
};

TEST_F(ShopCommandsTest, ANewPlayerHoldsTheOffersAndARetentionOfferWithItsDaysADayApart) {
  const PlayerState state = Kept();
  ASSERT_NE(ShopOfferOf(state, offer_types::kSurvivalPack), nullptr);
  EXPECT_EQ(ShopOfferOf(state, offer_types::kSurvivalPack)->PurchasesLeft, 3);
  EXPECT_EQ(ShopOfferOf(state, offer_types::kStarterPack)->PurchasesLeft, 1);
  // An offer without a purchase limit has no value here at all, in contrast to one with 0 uses
  // left.
  EXPECT_FALSE(ShopOfferOf(state, offer_types::kDistantGacha1)->PurchasesLeft);
  // The retention offer and a gacha offer wait in the bank, in that order.
  ASSERT_EQ(state.Bank.PurchasedOffers.size(), 2U);
  const PurchasedOffer& retention = state.Bank.PurchasedOffers.front();
  EXPECT_EQ(retention.TypeId, offer_types::kRetentionPack1);
  EXPECT_EQ(state.Bank.PurchasedOffers.back().TypeId, offer_types::kDistantGacha1);
  // The newest purchased offer stands at the back and holds the last id given out. The later tests
  // rely on this when they take back() after buying.
  EXPECT_EQ(state.Bank.PurchasedOffers.back().Id, state.Bank.LastPurchasedOfferId);
  ASSERT_TRUE(retention.Progress);
  ASSERT_EQ(retention.Progress->Steps.size(), 3U);
  // Steps are keyed by day, starting from 0. Day 0 is open from the start and each later day opens
  // one day after the one before, so day 2 opens two day lengths after day 0.
  const int64_t day0 = *retention.Progress->Steps.find(0)->second.AvailableSince;
  EXPECT_LE(day0, state.NormalizationTime);
  EXPECT_EQ(*retention.Progress->Steps.find(2)->second.AvailableSince, day0 + 2 * kRetentionDayMs);
}

TEST_F(ShopCommandsTest, BuyingForCrystalsChargesTheCountsPriceGivesEachPrizeAndLowersTheUses) {
  const PlayerState before = Kept();
  // Two purchases take the price for two (36), not twice the price for one.
  const test::StandInReplyRecord reply = Read(Buy(offer_types::kSurvivalPack, 2));
  ASSERT_TRUE(reply.Output);
  // Each purchase gives its own prize entry instead of one doubled entry. The checks below show
  // where the amounts land: key 3 adds 2 x 10 pine logs to the bank, key -1 adds 2 x 50 to the
  // soft currency.
  const std::string prize = R"({"p":{"i":{"3":10,"-1":50}}})";
  EXPECT_EQ(reply.Output->Text, R"({"g":[{"p":)" + prize + R"(},{"p":)" + prize + "}]}");
  const PlayerState after = Kept();
  EXPECT_DOUBLE_EQ(after.Account.Resources.Crystals, before.Account.Resources.Crystals - 36);
  EXPECT_DOUBLE_EQ(after.Account.Resources.SoftCurrency,
                   before.Account.Resources.SoftCurrency + 100);
  EXPECT_EQ(ShopBankCountOf(after, bank_goods::kPineLog),
            ShopBankCountOf(before, bank_goods::kPineLog) + 20);
  EXPECT_EQ(ShopOfferOf(after, offer_types::kSurvivalPack)->PurchasesLeft, 1);
  // The revision goes up once for the request, not once for each of the two purchases.
  EXPECT_EQ(after.Revision, before.Revision + 1);

  // One use left: two are refused; the last one removes the offer.
  ExpectShopFault(Buy(offer_types::kSurvivalPack, 2), 0,
                  "Offer 'SurvivalPack' has no more usages left.");
  Read(Buy(offer_types::kSurvivalPack, 1));
  EXPECT_EQ(ShopOfferOf(Kept(), offer_types::kSurvivalPack), nullptr);
}

TEST_F(ShopCommandsTest, ARefusedPurchaseNamesTheOfferAndChangesNothing) {
  // One refused purchase: what is bought, how many, and the exact fault expected.
  struct Case {
    int32_t typeId;
    int32_t count;
    int32_t code;
    std::string text;
  };
  // A known type is named in the message while an unknown one appears as its number. The retention
  // pack is refused as not found because it waits among the purchased offers and is not on sale.
  const std::vector<Case> cases = {
      {offer_types::kRetentionPack1, 1, 0, "Offer of type 'RetentionPack1' was not found."},
      {99, 1, 0, "Offer of type '99' was not found."},
      // A store price is no price in game currency; no row for three purchases.
      {offer_types::kStarterPack, 1, 0, "Offer 'StarterPack' has no appropriate price."},
      {offer_types::kDistantGacha1, 3, 0, "Offer 'DistantGacha1' has no appropriate price."},
      {offer_types::kDistantGacha1, 0, 0, "Offer 'DistantGacha1' has no appropriate price."},
  };
  // The world is brought to the request's time before the rules run; what a purchase touches
  // stays as it was.
  const auto shopParts = [this] {
    // The parts are compared as text, so a change in any serialized field of the account, bank or
    // offers is noticed, and so is a raised revision.
    const PlayerState state = Kept();
    return std::to_string(state.Revision) + json::ToJsonStr(state.Account) +
           json::ToJsonStr(state.Bank) + json::ToJsonStr(state.Offers);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Taken anew for each case, so a change made by one case is not blamed on the next.
    const std::string before = shopParts();
    ExpectShopFault(Buy(c.typeId, c.count), c.code, c.text);
    EXPECT_EQ(shopParts(), before);
  }
  // An offer held without uses left is refused for its uses, not as missing.
  world.Change([](World& w) {
    for (ShopOffer& offer : *w.Accounts.front().Player->Offers.Offers) {
      if (offer.TypeId == offer_types::kSurvivalPack) offer.PurchasesLeft = 0;
    }
  });
  ExpectShopFault(Buy(offer_types::kSurvivalPack, 1), 0,
                  "Offer 'SurvivalPack' has no more usages left.");
  // The account cannot pay 30 crystals.
  world.Change([](World& w) { w.Accounts.front().Player->Account.Resources.Crystals = 29; });
  const GameReply poor = Buy(offer_types::kDistantGacha1, 1);
  ASSERT_TRUE(poor.isFault);
  // Too few resources has its own fault code, unlike the refusals above, which use 0.
  EXPECT_EQ(poor.faultCode, 5);
  EXPECT_DOUBLE_EQ(Kept().Account.Resources.Crystals, 29);
}

TEST_F(ShopCommandsTest, ABoughtGachaOfferWaitsInTheBankAndOpensIntoTheDrawnPools) {
  const test::StandInReplyRecord bought = Read(Buy(offer_types::kDistantGacha1, 1));
  const PlayerState before = Kept();
  // The two offers of a new player and the bought one, which is added at the back.
  ASSERT_EQ(before.Bank.PurchasedOffers.size(), 3U);
  const PurchasedOffer offer = before.Bank.PurchasedOffers.back();
  EXPECT_EQ(offer.TypeId, offer_types::kDistantGacha1);
  EXPECT_EQ(offer.RewardType, offer_rewards::kGacha);
  ASSERT_TRUE(bought.Output);
  // The reply holds the purchased offer itself under "o" where a direct purchase has prizes under
  // "p"; the prizes are drawn only on opening.
  EXPECT_EQ(bought.Output->Text, R"({"g":[{"o":)" + json::ToJsonStr(offer) + "}]}");

  const std::string id = std::to_string(offer.Id);
  const test::StandInReplyRecord opened = Read(Send("OpenPurchasedOffer", R"({"i":)" + id + "}"));
  ASSERT_TRUE(opened.Output);
  // Two draws from the first pool, one from the second; the first pool's draws come first.
  ServerDraws draws = ServerDraws::Seeded(account.Id);
  // The expected prizes are worked out with a second generator seeded with the account id. It must
  // make the same draws in the same order as the opening does, or the two results drift apart.
  const std::vector<std::pair<int32_t, int32_t>> firstPool = {{3, 4}, {-1, 25}};
  const auto first = firstPool[static_cast<size_t>(draws.Below(2))];
  const auto second = firstPool[static_cast<size_t>(draws.Below(2))];
  PrizeCounts expected;
  expected.Add(first.first, first.second);
  // A repeated draw is merged into one entry: {3, 4} twice gives 3 with count 8. Two different
  // draws stay in the order drawn, which matters because the reply is compared as text.
  if (second.first == first.first) {
    expected.find(first.first)->second += second.second;
  } else {
    expected.Add(second.first, second.second);
  }
  EXPECT_EQ(opened.Output->Text,
            R"({"g":{"p":{"i":)" + json::ToJsonStr(expected) + R"(},"s":{"i":{"0":5}}}})");
  const PlayerState after = Kept();
  // Opening removes the offer, bringing the bank back to two, which is why opening the same id
  // again is refused below.
  EXPECT_EQ(after.Bank.PurchasedOffers.size(), 2U);
  EXPECT_DOUBLE_EQ(after.Account.Resources.Crystals, before.Account.Resources.Crystals + 5);

  ExpectShopFault(Send("OpenPurchasedOffer", R"({"i":)" + id + "}"), 200,
                  "User doesn't have purchased offer with id '" + id + "'.");
}

TEST_F(ShopCommandsTest, RetentionDaysAreTakenOnceEachWhenOpenAndTheLastRemovesTheOffer) {
  const PlayerState start = Kept();
  // A copy from before any day is taken; the new player's retention offer is the first in the
  // bank.
  const PurchasedOffer retention = start.Bank.PurchasedOffers.front();
  const std::string id = std::to_string(retention.Id);
  const auto take = [&](int32_t day) {
    return Send("Bank.TakeProgressivePrize",
                R"({"i":)" + id + R"(,"d":)" + std::to_string(day) + "}");
  };
  const test::StandInReplyRecord day0 = Read(take(0));
  ASSERT_TRUE(day0.Output);
  EXPECT_EQ(day0.Output->Text, R"({"p":{"p":{"i":{"-1":100}}}})");
  EXPECT_DOUBLE_EQ(Kept().Account.Resources.SoftCurrency,
                   start.Account.Resources.SoftCurrency + 100);

  // The refusals differ by code: 205 for a day that exists but is taken or not yet open, 0 for a
  // day the offer does not have, and 200 for an unknown offer id.
  ExpectShopFault(take(0), 205, "Step '0' is taken.");
  ExpectShopFault(take(1), 205, "Step '1' is not available.");
  ExpectShopFault(take(7), 0,
                  "Purchased offer with id '" + id + "' has no retention day '7' progress.");
  ExpectShopFault(Send("Bank.TakeProgressivePrize", R"({"i":999,"d":0})"), 200,
                  "User doesn't have purchased offer with id '999'.");

  // Two days later both remaining days are open; the last one taken empties the offer.
  world.Change([&](World& w) {
    for (auto& [index, step] :
         w.Accounts.front().Player->Bank.PurchasedOffers.front().Progress->Steps) {
      // Moves the opening time of the later days into the past instead of moving the clock. Day 0
      // is left as it is because it has already been taken.
      if (index > 0) step.AvailableSince = start.NormalizationTime - 1;
    }
  });
  // The new player's waiting gacha offer stays.
  Read(take(2));
  // Day 2 is taken before day 1, so the order is free, and the offer stays as long as one day is
  // untaken.
  EXPECT_EQ(Kept().Bank.PurchasedOffers.size(), 2U);
  Read(take(1));
  ASSERT_EQ(Kept().Bank.PurchasedOffers.size(), 1U);
  EXPECT_EQ(Kept().Bank.PurchasedOffers.front().TypeId, offer_types::kDistantGacha1);
}

TEST_F(ShopCommandsTest, AGachaOfferWithoutProgressHasNoRetentionDays) {
  Read(Buy(offer_types::kDistantGacha1, 1));
  const std::string id = std::to_string(Kept().Bank.PurchasedOffers.back().Id);
  // An offer with no progress at all gets 204, which sets it apart from an offer that has progress
  // but lacks the day asked for.
  ExpectShopFault(Send("Bank.TakeProgressivePrize", R"({"i":)" + id + R"(,"d":0})"), 204,
                  "Purchased offer with id '" + id + "' has no retention progress.");
}

}  // namespace
}  // namespace local_server
