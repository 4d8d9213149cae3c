/*
 * Sets item type ids on one icon view model and checks the level and blueprint numeral it derives
 * from static data. The fixture loads a small JSON table into a static data service and puts that
 * in the service slot, so Set finds the test's chains and recipes there. The numeral writer is
 * static and is tested without the fixture.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/inventory/inventory_item_view_model.h"
#include "support/scoped_service.h"
#include "support/served_static_data.h"
#include "support/view_models/view_queue_slots.h"

namespace game {
namespace {

// Items 10-12: a chain of three levels; 20: a plain item; 30-33: blueprints of recipe 1 (the
// first of its chain, upgraded by 14 blueprints 101-114) and recipe 2 (its next level, upgraded by
// blueprint 201); 34: a blueprint no recipe requires.
constexpr const char* kIconStatics =
    R"({"i":{"i":[{"i":10,"x":11},{"i":11,"p":10,"x":12},{"i":12,"p":11},{"i":20},)"
    R"({"i":30,"b":{"b":103}},{"i":31,"b":{"b":109}},{"i":32,"b":{"b":114}},)"
    R"({"i":33,"b":{"b":201}},{"i":34,"b":{"b":999}}],"s":[]},)"
    R"("cr":{"r":[{"d":1,"r":20,"n":2,"u":{"b":[101,102,103,104,105,106,107,108,109,110,111,)"
    R"(112,113,114]}},{"d":2,"r":20,"p":1,"u":{"b":[201]}}]}})";

class InventoryItemViewModelTest : public ::testing::Test {
 protected:
  InventoryItemViewModelTest() { statics->Set(test::ReadStaticData(kIconStatics)); }

  std::shared_ptr<StaticDataService> statics = std::make_shared<StaticDataService>();
  core::test::ScopedService<IStaticDataService> staticsSlot{statics};
  core::test::ViewQueueSlots viewQueues;
  InventoryItemViewModel icon;
};

TEST_F(InventoryItemViewModelTest, ShowsTheLevelAndTheBlueprintNumeralOfEachType) {
  struct Case {
    int32_t typeId;
    std::optional<int32_t> level;
    std::string numeral;
  };
  // A chained item's level is its distance from the start of its chain: 12 to 11 to 10 is 2. A
  // blueprint's numeral is its place in its recipe's list: 30 carries 103, third of 101-114, so
  // "III"; 33 carries 201, first in recipe 2, so "I".
  const Case cases[] = {
      {10, 0, ""},
      {11, 1, ""},
      {12, 2, ""},
      {20, std::nullopt, ""},
      {30, 1, "III"},
      {31, 1, "IX"},
      {32, 1, "XIV"},
      {33, 2, "I"},
      {34, std::nullopt, ""},
      {-1, std::nullopt, ""},
      {777, std::nullopt, ""},
  };
  // One icon serves all rows, so a row also proves that the one before leaves nothing behind: 33
  // shows level 2 and "I", and 34 right after it must show neither.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typeId);
    icon.Set(c.typeId);
    EXPECT_EQ(icon.Value(), c.typeId);
    EXPECT_EQ(icon.TypeId.Value(), c.typeId);
    EXPECT_EQ(icon.Level.Value(), c.level);
    EXPECT_EQ(icon.ScrollIndex.Value(), c.numeral);
  }
}

TEST_F(InventoryItemViewModelTest, ABlueprintAfterAnotherTypeDropsTheEarlierNumeralAndLevel) {
  icon.Set(32);
  icon.Set(20);
  EXPECT_EQ(icon.Level.Value(), std::nullopt);
  EXPECT_EQ(icon.ScrollIndex.Value(), "");
}

TEST(InventoryItemScrollTextTest, WritesStandardRomanNumerals) {
  struct Case {
    std::optional<int32_t> value;
    const char* text;
  };
  // Null, zero and negative values give empty text. 1994 needs the subtractive pairs: M, CM, XC,
  // IV.
  const Case cases[] = {{std::nullopt, ""}, {0, ""},    {-1, ""},          {1, "I"},
                        {3, "III"},         {4, "IV"},  {9, "IX"},         {14, "XIV"},
                        {40, "XL"},         {90, "XC"}, {1994, "MCMXCIV"}, {3999, "MMMCMXCIX"}};
  for (const auto& c : cases) {
    EXPECT_EQ(InventoryItemViewModel::GetScrollIndexRomulText(c.value), c.text)
        << c.value.value_or(-99);
  }
}

}  // namespace
}  // namespace game
