/*
 * Feeds worn equipment, toolboxes, other items and bare coefficients to a durability bar and
 * checks the value, maximum, band and percentage it shows. For an item, the maximum comes from the
 * served static data by type id; the coefficient overload changes the band and percentage alone.
 * The bar keeps its state between calls, so the tests also check what a call leaves untouched.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/inventory/item_durability_view_model.h"
#include "support/scoped_service.h"
#include "support/served_static_data.h"
#include "support/view_models/view_queue_slots.h"

namespace game {
namespace {

using Band = DurabilityFillingState::DurabilityState;

// 1: equipment of 100; 2: equipment of 300; 3: equipment without a maximum; 4: a toolbox of 40;
// 5: a toolbox of power 0; 6: food.
constexpr const char* kDurabilityStatics =
    R"({"i":{"i":[{"i":1,"q":{"m":100}},{"i":2,"q":{"m":300}},{"i":3,"q":{}},)"
    R"({"i":4,"o":{"p":40}},{"i":5,"o":{"p":0}},{"i":6,"f":{}}],"s":[]}})";

InventoryItem WornItem(int32_t typeId, std::optional<int32_t> durability) {
  InventoryItem item;
  item.TypeId = InventoryItemTypeId{typeId};
  item.EquipmentInfo = std::make_shared<EquipmentObjectInfo>();
  // A null durability still leaves EquipmentInfo in place, so the item counts as equipment and
  // shows as 0.
  item.EquipmentInfo->Durability = durability;
  return item;
}

InventoryItem Toolbox(int32_t typeId, int32_t power) {
  InventoryItem item;
  item.TypeId = InventoryItemTypeId{typeId};
  item.ToolboxInfo = std::make_shared<ToolboxObjectInfo>();
  item.ToolboxInfo->Power = power;
  return item;
}

class ItemDurabilityViewModelTest : public ::testing::Test {
 protected:
  ItemDurabilityViewModelTest() { statics->Set(test::ReadStaticData(kDurabilityStatics)); }

  std::shared_ptr<StaticDataService> statics = std::make_shared<StaticDataService>();
  core::test::ScopedService<IStaticDataService> staticsSlot{statics};
  core::test::ViewQueueSlots viewQueues;
  ItemDurabilityViewModel bar;
};

TEST_F(ItemDurabilityViewModelTest, AnItemShowsItsBandAndPercentage) {
  struct Case {
    const char* name;
    InventoryItem item;
    double durability;
    double max;
    Band band;
    double percent;
  };
  // Equipment's percentage has a floor of 1: 1 of 300 is 0.33 and shows 1. A toolbox has no such
  // floor, so 0 of 40 shows 0. Without a maximum, a durability above 0 is Full and 0 is Empty. The
  // INT32_MAX row needs arithmetic wider than 32 bits, as multiplying by 100 first would overflow.
  const Case cases[] = {
      {"45 of 100", WornItem(1, 45), 45, 100, Band::Middle, 45},
      {"50 of 100", WornItem(1, 50), 50, 100, Band::Full, 50},
      {"29 of 100", WornItem(1, 29), 29, 100, Band::Empty, 29},
      {"worn out", WornItem(1, 0), 0, 100, Band::Empty, 1},
      {"1 of 300 raised to 1 %", WornItem(2, 1), 1, 300, Band::Empty, 1},
      {"no durability value", WornItem(1, std::nullopt), 0, 100, Band::Empty, 1},
      {"no maximum, worn", WornItem(3, 7), 7, 0, Band::Full, 1},
      {"no maximum, worn out", WornItem(3, 0), 0, 0, Band::Empty, 1},
      {"the largest durability", WornItem(1, INT32_MAX), INT32_MAX, 100, Band::Full, 2147483647.0},
      {"toolbox 12 of 40", Toolbox(4, 12), 12, 40, Band::Middle, 30},
      {"toolbox 0 of 40", Toolbox(4, 0), 0, 40, Band::Empty, 0},
      {"toolbox of no power", Toolbox(5, 3), 3, 0, Band::Full, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bar.Set(c.item);
    EXPECT_EQ(bar.Durability.Value(), c.durability);
    EXPECT_EQ(bar.DurabilityMax.Value(), c.max);
    EXPECT_EQ(bar.DurabilityState.Value(), static_cast<int32_t>(c.band));
    EXPECT_EQ(bar.DurabilityPercent.Value(), c.percent);
  }
}

TEST_F(ItemDurabilityViewModelTest, AnItemOfAnotherKindOnlyZeroesTheDurability) {
  bar.Set(WornItem(1, 45));
  // 6 is in the static data as food and 999 is not there at all; both give the same result. The
  // maximum of 100, Middle and 45 % are still those of the worn item set first.
  for (const int32_t typeId : {6, 999}) {
    InventoryItem other;
    other.TypeId = InventoryItemTypeId{typeId};
    bar.Set(other);
    EXPECT_EQ(bar.Durability.Value(), 0);
    EXPECT_EQ(bar.DurabilityMax.Value(), 100);
    EXPECT_EQ(bar.DurabilityState.Value(), static_cast<int32_t>(Band::Middle));
    EXPECT_EQ(bar.DurabilityPercent.Value(), 45);
  }
}

TEST_F(ItemDurabilityViewModelTest, ACoefficientSetsOnlyTheBandAndThePercentage) {
  bar.Set(WornItem(1, 45));
  struct Case {
    std::optional<double> coefficient;
    Band band;
    double percent;
  };
  // 50 and 30 are the lower edges of Full and Middle. A coefficient above 1 falls outside the
  // bands and gives Empty, though the percentage still reads 120; null counts as 0.
  const Case cases[] = {{0.5, Band::Full, 50},   {0.3, Band::Middle, 30},
                        {0.29, Band::Empty, 29}, {1.0, Band::Full, 100},
                        {1.2, Band::Empty, 120}, {std::nullopt, Band::Empty, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coefficient.value_or(-1));
    bar.Set(c.coefficient);
    EXPECT_EQ(bar.DurabilityState.Value(), static_cast<int32_t>(c.band));
    // 0.29 * 100 comes out just under 29 in binary floating point, so this check allows a few
    // units in the last place.
    EXPECT_DOUBLE_EQ(bar.DurabilityPercent.Value(), c.percent);
    EXPECT_EQ(bar.Durability.Value(), 45);
    EXPECT_EQ(bar.DurabilityMax.Value(), 100);
  }
}

TEST(DurabilityFillingStateTest, BandsTwoWholeNumbersAndAZeroMaximum) {
  EXPECT_EQ(DurabilityFillingState(50, 100).Value(), Band::Full);
  EXPECT_EQ(DurabilityFillingState(49, 100).Value(), Band::Middle);
  EXPECT_EQ(DurabilityFillingState(30, 100).Value(), Band::Middle);
  EXPECT_EQ(DurabilityFillingState(29, 100).Value(), Band::Empty);
  EXPECT_EQ(DurabilityFillingState(150, 100).Value(), Band::Full);
  EXPECT_EQ(DurabilityFillingState(1, 0).Value(), Band::Full);
  EXPECT_EQ(DurabilityFillingState(0, 0).Value(), Band::Empty);
  // State differs from the class above at the ends: 15 of 10 is 150 % and Empty, where 150 of 100
  // gave Full, and a zero maximum is Empty even for 5. 3 of 10 is 30 %, Middle in both.
  EXPECT_EQ(ItemDurabilityViewModel::State(3, 10), Band::Middle);
  EXPECT_EQ(ItemDurabilityViewModel::State(15, 10), Band::Empty) << "above 100 % is no band";
  EXPECT_EQ(ItemDurabilityViewModel::State(5, 0), Band::Empty);
}

}  // namespace
}  // namespace game
