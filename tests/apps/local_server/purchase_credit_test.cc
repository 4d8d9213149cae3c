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

}  // namespace
}  // namespace local_server
