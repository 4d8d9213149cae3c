// The stand-in's credit of a store purchase by its custom data: a premium bought, upgraded twice
// and the loyalty program's premium track bought, each credited once from the purchase's time;
// a purchase whose custom data the rules refuse is answered InvalidPaymentData and credits
// nothing.

#include "apps/local_server/purchase_credit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "apps/local_server/bank_rules.h"
#include "apps/local_server/billing_handlers.h"
#include "apps/local_server/loyalty_records.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/shop_rules.h"
#include "apps/local_server/world.h"
#include "json/json_main.h"
#include "support/stand_in_player_fixture.h"

namespace local_server {
namespace {

constexpr int64_t kDayMs = 24LL * 60 * 60 * 1000;

struct CreditTestStart {
  std::string TransactionId;
  JSON_RECORD(CreditTestStart, JF(TransactionId, "txId"));
};

struct CreditTestResult {
  int32_t Result = 0;
  JSON_RECORD(CreditTestResult, JF(Result, "r"));
};

struct CreditTestProcess {
  std::vector<CreditTestResult> Results;
  JSON_RECORD(CreditTestProcess, JF(Results, "p"));
};

// The store's price rows the premium purchases use.
struct StorePrice {
  int32_t id;
  std::string sku;
};
const StorePrice kPrice7D{4, "premium_7d"};
const StorePrice kPrice30D{5, "premium_30d"};
const StorePrice kPriceTo30D{7, "premium_7d_to_30d"};
const StorePrice kPriceToUltra{8, "premium_30d_to_ultra"};
const StorePrice kPriceTrack{9, "loyalty_premium_track"};
const StorePrice kPricePack100{1, "crystals_100"};
const StorePrice kPricePack1200{10, "crystals_1200"};
const StorePrice kPriceStarter{3, "offer_pack"};
const StorePrice kPriceBlueprint{13, "blueprint_offer"};
const StorePrice kPriceBlueprintSale{14, "blueprint_offer_sale"};

// The client's custom data of a crystal pack bought on the bank's Crystals tab.
const std::string kPackData = R"({"t":100,"r":{"t":0}})";

std::string OfferData(int32_t type) { return R"({"o":)" + std::to_string(type) + R"(,"t":0})"; }
std::string UpgradeData(int32_t from, int32_t to) {
  return R"({"s":{"c":)" + std::to_string(from) + R"(,"n":)" + std::to_string(to) + "}}";
}
std::string TrackData(int32_t type, int32_t run) {
  return R"({"l":{"t":)" + std::to_string(type) + R"(,"i":)" + std::to_string(run) + "}}";
}

class PurchaseCreditTest : public test::StandInPlayerFixture {
 protected:
  // Starts a purchase at `price` for `customData` and has the App Store process it; the result.
  int32_t Buy(const StorePrice& price, const std::string& customData) {
    const std::string start = R"({"pd":{"p":)" + std::to_string(price.id) +
                              R"(,"a":1.99,"c":"USD","m":13},"gd":{"i":")" + account.SocialId() +
                              R"("},"ak":"test-app","si":1,"cd":)" + json::ToJsonStr(customData) +
                              "}";
    const BillingReply started = billing.Handle("/billing/apple/start", start);
    EXPECT_EQ(started.status, 200) << started.body;
    const std::string transaction =
        json::FromJsonStr<CreditTestStart>(started.body).value_or(CreditTestStart{}).TransactionId;
    const std::string payload =
        R"({"t":")" + transaction + R"(","i":")" + account.SocialId() + R"("})";
    const std::string order = "order-" + std::to_string(++_orders);
    const BillingReply processed = billing.Handle(
        "/billing/apple/process",
        R"({"us":")" + account.SocialId() + R"(","ak":"test-app","p":[{"p":")" + price.sku +
            R"(","t":")" + order + R"(","dp":)" + json::ToJsonStr(payload) + "}]}");
    EXPECT_EQ(processed.status, 200) << processed.body;
    const CreditTestProcess answer =
        json::FromJsonStr<CreditTestProcess>(processed.body).value_or(CreditTestProcess{});
    return answer.Results.size() == 1 ? answer.Results.front().Result : -1;
  }
  // The held status offers' types and ends.
  std::vector<std::pair<int32_t, std::optional<int64_t>>> HeldPremiums() {
    std::vector<std::pair<int32_t, std::optional<int64_t>>> held;
    for (const PurchasedOffer& offer : Kept().Bank.PurchasedOffers) {
      if (offer.RewardType == offer_rewards::kStatus) held.emplace_back(offer.TypeId, offer.Until);
    }
    return held;
  }
  bool TrackBought() {
    return Kept().Loyalty.Programs->find(loyalty_types::kPaid)->second.IsPurchased;
  }
  double Crystals() { return Kept().Account.Resources.Crystals; }
  const ShopOffer* HeldOffer(const PlayerState& state, int32_t type) {
    if (!state.Offers.Offers) return nullptr;
    for (const ShopOffer& offer : *state.Offers.Offers) {
      if (offer.TypeId == type) return &offer;
    }
    return nullptr;
  }
  // The count of the stored good `type`, over every entry.
  static int32_t Stored(const PlayerState& state, int32_t type) {
    int32_t count = 0;
    for (const BankEntry& entry : state.Bank.NewBankItems.value_or(std::vector<BankEntry>{})) {
      if (entry.TypeId == type) count += entry.Count;
    }
    return count;
  }
  size_t Transactions() {
    const PlayerState kept = Kept();
    return kept.Transactions.Transactions ? kept.Transactions.Transactions->size() : 0;
  }

  BillingHandlers billing{world};

 private:
  int32_t _orders = 0;
};

TEST_F(PurchaseCreditTest, APremiumIsBoughtAndUpgradedTwiceEachFromItsPurchaseTime) {
  using offer_types::kPremium30D;
  using offer_types::kPremium7D;
  using offer_types::kUltra30D;
  const int64_t start = kStartMs;
  EXPECT_TRUE(HeldPremiums().empty());

  EXPECT_EQ(Buy(kPrice7D, OfferData(kPremium7D)), purchase_results::kSuccessSendToGs);
  using Held = std::vector<std::pair<int32_t, std::optional<int64_t>>>;
  EXPECT_EQ(HeldPremiums(), (Held{{kPremium7D, start + 7 * kDayMs}}));

  clock.Advance(std::chrono::hours(1));
  EXPECT_EQ(Buy(kPriceTo30D, UpgradeData(kPremium7D, kPremium30D)),
            purchase_results::kSuccessSendToGs);
  EXPECT_EQ(HeldPremiums(), (Held{{kPremium30D, start + kDayMs / 24 + 30 * kDayMs}}));

  clock.Advance(std::chrono::hours(1));
  EXPECT_EQ(Buy(kPriceToUltra, UpgradeData(kPremium30D, kUltra30D)),
            purchase_results::kSuccessSendToGs);
  EXPECT_EQ(HeldPremiums(), (Held{{kUltra30D, start + kDayMs / 12 + 30 * kDayMs}}));
  EXPECT_EQ(Transactions(), 3U);

  EXPECT_FALSE(TrackBought());
  EXPECT_EQ(Buy(kPriceTrack, TrackData(loyalty_types::kPaid, 0)),
            purchase_results::kSuccessSendToGs);
  EXPECT_TRUE(TrackBought());
  EXPECT_EQ(Transactions(), 4U);
}

TEST_F(PurchaseCreditTest, APurchaseTheRulesRefuseCreditsNothing) {
  using offer_types::kPremium30D;
  using offer_types::kPremium7D;
  using offer_types::kUltra30D;
  struct Case {
    const char* what;
    StorePrice price;
    std::string customData;
  };
  const std::vector<Case> notHeld = {
      {"an upgrade of a premium not held", kPriceTo30D, UpgradeData(kPremium7D, kPremium30D)},
      {"a premium at another's price", kPrice30D, OfferData(kPremium7D)},
      {"the paid track of another run", kPriceTrack, TrackData(loyalty_types::kPaid, 1)},
      {"the weekly program", kPriceTrack, TrackData(loyalty_types::kWeekly, 0)},
  };
  // Then with the 7-day premium and the track bought.
  const std::vector<Case> held = {
      {"the premium held already", kPrice7D, OfferData(kPremium7D)},
      {"an upgrade the type does not list", kPriceToUltra, UpgradeData(kPremium7D, kUltra30D)},
      {"an upgrade at another upgrade's price", kPriceToUltra,
       UpgradeData(kPremium7D, kPremium30D)},
      {"the track bought already", kPriceTrack, TrackData(loyalty_types::kPaid, 0)},
  };
  const auto expectRefused = [&](const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      const PlayerState before = Kept();
      EXPECT_EQ(Buy(c.price, c.customData), purchase_results::kInvalidPaymentData);
      const PlayerState after = Kept();
      EXPECT_EQ(json::ToJsonStr(after.Bank), json::ToJsonStr(before.Bank));
      EXPECT_EQ(json::ToJsonStr(after.Loyalty), json::ToJsonStr(before.Loyalty));
      EXPECT_EQ(json::ToJsonStr(after.Transactions), json::ToJsonStr(before.Transactions));
      EXPECT_EQ(after.Revision, before.Revision);
    }
  };
  expectRefused(notHeld);
  ASSERT_EQ(Buy(kPrice7D, OfferData(kPremium7D)), purchase_results::kSuccessSendToGs);
  ASSERT_EQ(Buy(kPriceTrack, TrackData(loyalty_types::kPaid, 0)),
            purchase_results::kSuccessSendToGs);
  expectRefused(held);
}

// A crystal pack credits its crystals and bonus; the same price named as an offer's is judged as
// that offer, never as the pack.
TEST_F(PurchaseCreditTest, ACrystalPackCreditsItsCrystalsAndBonusOnlyAsAPack) {
  double before = Crystals();
  EXPECT_EQ(Buy(kPricePack1200, kPackData), purchase_results::kSuccessSendToGs);
  EXPECT_EQ(Crystals() - before, 1200 + 150);
  before = Crystals();
  EXPECT_EQ(Buy(kPricePack100, ""), purchase_results::kSuccessSendToGs);
  EXPECT_EQ(Crystals() - before, 100 + 10);
  EXPECT_EQ(Transactions(), 2U);

  before = Crystals();
  EXPECT_EQ(Buy(kPricePack100, OfferData(offer_types::kStarterPack)),
            purchase_results::kInvalidPaymentData);
  EXPECT_EQ(Crystals(), before);
  EXPECT_EQ(Transactions(), 2U);
}

// The store offer gives its guaranteed prize once and brings the triggered blueprint offer with
// its overrides; that one is bought at its override's price and gives the override's reward.
TEST_F(PurchaseCreditTest, TheStoreOfferGivesItsPrizeOnceAndTriggersTheBlueprintOffer) {
  const PlayerState start = Kept();
  ASSERT_NE(HeldOffer(start, offer_types::kStarterPack), nullptr);
  EXPECT_EQ(HeldOffer(start, offer_types::kBlueprintTrigger), nullptr);

  EXPECT_EQ(Buy(kPriceStarter, OfferData(offer_types::kStarterPack)),
            purchase_results::kSuccessSendToGs);
  const PlayerState bought = Kept();
  EXPECT_EQ(HeldOffer(bought, offer_types::kStarterPack), nullptr);
  EXPECT_EQ(bought.Account.Resources.Crystals - start.Account.Resources.Crystals, 200);
  EXPECT_EQ(Stored(bought, bank_goods::kStoneAxe) - Stored(start, bank_goods::kStoneAxe), 1);
  const ShopOffer* trigger = HeldOffer(bought, offer_types::kBlueprintTrigger);
  ASSERT_NE(trigger, nullptr);
  EXPECT_EQ(trigger->PurchasesLeft, 1);
  ASSERT_TRUE(trigger->PriceOverride && trigger->RewardOverride && trigger->ExpireTime);
  EXPECT_GT(*trigger->ExpireTime, kStartMs);
  EXPECT_NE(trigger->PriceOverride->Text.find(R"("p":{"p":14})"), std::string::npos);

  // Bought once: a second purchase of either is refused.
  EXPECT_EQ(Buy(kPriceStarter, OfferData(offer_types::kStarterPack)),
            purchase_results::kInvalidPaymentData);
  EXPECT_EQ(Buy(kPriceBlueprint, OfferData(offer_types::kBlueprintTrigger)),
            purchase_results::kInvalidPaymentData);

  EXPECT_EQ(Buy(kPriceBlueprintSale, OfferData(offer_types::kBlueprintTrigger)),
            purchase_results::kSuccessSendToGs);
  const PlayerState after = Kept();
  // A blueprint not learnt yet is learnt; the others wait in the bank storage.
  const auto learnt =
      static_cast<int32_t>(after.Crafting.Blueprints.size() - bought.Crafting.Blueprints.size());
  EXPECT_EQ(Stored(after, bank_goods::kBlueprint) - Stored(bought, bank_goods::kBlueprint) + learnt,
            3);
  EXPECT_EQ(HeldOffer(after, offer_types::kBlueprintTrigger), nullptr);
  EXPECT_EQ(Buy(kPriceBlueprintSale, OfferData(offer_types::kBlueprintTrigger)),
            purchase_results::kInvalidPaymentData);
  EXPECT_EQ(Transactions(), 2U);
}

// An offer whose reward is not guaranteed waits in the bank storage as a purchased offer.
TEST_F(PurchaseCreditTest, AStoreOfferOfRetentionDaysWaitsInTheBankStorage) {
  world.Change([](World& w) {
    w.Accounts.front().Player->Offers.Offers->push_back(
        ShopOffer{offer_types::kRetentionPack1, 1, std::nullopt, std::nullopt, std::nullopt});
    return 0;
  });
  const size_t before = Kept().Bank.PurchasedOffers.size();
  const double crystals = Crystals();
  // The retention pack is sold at the 550 crystals' price: as an offer, it gives no crystals.
  EXPECT_EQ(Buy(StorePrice{2, "crystals_550"}, OfferData(offer_types::kRetentionPack1)),
            purchase_results::kSuccessSendToGs);
  const PlayerState after = Kept();
  ASSERT_EQ(after.Bank.PurchasedOffers.size(), before + 1);
  const PurchasedOffer& waiting = after.Bank.PurchasedOffers.back();
  EXPECT_EQ(waiting.TypeId, offer_types::kRetentionPack1);
  ASSERT_TRUE(waiting.Progress);
  EXPECT_EQ(waiting.Progress->Steps.size(), 3U);
  EXPECT_EQ(Crystals(), crystals);
  EXPECT_EQ(HeldOffer(after, offer_types::kRetentionPack1), nullptr);
}

TEST_F(PurchaseCreditTest, AnOfferPurchaseTheRulesRefuseCreditsNothing) {
  struct Case {
    const char* what;
    StorePrice price;
    std::string customData;
  };
  const std::vector<Case> cases = {
      {"an offer the player does not hold", kPriceBlueprint,
       OfferData(offer_types::kBlueprintTrigger)},
      {"an offer type the static set lacks", kPriceStarter, OfferData(99)},
      {"an offer at another price", kPricePack1200, OfferData(offer_types::kStarterPack)},
      {"an offer sold for crystals", kPricePack100, OfferData(offer_types::kSurvivalPack)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PlayerState before = Kept();
    EXPECT_EQ(Buy(c.price, c.customData), purchase_results::kInvalidPaymentData);
    const PlayerState after = Kept();
    EXPECT_EQ(json::ToJsonStr(after.Bank), json::ToJsonStr(before.Bank));
    EXPECT_EQ(json::ToJsonStr(after.Offers), json::ToJsonStr(before.Offers));
    EXPECT_EQ(json::ToJsonStr(after.Account), json::ToJsonStr(before.Account));
    EXPECT_EQ(after.Revision, before.Revision);
  }
}

}  // namespace
}  // namespace local_server
