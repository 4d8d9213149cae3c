// Prizes claimed through the bank storage: items, chests and ad rewards in map order, the
// results and reports they leave, united prizes, answers that carry their own result, and the
// prizes refused whole before anything is given.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/ads/user_ads_data.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/modules/reports/user_reports_data.h"
#include "json/json_main.h"
#include "support/hero_fixture.h"

namespace game {
namespace {

// The lifetime of an ad reward counts from this fixed moment.
const base::DateTime kClaimsNow = base::DateTime(2026, 12, 29, 8, 0, 0);

// Goods: soft currency (50 a unit), planks (item 3) and a blueprint item 30 teaching blueprint
// 500; chest types 7 and 8; the ad reward type 5 (lifetime one hour).
constexpr const char* kClaimStatics =
    R"({"d":{"i":[{"i":-1,"r":{"r":{"t":50}}},{"i":20,"v":{"i":3}},{"i":21,"v":{"i":30}}]},)"
    R"("i":{"i":[{"i":3,"t":{"m":50}},{"i":30,"t":{"m":5},"b":{"b":500}}]},)"
    R"("cr":{"r":[],"u":[{"i":500}]},"ru":{"i":[{"i":7},{"i":8}]},)"
    R"("ad":{"r":[{"i":5,"l":36000000000}]}})";

class BankStorageClaimsTest : public test::HeroFixture {
 protected:
  // The tests rely on these starting values: 10 soft currency, no learnt blueprint, and a bank in
  // the entry-list form without chests.
  BankStorageClaimsTest() {
    SetStatic(kClaimStatics);
    data->NormalizationTime = kClaimsNow;
    data->AccountData = json::FromJsonStr<std::shared_ptr<UserAccountData>>(R"({"r":{"t":10}})");
    data->CraftingData = json::FromJsonStr<std::shared_ptr<UserCraftingData>>(R"({"b":[]})");
    // "ci" is the last chest id used, so the first chest given gets id 5.
    data->BankStorageData =
        json::FromJsonStr<std::shared_ptr<UserBankStorageData>>(R"({"n":1,"ci":4,"b":[]})");
  }
  SpBankStorageWrapper& Bank() { return *user->BankStorage(); }
  static std::shared_ptr<Prize> PrizeOf(const std::string& json) {
    return json::FromJsonStr<std::shared_ptr<Prize>>(json);
  }
  // A chest list that was never created reads as "null", which differs from an empty "[]".
  std::string Chests() const { return json::ToJsonStr(data->BankStorageData->Chests); }
  // An absent reports part or an absent list counts as no reports, so tests can call this before
  // the first claim.
  size_t ReportCount() const {
    return data->ReportsData && data->ReportsData->All ? data->ReportsData->All->size() : 0;
  }
  // The claim's failure as "code message".
  static std::string ClaimFailure(const std::function<void()>& claim) {
    // Another kind of exception passes through and fails the test, while a claim that succeeds
    // returns a text no expected error equals.
    try {
      claim();
    } catch (const core::LogicException& e) {
      return std::to_string(e.Code()) + " " + e.what();
    }
    return "<no failure>";
  }
  // Ids come in stored order, so a comparison also checks the order in which rewards were added.
  std::vector<int32_t> AdIds() const {
    std::vector<int32_t> ids;
    if (data->AdsData && data->AdsData->Rewards) {
      for (const auto& reward : *data->AdsData->Rewards) ids.push_back(reward->Id);
    }
    return ids;
  }
};

TEST_F(BankStorageClaimsTest, AClaimGivesItemsThenChestsThenAdsAndReportsWhatItDid) {
  // Chest type 8 is written before 7 on purpose: the ids below show that chests follow the order
  // of the map, not of the type numbers.
  const auto prize = PrizeOf(R"({"i":{"-1":2,"21":2},"c":{"8":1,"7":2},"a":{"5":2}})");
  const auto result = Bank().Give(prize, /*report=*/true);

  // 10 held + 2 * 50 = 110.
  EXPECT_EQ(data->AccountData->Resources->SoftCurrency, 110);
  EXPECT_EQ(Bank().CountOf(static_cast<BankItemTypeId>(21)), 1) << "one item learnt its blueprint";
  ASSERT_TRUE(result->LearntBlueprints);
  EXPECT_EQ(json::ToJsonStr(*result->LearntBlueprints), "[500]");
  EXPECT_EQ(Chests(), R"([{"i":5,"t":8},{"i":6,"t":7},{"i":7,"t":7}])")
      << "chests in map order with consecutive ids";
  ASSERT_TRUE(result->AdsRewards);
  ASSERT_EQ(result->AdsRewards->size(), 2u);
  // The rewards in the result carry the same ids, in the same order, as those stored in the ads
  // state.
  EXPECT_EQ(AdIds(),
            (std::vector<int32_t>{(*result->AdsRewards)[0]->Id, (*result->AdsRewards)[1]->Id}));
  EXPECT_EQ((*result->AdsRewards)[1]->Id, (*result->AdsRewards)[0]->Id + 1);
  // The row's lifetime of 36000000000 is in 100 ns ticks, which makes 3600 seconds.
  EXPECT_EQ((*result->AdsRewards)[0]->Until, kClaimsNow + base::TimeSpan::FromHours(1));

  ASSERT_EQ(ReportCount(), 1u);
  const auto& claimed = *(*data->ReportsData->All)[0]->PrizeClaimedInfo;
  // Pointers are compared here and for the result: the report must hold the very objects of the
  // claim, not equal copies.
  EXPECT_EQ(claimed.Prize, prize) << "the report shares the prize";
  EXPECT_EQ(claimed.Result, result);
}

TEST_F(BankStorageClaimsTest, EmptyPrizesStillReportAndUnitedPrizesReportOnce) {
  const auto empty = Bank().Give(std::make_shared<Prize>(), /*report=*/true);
  EXPECT_FALSE(empty->LearntBlueprints);
  EXPECT_FALSE(empty->AdsRewards);
  // A prize without contents still leaves its report, so the next claim brings the count to 2.
  EXPECT_EQ(ReportCount(), 1u);

  auto united = std::make_shared<UnitedPrize>();
  united->Primary = PrizeOf(R"({"i":{"20":3}})");
  united->Secondary = PrizeOf(R"({"c":{"7":1}})");
  const auto result = Bank().Give(united, /*report=*/true);
  EXPECT_EQ(ReportCount(), 2u) << "one report for the united prize, none for its parts";
  // Each part's outcome hangs under the united result, in the same place as the part in the prize.
  EXPECT_NE(result->Primary, nullptr);
  EXPECT_NE(result->Secondary, nullptr);
  EXPECT_EQ(Bank().CountOf(static_cast<BankItemTypeId>(20)), 3);
  EXPECT_EQ(Chests(), R"([{"i":5,"t":7}])");

  (void)Bank().Give(PrizeOf(R"({"i":{"20":1}})"), /*report=*/false);
  // With reporting off the goods are given but the count stays at 2.
  EXPECT_EQ(ReportCount(), 2u);
}

TEST_F(BankStorageClaimsTest, AGivenResultsAdRewardsAreAddedAsTheyAreAndNotRemade) {
  // This result is filled before the claim, as an answer that brings its own would be. Its one
  // reward has to win over the four that the prize's "a" map asks for.
  auto given = std::make_shared<PrizeClaimResult>();
  auto reward = std::make_shared<AdsReward>();
  reward->Id = 90;
  reward->TypeId = static_cast<AdsRewardTypeId>(5);
  reward->Until = kClaimsNow + base::TimeSpan::FromHours(3);
  given->Ads(reward);
  given->Learnt(static_cast<BlueprintId>(12));

  const auto prize = PrizeOf(R"({"i":{"20":2},"c":{"7":1},"a":{"5":4}})");
  Bank().Give(prize, given, /*report=*/true);
  ASSERT_EQ(AdIds().size(), 1u) << "the prize's ad entries are not made again";
  EXPECT_EQ((*data->AdsData->Rewards)[0], reward);
  // The reward object itself is stored, so its new id shows through this pointer.
  EXPECT_NE(reward->Id, 90) << "the ads state numbers it";
  EXPECT_EQ(Bank().CountOf(static_cast<BankItemTypeId>(20)), 2);
  EXPECT_EQ(Chests(), R"([{"i":5,"t":7}])");
  ASSERT_EQ(ReportCount(), 1u);
  EXPECT_EQ((*data->ReportsData->All)[0]->PrizeClaimedInfo->Result, given);
}

TEST_F(BankStorageClaimsTest, APrizeNamingUnknownRowsOrAbsurdCountsIsRefusedWhole) {
  (void)Bank().Give(PrizeOf(R"({"i":{"20":5}})"), false);
  // The whole player's data is compared as text, so a change in any part that is written out would
  // show.
  const std::string before = json::ToJsonStr(*data);
  struct Case {
    const char* prize;
    std::string error;
  };
  const std::string max = std::to_string(std::numeric_limits<int32_t>::max());
  // Most cases put a valid currency good first. Giving entries one by one would pay it out before
  // reaching the bad one, and the comparison with the text taken before would fail.
  const Case cases[] = {
      {R"({"i":{"-1":1,"99":1}})", "9 Cannot give prize: '99' was not found in static data."},
      {R"({"i":{"-1":1},"c":{"70":1}})",
       "9 Cannot give prize: 'RewardChest70' was not found in static data."},
      {R"({"i":{"-1":1},"a":{"6":1}})", "9 Cannot give prize: '6' was not found in static data."},
      {R"({"i":{"-1":1,"20":-1}})", "7 Cannot give prize: count -1 of '20' is out of range."},
      {R"({"c":{"7":10001}})",
       "7 Cannot give prize: count 10001 of 'RewardChest7' is out of range."},
      {R"({"a":{"5":2147483647}})",
       "7 Cannot give prize: count " + max + " of '5' is out of range."},
      {R"({"i":{"-1":1,"20":2147483643}})",
       "7 Cannot give prize: count 2147483643 of '20' is out of range."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prize);
    // A refusal raises this flag, so it is cleared for each case; otherwise the first case would
    // satisfy the check for the rest.
    autoRefresh->SetForceRefreshRequired(false);
    EXPECT_EQ(ClaimFailure([&] { (void)Bank().Give(PrizeOf(c.prize), true); }), c.error);
    EXPECT_EQ(json::ToJsonStr(*data), before) << "nothing is given";
    EXPECT_TRUE(autoRefresh->ForceRefreshRequired());
  }
  // 10000 chests of a type are still accepted, which with the refused 10001 above fixes the limit
  // exactly.
  EXPECT_NO_THROW((void)Bank().Give(PrizeOf(R"({"c":{"7":10000}})"), false));
}

TEST_F(BankStorageClaimsTest, AUnitedPrizeIsCheckedAsAWholeBeforeEitherPartIsGiven) {
  auto united = std::make_shared<UnitedPrize>();
  // Either part fits alone, but 2147483000 + 1000 = 2147484000 is above the int32_t maximum of
  // 2147483647. Checking part by part would give the first before the second failed.
  united->Primary = PrizeOf(R"({"i":{"20":2147483000}})");
  united->Secondary = PrizeOf(R"({"i":{"20":1000},"c":{"7":1}})");
  EXPECT_THROW((void)Bank().Give(united, true), core::LogicException);
  EXPECT_EQ(Bank().CountOf(static_cast<BankItemTypeId>(20)), 0);
  // No chest list was even created, so the second part was not started either.
  EXPECT_EQ(Chests(), "null");
}

}  // namespace
}  // namespace game
