// Goods a prize gives: currency to the account, inventory goods into the bank storage (a
// blueprint learnt first), an effect onto the hero, each chosen by the good's data.
#include "game/models/gameplay/modules/bank_storage/bank_item_givers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/static_bank_data.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/modules/effects/sp_effects_wrapper.h"
#include "game/models/gameplay/modules/effects/user_effect_data.h"
#include "game/models/gameplay/static_data.h"
#include "json/json_main.h"
#include "support/error_text.h"
#include "support/hero_fixture.h"

namespace game {
namespace {

// The ids match the "i" of the bank rows in the statics below. What a row carries decides how its
// good is given: "r" is currency, "v" an inventory item, "e" an effect, and row 23 has none of
// them.
constexpr auto kSoftGood = static_cast<BankItemTypeId>(-1);
constexpr auto kPlankGood = static_cast<BankItemTypeId>(20);
constexpr auto kBlueprintGood = static_cast<BankItemTypeId>(21);
constexpr auto kRepairGood = static_cast<BankItemTypeId>(22);
constexpr auto kBareGood = static_cast<BankItemTypeId>(23);
// Effects are timed from this fixed moment, so finish times can be compared exactly.
const base::DateTime kGiversNow = base::DateTime(2026, 12, 28, 10, 0, 0);

// Goods: 50 soft currency; planks (item 3); a blueprint item 30 teaching blueprint 500; a repair
// effect (type 1, 12 h); a good without data.
constexpr const char* kGiverStatics =
    R"({"d":{"i":[{"i":-1,"r":{"r":{"t":50}}},{"i":20,"v":{"i":3}},{"i":21,"v":{"i":30}},)"
    R"({"i":22,"e":{"i":1,"p":0.5,"d":12}},{"i":23}]},)"
    R"("i":{"i":[{"i":3,"t":{"m":50}},{"i":30,"t":{"m":5},"b":{"b":500}}]},)"
    R"("cr":{"r":[],"u":[{"i":500}]},"ef":{"t":{"1":{"i":1}}}})";

class BankItemGiversTest : public test::HeroFixture {
 protected:
  // Every test starts from 10 soft currency, no learnt blueprint, no effect and an empty bank, and
  // the counts expected below build on that.
  BankItemGiversTest() {
    SetStatic(kGiverStatics);
    data->NormalizationTime = kGiversNow;
    data->AccountData = json::FromJsonStr<std::shared_ptr<UserAccountData>>(R"({"r":{"t":10}})");
    data->CraftingData = json::FromJsonStr<std::shared_ptr<UserCraftingData>>(R"({"b":[]})");
    data->EffectData = json::FromJsonStr<std::shared_ptr<UserEffectData>>(R"({"n":1,"e":[]})");
    data->BankStorageData = json::FromJsonStr<std::shared_ptr<UserBankStorageData>>(R"({"n":1})");
  }
  SpBankStorageWrapper& Bank() { return *user->BankStorage(); }
};

TEST_F(BankItemGiversTest, CurrencyGoesToTheAccountTimesTheCount) {
  const PrizeClaimResult result = Bank().Give(kSoftGood, 4);
  // 10 held + 4 * 50 given = 210.
  EXPECT_EQ(data->AccountData->Resources->SoftCurrency, 210);
  EXPECT_FALSE(result.LearntBlueprints);
  EXPECT_EQ(Bank().CountOf(kSoftGood), 0) << "currency never waits in the bank";
}

TEST_F(BankItemGiversTest, AnEffectIsAppliedOnceWhateverTheCount) {
  (void)Bank().Give(kRepairGood, 3);
  ASSERT_EQ(user->Effects()->All().size(), 1u);
  // A count of 3 neither stacks effects nor stretches this one: it ends after 12 hours, not 36.
  EXPECT_EQ(user->Effects()->All()[0]->FinishTime, kGiversNow + base::TimeSpan::FromHours(12));
}

// An effect lasts its hours to the whole millisecond, halves away from zero; hours without a span
// (not finite, or beyond its range) are refused before anything is applied.
TEST_F(BankItemGiversTest, AnEffectLastsItsHoursToTheMillisecondAndHoursWithoutASpanAreRefused) {
  struct Case {
    double hours;
    // Zero is a valid length (0.45 ms rounds down to it), so a refusal needs a negative mark.
    int64_t lastsMs;  // or -1: refused
  };
  // An hour is 3,600,000 ms, so 1.5e-7 h is 0.54 ms and rounds up to 1. At 2.6e8 h the span would
  // need 9.36e18 ticks, above the 64-bit limit of about 9.22e18.
  const Case cases[] = {
      {1.5, 5400000},
      {1.25e-7, 0},  // 0.45 ms
      {1.5e-7, 1},   // 0.54 ms
      {1e7, 36000000000000},
      {2.6e8, -1},  // 9.36e14 ms: beyond a span's 100 ns ticks
      {1e300, -1},
      {std::numeric_limits<double>::infinity(), -1},
      {-std::numeric_limits<double>::infinity(), -1},
      {std::numeric_limits<double>::quiet_NaN(), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hours);
    // Each case needs an empty effect list, or the effect of the case before would break the size
    // checks.
    data->EffectData = json::FromJsonStr<std::shared_ptr<UserEffectData>>(R"({"n":1,"e":[]})");
    // The hours are written into the loaded row because JSON has no form for infinity or NaN. The
    // next case overwrites them.
    for (const auto& row : staticData->Data()->Bank->Items) {
      if (row->Id == kRepairGood) row->EffectData->DurationHours = c.hours;
    }
    if (c.lastsMs >= 0) {
      (void)Bank().Give(kRepairGood, 1);
      ASSERT_EQ(user->Effects()->All().size(), 1u);
      EXPECT_EQ(user->Effects()->All()[0]->FinishTime,
                kGiversNow + base::TimeSpan::FromMilliseconds(c.lastsMs));
      continue;
    }
    // Caught by hand rather than with EXPECT_THROW so that the name of the refused parameter can
    // be checked too.
    try {
      (void)Bank().Give(kRepairGood, 1);
      ADD_FAILURE() << "applied";
    } catch (const base::ArgumentOutOfRangeException& e) {
      EXPECT_EQ(e.ParamName(), "hours");
    }
    // The refusal has to come before the effect is added, so the list is still empty.
    EXPECT_TRUE(user->Effects()->All().empty());
  }
}

TEST_F(BankItemGiversTest, InventoryGoodsWaitInTheBankAndABlueprintIsLearntWithOne) {
  (void)Bank().Give(kPlankGood, 6);
  EXPECT_EQ(Bank().CountOf(kPlankGood), 6);
  // A plain giving passes no durability share, so the entry stores none.
  EXPECT_FALSE(Bank().Item(kPlankGood)->DurabilityCoefficient);

  // Blueprint 500 is unknown here, so one of the two items is used up to learn it and 2 - 1 = 1
  // reaches the bank.
  const PrizeClaimResult first = Bank().Give(kBlueprintGood, 2);
  ASSERT_TRUE(first.LearntBlueprints);
  EXPECT_EQ(json::ToJsonStr(*first.LearntBlueprints), "[500]");
  EXPECT_TRUE(user->Crafting()->IsLearnt(static_cast<BlueprintId>(500)));
  EXPECT_EQ(Bank().CountOf(kBlueprintGood), 1) << "one item was spent on learning";

  // The blueprint is known now, so nothing is spent and the count goes from 1 to 1 + 2 = 3.
  const PrizeClaimResult known = Bank().Give(kBlueprintGood, 2);
  EXPECT_FALSE(known.LearntBlueprints);
  EXPECT_EQ(Bank().CountOf(kBlueprintGood), 3) << "a known blueprint lands in the bank whole";
}

// Good 23 has a row without data and good 99 has no row; both end in the same error, which names
// the id.
TEST_F(BankItemGiversTest, AGoodWithoutDataOrRowHasNoGiver) {
  EXPECT_EQ(test_support::ErrorText<core::LogicException>([&] { (void)Bank().Give(kBareGood, 1); }),
            "Giver for '23' was not found.");
  EXPECT_EQ(test_support::ErrorText<core::LogicException>(
                [&] { (void)Bank().Give(static_cast<BankItemTypeId>(99), 1); }),
            "Giver for '99' was not found.");
}

}  // namespace
}  // namespace game
