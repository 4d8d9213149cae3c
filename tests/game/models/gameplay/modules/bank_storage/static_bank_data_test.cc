/*
 * Checks that bank rows read from JSON can be looked up by type only after the cache is built,
 * through the static data as a whole or on the bank section alone, and that a repeated id makes
 * the build throw.
 */
#include "game/models/gameplay/modules/bank_storage/static_bank_data.h"

#include <gtest/gtest.h>

#include "base/exceptions.h"
#include "game/models/gameplay/static_data.h"
#include "json/json_main.h"

namespace game {
namespace {

TEST(StaticBankDataTest, CacheIndexesTheRowsReadUnderTheSectionKey) {
  auto data = json::FromJsonStr<StaticData>(
      R"({"d":{"i":[{"i":0,"n":{"c":"Crystals"},"d":{"c":"Premium currency"}},)"
      R"({"i":-1,"n":{"c":"Coins"}},{"i":1000000010}]}})");
  ASSERT_TRUE(data);
  ASSERT_TRUE(data->Bank);
  EXPECT_FALSE(data->Bank->Item(BankItemTypeId::Crystals)) << "no lookup before Cache()";
  data->BuildCaches();

  const auto crystals = data->Bank->Item(BankItemTypeId::Crystals);
  ASSERT_TRUE(crystals);
  EXPECT_EQ(LocalizedText::ToText(crystals->Name), "Crystals");
  EXPECT_EQ(LocalizedText::ToText(crystals->Description), "Premium currency");
  const auto coins = data->Bank->Item(BankItemTypeId::SoftCurrency);
  ASSERT_TRUE(coins);
  EXPECT_EQ(LocalizedText::ToText(coins->Name), "Coins");
  EXPECT_FALSE(coins->Description);
  // Compares pointers, so the lookup gives the row of the list itself. A type without a row gives
  // null.
  EXPECT_EQ(data->Bank->Item(BankItemTypeId::ExperienceIncrease50P12H), data->Bank->Items[2]);
  EXPECT_FALSE(data->Bank->Item(BankItemTypeId::EnergyConsumptionReduce50P36H));
}

TEST(StaticBankDataTest, TwoRowsOfOneIdFailTheCacheAndLeaveNoLookup) {
  auto bank = json::FromJsonStr<StaticBankData>(R"({"i":[{"i":0},{"i":5},{"i":0}]})");
  ASSERT_TRUE(bank);
  EXPECT_THROW(bank->Cache(), base::ArgumentException);
  EXPECT_FALSE(bank->Item(BankItemTypeId::Crystals));

  // With the repeated row gone, the same object can build its cache after the failed attempt.
  bank->Items.pop_back();
  bank->Cache();
  EXPECT_EQ(bank->Item(BankItemTypeId::Crystals), bank->Items[0]);
}

}  // namespace
}  // namespace game
