#include "game/models/gameplay/modules/prizes/prize.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/models/gameplay/modules/prizes/prize_claim_result.h"
#include "json/json_main.h"

namespace game {
namespace {

std::shared_ptr<Prize> ReadPrize(const char* text) {
  return std::make_shared<Prize>(*json::FromJsonStr<Prize>(text));
}

TEST(PrizeTest, MergingSumsEqualKeysAndKeepsAnAbsentKindAbsent) {
  auto a = ReadPrize(R"({"i":{"5":2,"7":1}})");
  auto b = ReadPrize(R"({"i":{"5":3},"c":{"12":1}})");
  const Prize merged = a->With(*b);
  EXPECT_EQ(json::ToJsonStr(merged), R"({"i":{"5":5,"7":1},"c":{"12":1}})");
  EXPECT_FALSE(merged.Ads) << "absent on both sides";
  EXPECT_EQ(json::ToJsonStr(*a), R"({"i":{"5":2,"7":1}})") << "inputs unchanged";
}

TEST(PrizeTest, PrizesDifferingOnlyInAdsHashAlike) {
  EXPECT_EQ(ReadPrize(R"({"i":{"5":2},"a":{"1":1}})")->CalcHash(),
            ReadPrize(R"({"i":{"5":2}})")->CalcHash());
  EXPECT_NE(ReadPrize(R"({"i":{"5":2}})")->CalcHash(), ReadPrize(R"({"i":{"5":3}})")->CalcHash());
}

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
  EXPECT_EQ(*merged.LearntBlueprints, (std::vector<int32_t>{12, 12}));
  ASSERT_TRUE(merged.AdsRewards);
  EXPECT_EQ(merged.AdsRewards->size(), 1u);
  EXPECT_FALSE(PrizeClaimResult().With(PrizeClaimResult()).LearntBlueprints);

  UnitedPrizeClaimResult united;
  united.Primary = std::make_shared<PrizeClaimResult>(*a);
  EXPECT_EQ(united.AsSingle(), united.Primary);
  united.Secondary = std::make_shared<PrizeClaimResult>(*b);
  EXPECT_EQ(united.AsSingle()->LearntBlueprints->size(), 2u);
}

}  // namespace
}  // namespace game
