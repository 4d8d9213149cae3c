/*
 * Checks how prizes, claim results and prize orders are read from JSON, merged and written back.
 * Most tests build two values from short JSON texts, join them with With or AsSingle, and compare
 * the text of the result, which also fixes the order of its keys. The three kinds merge by
 * different rules: prize counts are added, claim lists are appended with duplicates kept, and
 * order positions take the smaller number. A list or kind absent on both sides stays absent, which
 * is different from being empty. Other tests cover hashing, chest names and saving a claim result
 * into an existing one.
 */
#include "game/models/gameplay/modules/prizes/prize.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/prizes/prize_claim_result.h"
#include "json/json_main.h"

namespace game {
namespace {

std::shared_ptr<Prize> ReadPrize(const char* text) {
  // Copies the parsed prize into an object of its own, held by shared_ptr, so it can be assigned
  // to the parts of a UnitedPrize.
  return std::make_shared<Prize>(*json::FromJsonStr<Prize>(text));
}

TEST(PrizeTest, MergingSumsEqualKeysAndKeepsAnAbsentKindAbsent) {
  auto a = ReadPrize(R"({"i":{"5":2,"7":1}})");
  auto b = ReadPrize(R"({"i":{"5":3},"c":{"12":1}})");
  const Prize merged = a->With(*b);
  // Key 5 is on both sides and gives 2 + 3 = 5; key 7 and chest 12 are on one side each and pass
  // through as they are.
  EXPECT_EQ(json::ToJsonStr(merged), R"({"i":{"5":5,"7":1},"c":{"12":1}})");
  EXPECT_FALSE(merged.Ads) << "absent on both sides";
  EXPECT_EQ(json::ToJsonStr(*a), R"({"i":{"5":2,"7":1}})") << "inputs unchanged";
}

// Counts are summed in 64 bits; a sum an int cannot hold is refused as a claim refuses such a
// count, in each kind, and the inputs stay as they were.
TEST(PrizeTest, MergingRefusesASumBeyondAnInt) {
  struct Case {
    const char* a;
    const char* b;
    const char* merged;  // or the refusal's text
  };
  // The first two rows land exactly on the largest and smallest int and must pass; the next two go
  // one beyond each end. The last two repeat the refusal for chests, which the message names by
  // type, and for ads, which it names by number.
  const Case cases[] = {
      {R"({"i":{"5":2147483646}})", R"({"i":{"5":1}})", R"({"i":{"5":2147483647}})"},
      {R"({"i":{"5":-2147483647}})", R"({"i":{"5":-1}})", R"({"i":{"5":-2147483648}})"},
      {R"({"i":{"5":2147483647}})", R"({"i":{"5":1}})",
       "Cannot give prize: count 2147483648 of '5' is out of range."},
      {R"({"i":{"5":-2147483648}})", R"({"i":{"5":-1}})",
       "Cannot give prize: count -2147483649 of '5' is out of range."},
      {R"({"c":{"12":2147483647}})", R"({"c":{"12":2147483647}})",
       "Cannot give prize: count 4294967294 of 'RewardChest12' is out of range."},
      {R"({"a":{"3":1}})", R"({"a":{"3":2147483647}})",
       "Cannot give prize: count 2147483648 of '3' is out of range."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.merged);
    auto a = ReadPrize(c.a);
    std::string outcome;
    try {
      // The outcome is either the merged JSON or the text of the exception, so one comparison
      // serves the rows that pass and those that are refused.
      outcome = json::ToJsonStr(a->With(*ReadPrize(c.b)));
    } catch (const core::LogicException& e) {
      EXPECT_EQ(e.Code(), 7);
      outcome = e.what();
    }
    EXPECT_EQ(outcome, c.merged);
    // Checked after a refusal too: a merge that throws part way must not have added anything to
    // its left side.
    EXPECT_EQ(json::ToJsonStr(*a), c.a);
  }
}

// The hash leaves Ads out, so equal hashes do not mean equal prizes. Item counts do enter it: 2
// and 3 of item 5 hash differently.
TEST(PrizeTest, PrizesDifferingOnlyInAdsHashAlike) {
  EXPECT_EQ(ReadPrize(R"({"i":{"5":2},"a":{"1":1}})")->CalcHash(),
            ReadPrize(R"({"i":{"5":2}})")->CalcHash());
  EXPECT_NE(ReadPrize(R"({"i":{"5":2}})")->CalcHash(), ReadPrize(R"({"i":{"5":3}})")->CalcHash());
}

// With no part the answer is null, with one part it is that same shared object, and with both it
// is a new prize, here 2 + 1 = 3 of item 5. A caller that changes the result may therefore be
// changing a part.
TEST(PrizeTest, AsSingleMergesBothPartsOrHandsBackTheOneThereIs) {
  UnitedPrize united;
  EXPECT_EQ(united.AsSingle(), nullptr);
  united.Secondary = ReadPrize(R"({"i":{"5":1}})");
  EXPECT_EQ(united.AsSingle(), united.Secondary) << "the very object";
  united.Primary = ReadPrize(R"({"i":{"5":2}})");
  auto single = united.AsSingle();
  EXPECT_NE(single, united.Primary);
  EXPECT_EQ(json::ToJsonStr(*single), R"({"i":{"5":3}})");
}

TEST(PrizeTest, ClaimResultsConcatenateAndKeepDuplicates) {
  auto a = json::FromJsonStr<PrizeClaimResult>(R"({"b":[12]})");
  auto b =
      json::FromJsonStr<PrizeClaimResult>(R"({"b":[12],"a":[{"i":1,"t":4,"e":1767225600000}]})");
  const PrizeClaimResult merged = a->With(*b);
  ASSERT_TRUE(merged.LearntBlueprints);
  // Blueprint 12 is in both lists and stays twice, since the merge appends and does not build a
  // set.
  EXPECT_EQ(*merged.LearntBlueprints, (std::vector<BlueprintId>{BlueprintId{12}, BlueprintId{12}}));
  ASSERT_TRUE(merged.AdsRewards);
  EXPECT_EQ(merged.AdsRewards->size(), 1u);
  EXPECT_FALSE(PrizeClaimResult().With(PrizeClaimResult()).LearntBlueprints);

  UnitedPrizeClaimResult united;
  united.Primary = std::make_shared<PrizeClaimResult>(*a);
  EXPECT_EQ(united.AsSingle(), united.Primary);
  united.Secondary = std::make_shared<PrizeClaimResult>(*b);
  EXPECT_EQ(united.AsSingle()->LearntBlueprints->size(), 2u);
}

// Key 5 has positions 4 and 2 and keeps 2 whichever side comes first. The order of the keys does
// depend on the side: those of the left operand come first and new ones from the right follow,
// giving 5, 7, 9 one way and 5, 9, 7 the other.
TEST(PrizeTest, OrdersMergeKeepingTheSmallerPosition) {
  auto a = json::FromJsonStr<PrizeOrder>(R"({"i":{"5":4,"7":1}})");
  auto b = json::FromJsonStr<PrizeOrder>(R"({"i":{"5":2,"9":3},"c":{"12":6}})");
  EXPECT_EQ(json::ToJsonStr(a->With(*b)), R"({"i":{"5":2,"7":1,"9":3},"c":{"12":6}})");
  EXPECT_EQ(json::ToJsonStr(b->With(*a)), R"({"i":{"5":2,"9":3,"7":1},"c":{"12":6}})");
  EXPECT_FALSE(PrizeOrder().With(PrizeOrder()).Chests);
}

// Each text must come back character for character, so key names, key order and zero values such
// as "-1":0 are all part of what is checked.
TEST(PrizeTest, TheOfferRewardShapesKeepTheirWireForms) {
  const std::vector<std::string> texts = {
      R"({"p":{"p":{"i":{"-1":100}},"s":{"c":{"3":1}}},"o":{"i":{"-1":0}}})",
      R"({"p":{"i":[{"i":0,"c":5},{"i":-1,"c":50}],"c":1,"o":{"i":{"0":1}}},"s":{"c":2}})",
      R"({"d":{"0":{"d":0,"p":{"p":{"p":{"i":{"0":10}}}}},"1":{"d":1}}})",
      R"({"e":[{"i":1,"d":4320000000000,"p":0.5}]})",
  };
  EXPECT_EQ(json::ToJsonStr(*json::FromJsonStr<GuaranteedPrize>(texts[0])), texts[0]);
  EXPECT_EQ(json::ToJsonStr(*json::FromJsonStr<GachaPrize>(texts[1])), texts[1]);
  EXPECT_EQ(json::ToJsonStr(*json::FromJsonStr<ProgressivePrize>(texts[2])), texts[2]);
  auto status = json::FromJsonStr<StatusPrize>(texts[3]);
  EXPECT_EQ(json::ToJsonStr(*status), texts[3]);
  // The wire holds ticks of 100 nanoseconds: 4320000000000 / 10000000 = 432000 seconds, which is
  // 120 hours.
  EXPECT_EQ((*status->Effects)[0]->Duration, base::TimeSpan::FromHours(120));

  auto progressive = json::FromJsonStr<ProgressivePrize>(texts[2]);
  std::vector<int32_t> days;
  for (const auto& [day, step] : *progressive->Steps) days.push_back(day);
  EXPECT_EQ(days, (std::vector<int32_t>{0, 1})) << "steps keep the document's order";
}

TEST(PrizeTest, ChestTypesAreNamedByTheirRanges) {
  struct Case {
    int32_t id;
    const char* name;
  };
  // The rows sit at the edges of the ranges. 1092 is the last LoyaltyChest, and 1093 falls back to
  // RewardChest with its full id; 10017 is still a RewardChest, while 10018 is a bare number. Some
  // ranges count from their own start, so 1001 gives LoyaltyChest1.
  const std::vector<Case> cases = {
      {-100, "TestRewardChest"},
      {1, "RewardChest1"},
      {10017, "RewardChest10017"},
      {10018, "10018"},
      {0, "0"},
      {1000, "RewardChest1000"},
      {1001, "LoyaltyChest1"},
      {1092, "LoyaltyChest92"},
      {1093, "RewardChest1093"},
      {1101, "LoyaltyStaticChest1"},
      {20001, "SingleToolChest2"},
      {30005, "XPScrollNM2"},
      {30012, "RepairSet3"},
      {-5, "-5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToString(static_cast<RewardChestTypeId>(c.id)), c.name) << c.id;
  }
}

// Both lists start absent and are made by the first Learnt or Ads call. SaveTo then appends behind
// what the target holds: 1 + 2 = 3 blueprints, with the target's own 5 still in front.
TEST(PrizeTest, ClaimResultsGrowTheirListsOnFirstUseAndSaveIntoATarget) {
  PrizeClaimResult result = PrizeClaimResult::Empty();
  EXPECT_FALSE(result.LearntBlueprints);
  EXPECT_FALSE(result.AdsRewards);
  result.Learnt(BlueprintId{71});
  result.Learnt(BlueprintId{141});
  auto reward = std::make_shared<AdsReward>();
  result.Ads(reward);
  EXPECT_EQ(*result.LearntBlueprints,
            (std::vector<BlueprintId>{BlueprintId{71}, BlueprintId{141}}));
  ASSERT_EQ(result.AdsRewards->size(), 1u);
  EXPECT_EQ((*result.AdsRewards)[0], reward) << "shared, not copied";

  PrizeClaimResult target;
  target.Learnt(BlueprintId{5});
  PrizeClaimResultExtensions::SaveTo(result, target);
  EXPECT_EQ(target.LearntBlueprints->size(), 3u);
  EXPECT_EQ(target.LearntBlueprints->front(), BlueprintId{5});
  EXPECT_EQ(target.AdsRewards->size(), 1u);
  EXPECT_EQ(result.LearntBlueprints->size(), 2u) << "the saved result is left as it was";
  EXPECT_FALSE(UnitedPrizeClaimResult::Empty().AsSingle());
}

// Saving appends in place, and must answer what With answers: a list absent only when both are,
// and an empty list kept as present.
TEST(PrizeTest, SavingAClaimResultAnswersAsWithForAbsentEmptyAndFilledLists) {
  const auto reward = std::make_shared<AdsReward>();
  const auto makeResult = [&](int kind) {  // 0 absent, 1 empty, 2 filled
    PrizeClaimResult result;
    if (kind > 0) {
      result.LearntBlueprints.emplace();
      result.AdsRewards.emplace();
    }
    if (kind > 1) {
      result.Learnt(BlueprintId{kind * 10});
      result.Ads(reward);
    }
    return result;
  };
  for (int targetKind = 0; targetKind < 3; ++targetKind) {
    for (int resultKind = 0; resultKind < 3; ++resultKind) {
      PrizeClaimResult target = makeResult(targetKind);
      const PrizeClaimResult result = makeResult(resultKind);
      // Worked out before SaveTo, which changes target in place; taken afterwards it would count
      // the result's entries twice.
      const PrizeClaimResult expected = target.With(result);
      PrizeClaimResultExtensions::SaveTo(result, target);
      EXPECT_EQ(json::ToJsonStr(target), json::ToJsonStr(expected))
          << "target " << targetKind << ", result " << resultKind;
    }
  }
  // Saving a result into itself doubles each list once, [20] to [20,20]. The source grows while it
  // is being read, so an append that follows its live end or keeps old iterators across a
  // reallocation would break here.
  PrizeClaimResult self = makeResult(2);
  PrizeClaimResultExtensions::SaveTo(self, self);
  EXPECT_EQ(*self.LearntBlueprints, (std::vector<BlueprintId>{BlueprintId{20}, BlueprintId{20}}));
  EXPECT_EQ(self.AdsRewards->size(), 2u);
}

}  // namespace
}  // namespace game
