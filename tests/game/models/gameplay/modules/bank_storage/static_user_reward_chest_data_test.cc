// The reward chest types' lookup, a new chest of a type, the rolls of an opened chest as stored
// goods and as a prize, and the fixed rewards of static rows.

#include "game/models/gameplay/modules/bank_storage/static_user_reward_chest_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/bank_storage/reward.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/json_main.h"
#include "support/error_text.h"

namespace game {
namespace {

// Checks how reward chest rows and opened chests become goods, with JSON text as the input and
// mostly as the expected result. Rolls are read into an OpenedRewardChest, which sums them by good
// and gives the sums as a prize or as bank items. Type rows go into StaticUserRewardChestData,
// where Cache builds the lookup before Find or Get is asked, and AsType reaches that lookup
// through the StaticDataService. The tests share no state, as each builds its own objects.
TEST(RewardChestsTest, RollsGroupByGoodInFirstOccurrenceOrder) {
  struct Case {
    const char* rolls;
    const char* prize;
  };
  // Good 7 sums to 2 + 3 = 5 and stays in front of good 5 because it was rolled first. An empty
  // list and an absent one both give an empty goods object. The last two cases land exactly on the
  // int bounds, 2147483646 + 1 and -2147483647 - 1, which are still accepted.
  const Case cases[] = {
      {R"({"r":[{"i":7,"c":2},{"i":5,"c":1},{"i":7,"c":3}]})", R"({"i":{"7":5,"5":1}})"},
      {R"({"r":[]})", R"({"i":{}})"},
      {R"({})", R"({"i":{}})"},
      {R"({"r":[{"i":7,"c":2147483646},{"i":7,"c":1}]})", R"({"i":{"7":2147483647}})"},
      {R"({"r":[{"i":7,"c":-2147483647},{"i":7,"c":-1}]})", R"({"i":{"7":-2147483648}})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rolls);
    const auto chest = json::FromJsonStr<OpenedRewardChest>(c.rolls);
    // Comparing the text, not the parsed goods, also pins the order of the keys.
    EXPECT_EQ(json::ToJsonStr(chest->AsPrize()), c.prize);
  }
}

// Rolls are summed in 64 bits; a good whose sum leaves an int refuses the whole chest, as a claim
// refuses such a count, instead of giving the int's bound.
TEST(RewardChestsTest, ASumOfRollsBeyondAnIntRefusesTheChest) {
  // In the first row good 5 is in range, yet it must not be given on its own. The second sum is
  // -2147483649, one below the lower bound. The third is 6442450941, which cut to 32 bits would be
  // 2147483645 and look valid, so the range check needs the wide sum.
  const char* const beyond[] = {
      R"({"r":[{"i":5,"c":1},{"i":7,"c":2147483647},{"i":7,"c":1}]})",
      R"({"r":[{"i":7,"c":-2147483647},{"i":7,"c":-2}]})",
      R"({"r":[{"i":7,"c":2147483647},{"i":7,"c":2147483647},{"i":7,"c":2147483647}]})",
  };
  for (const char* rolls : beyond) {
    SCOPED_TRACE(rolls);
    const auto chest = json::FromJsonStr<OpenedRewardChest>(rolls);
    // Good 7 is the last or the only good in each row, so the last sum is the one the message must
    // name.
    const int64_t sum = chest->SummedRolls().back().second;
    EXPECT_TRUE(sum > 2147483647LL || sum < -2147483648LL) << "summed in 64 bits: " << sum;
    // Both conversions must refuse with the same code and text. Wrapping them as void functions
    // lets one loop run two calls that return different types.
    for (const auto& convert : {std::function<void()>([&] { (void)chest->AsPrize(); }),
                                std::function<void()>([&] { (void)chest->AsBankItems(); })}) {
      try {
        convert();
        ADD_FAILURE() << "given";
      } catch (const core::LogicException& e) {
        EXPECT_EQ(e.Code(), 7);
        EXPECT_EQ(std::string(e.what()),
                  "Cannot give prize: count " + std::to_string(sum) + " of '7' is out of range.");
      }
    }
  }
}

TEST(RewardChestsTest, TheTypesAreFoundByIdAndARepeatedIdFailsTheLoad) {
  auto section = json::FromJsonStr<StaticUserRewardChestData>(
      R"({"i":[{"i":5,"r":[{"r":2,"c":[{"i":0,"c":10}]}]},{"i":1001,"s":true}]})");
  section->Cache();
  EXPECT_EQ((*section->Get(static_cast<RewardChestTypeId>(5))->Packages)[0]->RollsCount, 2);
  EXPECT_TRUE(section->Find(static_cast<RewardChestTypeId>(1001))->IsStatic);
  // Find answers an unknown id with null, while Get below throws for one.
  EXPECT_EQ(section->Find(static_cast<RewardChestTypeId>(6)), nullptr);
  EXPECT_EQ(test_support::ErrorText<core::LogicException>(
                [&] { section->Get(static_cast<RewardChestTypeId>(1002)); }),
            "Couldn't find LoyaltyChest2 reward chest in static data.");

  // The repeated id is the last row, after two valid ones. Finding nothing for id 1 afterwards
  // shows that a failed Cache leaves no partly filled lookup.
  auto repeated =
      json::FromJsonStr<StaticUserRewardChestData>(R"({"i":[{"i":5},{"i":1},{"i":5}]})");
  EXPECT_THROW(repeated->Cache(), base::ArgumentException);
  EXPECT_EQ(repeated->Find(static_cast<RewardChestTypeId>(1)), nullptr) << "the lookup is empty";

  // A section with no list at all counts as one without types, so Cache has to accept it.
  StaticUserRewardChestData empty;
  EXPECT_NO_THROW(empty.Cache());
}

TEST(RewardChestsTest, RollsBecomeStoredGoodsWithoutIdsOrCoefficients) {
  // Good 9 sums to 2147483643 + 4 = 2147483647, the largest count that still fits.
  const auto chest = json::FromJsonStr<OpenedRewardChest>(
      R"({"r":[{"i":7,"c":2},{"i":5,"c":1},{"i":7,"c":3},{"i":9,"c":2147483643},{"i":9,"c":4}]})");
  const std::vector<BankItem> items = chest->AsBankItems();
  ASSERT_EQ(items.size(), 3U);
  // The whole text is compared, so an extra key in an item, such as a coefficient, would fail
  // here.
  EXPECT_EQ(json::ToJsonStr(items),
            R"([{"i":0,"t":7,"c":5},{"i":0,"t":5,"c":1},{"i":0,"t":9,"c":2147483647}])");
  EXPECT_TRUE(OpenedRewardChest{}.AsBankItems().empty());
}

TEST(RewardChestsTest, ANewChestIsClosedUnnumberedAndItsTypeIsLookedUpInTheCurrentData) {
  StaticDataService statics;
  EXPECT_EQ(test_support::ErrorText<core::LogicException>([&] {
              RewardChestTypeIdExtensions::AsType(static_cast<RewardChestTypeId>(5), statics);
            }),
            "Couldn't find RewardChest5 reward chest in static data.")
      << "no static data at all";

  auto data = std::make_shared<StaticData>();
  // The parsed section is copied into data, so Cache is called on that copy, the one AsType will
  // search.
  data->UserRewardChests = *json::FromJsonStr<StaticUserRewardChestData>(R"({"i":[{"i":5}]})");
  data->UserRewardChests->Cache();
  statics.Set(data);
  const auto type = RewardChestTypeIdExtensions::AsType(static_cast<RewardChestTypeId>(5), statics);
  ASSERT_NE(type, nullptr);
  const std::shared_ptr<RewardChest> chest = type->AsNewChest();
  EXPECT_EQ(chest->Id, 0);
  EXPECT_EQ(chest->TypeId, static_cast<RewardChestTypeId>(5));
  EXPECT_NE(type->AsNewChest(), chest) << "a new chest each time";
  EXPECT_EQ(test_support::ErrorText<core::LogicException>([&] {
              RewardChestTypeIdExtensions::AsType(static_cast<RewardChestTypeId>(6), statics);
            }),
            "Couldn't find RewardChest6 reward chest in static data.");
}

TEST(RewardChestsTest, AFixedRewardReadsGoodsAndChestsAndWritesThemBackUnchanged) {
  // The third item has a count of 0 and names neither a good nor a chest. Since the text must come
  // back unchanged, a zero count is written while absent ids are left out.
  const std::string text = R"({"i":[{"c":3,"b":7},{"c":1,"r":700},{"c":0}]})";
  const auto reward = json::FromJsonStr<Reward>(text);
  ASSERT_TRUE(reward->Items);
  ASSERT_EQ(reward->Items->size(), 3u);
  const Reward::Item& good = *reward->Items->at(0);
  EXPECT_EQ(good.Count, 3);
  EXPECT_EQ(good.BankItemTypeId, static_cast<BankItemTypeId>(7));
  EXPECT_FALSE(good.RewardChestTypeId);
  const Reward::Item& chest = *reward->Items->at(1);
  EXPECT_EQ(chest.RewardChestTypeId, static_cast<RewardChestTypeId>(700));
  EXPECT_FALSE(chest.BankItemTypeId);
  EXPECT_EQ(json::ToJsonStr(*reward), text);
  EXPECT_EQ(json::ToJsonStr(Reward{}), R"({})") << "no list, no key";
}

}  // namespace
}  // namespace game
