#include "game/view_models/modules/bank/bank_item_settable_data_extensions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "support/served_static_data.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class BankItemSettableDataTest : public ::testing::Test {
 protected:
  BankItemSettableDataTest() {
    // Goods 10 and 20 stand for items 1 and 2; 30 for the blueprint item 3 (blueprint 7).
    statics->Set(test::ReadStaticData(
        R"({"i":{"i":[{"i":1},{"i":2},{"i":3,"b":{"b":7}}],"s":[]},)"
        R"("d":{"i":[{"i":10,"v":{"i":1}},{"i":20,"v":{"i":2}},{"i":30,"v":{"i":3}}]}})"));
  }

  static Prize PrizeOf(const std::vector<std::pair<int32_t, int32_t>>& goods) {
    Prize prize;
    prize.Items.emplace();
    for (const auto& [good, count] : goods)
      prize.Items->Set(static_cast<BankItemTypeId>(good), count);
    return prize;
  }

  // Each row as "good count", primary ones marked with '+', learnt ones with '*'.
  static std::vector<std::string> Rows(const std::vector<BankItemViewModel::SettableData>& rows) {
    std::vector<std::string> text;
    for (const auto& row : rows) {
      text.push_back(std::string(row.IsPrimary ? "+" : "") + (row.IsLearnt ? "*" : "") +
                     std::to_string(static_cast<int32_t>(row.BankItemTypeId)) + " " +
                     std::to_string(row.Count));
    }
    return text;
  }

  std::shared_ptr<StaticDataService> statics = std::make_shared<StaticDataService>();
};

TEST_F(BankItemSettableDataTest, RowsFollowTheOrderPositionsStablyElseThePrizesOrder) {
  const Prize prize = PrizeOf({{30, 1}, {10, 5}, {20, 2}});
  EXPECT_THAT(Rows(BankItemSettableDataExtensions::AsSettableData(prize, nullptr, nullptr, true)),
              ElementsAre("+30 1", "+10 5", "+20 2"));

  PrizeOrder order;
  order.Items.emplace();
  order.Items->Set(static_cast<BankItemTypeId>(20), 1);
  order.Items->Set(static_cast<BankItemTypeId>(10), 1);
  EXPECT_THAT(Rows(BankItemSettableDataExtensions::AsSettableData(prize, &order, nullptr, false)),
              ElementsAre("10 5", "20 2", "30 1"))
      << "equal positions keep the prize's order; an unplaced good comes last";

  EXPECT_THAT(BankItemSettableDataExtensions::AsSettableData(Prize(), &order, nullptr, false),
              IsEmpty());
}

TEST_F(BankItemSettableDataTest, OnlyATaughtBlueprintIsLearnt) {
  const Prize prize = PrizeOf({{10, 1}, {30, 1}});
  RewardClaimedInfo info;
  info.StaticData = statics.get();
  info.LearnedBlueprints = std::vector<BlueprintId>{BlueprintId{7}};
  EXPECT_THAT(Rows(BankItemSettableDataExtensions::AsSettableData(prize, nullptr, &info, false)),
              ElementsAre("10 1", "*30 1"));
  EXPECT_THAT(Rows(BankItemSettableDataExtensions::AsSettableData(prize, nullptr, nullptr, false)),
              ElementsAre("10 1", "30 1"));

  const auto plan = BankItemTypeIdExtensions::AsType(static_cast<BankItemTypeId>(30), *statics);
  EXPECT_FALSE(
      BankItemSettableDataExtensions::IsBlueprintLearned(plan.get(), *statics, std::nullopt));
  EXPECT_FALSE(BankItemSettableDataExtensions::IsBlueprintLearned(nullptr, *statics,
                                                                  info.LearnedBlueprints));
}

}  // namespace
}  // namespace game
