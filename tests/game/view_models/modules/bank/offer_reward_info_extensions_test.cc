/*
 * Checks how an offer's reward, read from JSON, is flattened into the rows a popup lists. Amounts
 * of the same good from several parts are added up, and the rows are sorted by the position the
 * reward gives each good. The guaranteed, gacha and retention parts each have their own function,
 * and GetAllItemDatas() is compared with them. Only the single gacha list also needs the static
 * data, to find the item behind a good and its level.
 */
#include "game/view_models/modules/bank/offer_reward_info_extensions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/json_main.h"
#include "support/served_static_data.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Crystals (good 0); goods 10, 20 and 30 stand for items 1, 2 and 3, one upgrade chain (item 2
// has one previous level, item 3 two).
class OfferRewardInfoTest : public ::testing::Test {
 protected:
  // The level comes from following the previous links: item 1 has none, item 2 leads to 1, and
  // item 3 leads through 2 to 1. Good 30 is therefore of level 2 and missing from the single gacha
  // list, while good 20 stays in it.
  OfferRewardInfoTest() {
    statics->Set(test::ReadStaticData(
        R"({"i":{"i":[{"i":1,"x":2},{"i":2,"p":1,"x":3},{"i":3,"p":2}],"s":[]},)"
        R"("d":{"i":[{"i":0,"r":{"r":{"g":1}}},{"i":10,"v":{"i":1}},{"i":20,"v":{"i":2}},)"
        R"({"i":30,"v":{"i":3}}]}})"));
  }
  static OfferRewardInfo Reward(const std::string& json) {
    return json::FromJsonStr<OfferRewardInfo>(json).value();
  }
  // Each row as "good count", primary ones marked with '+'.
  static std::vector<std::string> Rows(const OfferRewardInfoExtensions::Rows& rows) {
    // Plain text makes order, amount and mark comparable in one go, so "+10 2" is two of good 10
    // from the primary pool.
    std::vector<std::string> text;
    for (const auto& row : rows) {
      text.push_back(std::string(row.IsPrimary ? "+" : "") +
                     std::to_string(static_cast<int32_t>(row.BankItemTypeId)) + " " +
                     std::to_string(row.Count));
    }
    return text;
  }

  std::shared_ptr<StaticDataService> statics = std::make_shared<StaticDataService>();
};

TEST_F(OfferRewardInfoTest, TheGuaranteedPartsMergeIntoOneListByTheOrder) {
  // Crystals come from two parts, 100 and 50, and merge to 150. Good 10 has position 1 and
  // crystals position 2, so good 10 leads although it is served last.
  const auto reward = Reward(
      R"({"p":{"p":{"p":{"i":{"0":100}},"s":{"i":{"0":50,"10":1}}},"o":{"i":{"10":1,"0":2}}}})");
  EXPECT_THAT(Rows(OfferRewardInfoExtensions::GetGuaranteedItemDatas(reward)),
              ElementsAre("10 1", "0 150"));
  EXPECT_THAT(Rows(OfferRewardInfoExtensions::GetAllItemDatas(reward)),
              ElementsAre("10 1", "0 150"));
}

TEST_F(OfferRewardInfoTest, AGachaOnlyOfferListsThePrimaryPoolMarkedThenTheSecondary) {
  // Both pools are sorted on their own by position. The primary one is served as 20, 10 but placed
  // as 10, 20, so the result shows that the position decides and not the served order.
  const auto reward =
      Reward(R"({"g":{"p":{"i":[{"i":20,"c":1},{"i":10,"c":2}],"o":{"i":{"10":1,"20":2}}},)"
             R"("s":{"i":[{"i":0,"c":5},{"i":30,"c":1}],"o":{"i":{"0":1,"30":2}}}}})");
  EXPECT_THAT(Rows(OfferRewardInfoExtensions::GetAllItemDatas(reward)),
              ElementsAre("+10 2", "+20 1", "0 5", "30 1"));
  EXPECT_THAT(Rows(OfferRewardInfoExtensions::GetGachaPrimaryItemDatas(reward)),
              ElementsAre("+10 2", "+20 1"));
  EXPECT_THAT(Rows(OfferRewardInfoExtensions::GetGachaSecondaryItemDatas(reward)),
              ElementsAre("0 5", "30 1"));
  // Single gacha: descending, without the crystals and the item of level 2.
  EXPECT_THAT(Rows(OfferRewardInfoExtensions::GetSingleGachaItemData(reward, *statics)),
              ElementsAre("20 1", "10 2"));

  // Has no primary pool at all, as opposed to an empty one.
  const auto secondaryOnly = Reward(R"({"g":{"s":{"i":[{"i":10,"c":2}]}}})");
  EXPECT_THAT(OfferRewardInfoExtensions::GetGachaPrimaryItemDatas(secondaryOnly), IsEmpty())
      << "an absent pool gives no rows";
}

TEST_F(OfferRewardInfoTest, RetentionDaysSumPerGoodAtTheSmallestPositionInTheMapsOrder) {
  // Good 10 adds up to 30 + 10 + 20 = 60 over the three days, the last amount coming from a
  // different part of its day. Its positions are 7, 5 and 2, and only the smallest puts it ahead
  // of good 20 at position 3; taking the first or the middle one would turn the rows around.
  const auto reward =
      Reward(R"({"r":{"d":{"3":{"d":3,"p":{"p":{"p":{"i":{"10":30}}},"o":{"i":{"10":7}}}},)"
             R"("1":{"d":1,"p":{"p":{"p":{"i":{"10":10,"20":1}}},"o":{"i":{"10":5,"20":3}}}},)"
             R"("2":{"d":2,"p":{"p":{"s":{"i":{"10":20}}},"o":{"i":{"10":2}}}}}}})");
  EXPECT_THAT(Rows(OfferRewardInfoExtensions::GetRetentionItemDatas(reward)),
              ElementsAre("10 60", "20 1"));
  // The days are served as 3, 1, 2 and must come out that way, so a caller that wants them by
  // index has to sort them.
  std::vector<int32_t> days;
  for (const auto& step : OfferRewardInfoExtensions::GetRetentionDayDatas(reward)) {
    days.push_back(step->Index);
  }
  EXPECT_THAT(days, ElementsAre(3, 1, 2)) << "the map's order, not the days' indices";
  // A reward with no parts gives empty lists rather than an error.
  EXPECT_THAT(OfferRewardInfoExtensions::GetRetentionDayDatas(OfferRewardInfo{}), IsEmpty());
  EXPECT_THAT(OfferRewardInfoExtensions::GetAllItemDatas(OfferRewardInfo{}), IsEmpty());
}

}  // namespace
}  // namespace game
