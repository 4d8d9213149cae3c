// The static item and storage types: slot layouts, stack sizes, the item factory, the level
// chain, prices, the bank representation and the section's lookups.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_slot.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/modules/inventory/storage_type_id_extensions.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/json_main.h"
#include "support/error_text.h"
#include "support/log_capture.h"

namespace game {
namespace {

using Indexes = std::vector<int32_t>;

constexpr auto kRegular = SlotTypeId::Regular;
constexpr auto kKeyhole = SlotTypeId::Keyhole;

// The cast accepts numbers without a named enumerator, which lets the tests use ids of their own.
// Error texts print such an id as a number, but a named one by its name, as 'Stone' for 6.
InventoryItemTypeId ItemTypeOf(int32_t id) { return static_cast<InventoryItemTypeId>(id); }

// The end of a range is exclusive: {kRegular, 0, 10} covers the indexes 0 to 9. The storage id is
// the same for each layout and plays no part in the results checked here.
InventoryStorageType Layout(std::vector<SlotRange> ranges) {
  InventoryStorageType type;
  type.Id = StorageTypeId::Treasure;
  type.Slots = std::move(ranges);
  return type;
}

// Walks the indexes to their end, so it suits finite layouts only; the infinite one below is read
// with a loop that breaks off.
Indexes All(const SlotIndexes& indexes) {
  Indexes all;
  for (int32_t index : indexes) all.push_back(index);
  return all;
}

// The current static data of the section's (and, when given, the bank's) JSON.
std::shared_ptr<StaticDataService> Service(const std::string& inventory,
                                           const std::string& bank = "") {
  // Without bank JSON the "d" key is left out entirely, which is how a test gets static data that
  // has no bank section.
  const std::string text = R"({"i":)" + inventory + (bank.empty() ? "" : R"(,"d":)" + bank) + "}";
  auto data = json::FromJsonStr<StaticData>(text);
  auto service = std::make_shared<StaticDataService>();
  // The look-ups by id work once the data is set; the tests that use this helper never call Cache
  // themselves.
  service->Set(std::make_shared<StaticData>(std::move(*data)));
  return service;
}

// Gives the failure as its code and text. An index that is valid after all gives a text that
// matches no expected failure, and an exception of another type passes through and fails the test.
std::string InvalidSlot(const InventoryStorageType& type, int32_t index) {
  try {
    type.SlotTypeAt(index);
  } catch (const core::LogicException& e) {
    return std::to_string(e.Code()) + " " + e.what();
  }
  return "<no failure>";
}

TEST(InventoryStorageTypeTest, RangesGiveTheSlotTypesAndTheFreeSlotOrder) {
  const InventoryStorageType chest = Layout({{kRegular, 0, 10}, {kKeyhole, 10, 11}});
  EXPECT_EQ(chest.Size(), 11);
  EXPECT_EQ(chest.SlotTypeAt(0), kRegular);
  EXPECT_EQ(chest.SlotTypeAt(9), kRegular);
  EXPECT_EQ(chest.SlotTypeAt(10), kKeyhole);
  EXPECT_EQ(InvalidSlot(chest, 11), "110 Range with index '11' was not found.");
  EXPECT_EQ(InvalidSlot(chest, -1), "110 Range with index '-1' was not found.");
  EXPECT_EQ(All(chest.SlotsOf(kRegular)), (Indexes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(All(chest.SlotsOf(kKeyhole)), (Indexes{10}));
  EXPECT_EQ(All(chest.SlotsOf(SlotTypeId::Weapon)), Indexes{});

  InventorySlot slot;
  slot.Index = 10;
  EXPECT_TRUE(slot.IsOfType(kKeyhole, chest));
  EXPECT_FALSE(slot.IsOfType(kRegular, chest));
  slot.Index = 11;
  // An index outside the layout throws here too; it does not simply answer that the slot is of
  // another type.
  EXPECT_THROW(slot.IsOfType(kRegular, chest), core::LogicException);

  // Several ranges, an empty one and an overlap: the free-slot order is range by range in list
  // order, and the slot type of an index is the earlier range's.
  const InventoryStorageType mixed = Layout({{kRegular, 20, 22},
                                             {kKeyhole, 5, 5},
                                             {kKeyhole, 0, 2},
                                             {kRegular, 1, 3},
                                             {SlotTypeId::Belt, 30, 31}});
  // The size is the sum of the range lengths, 2 + 0 + 2 + 2 + 1 = 7. Index 1 lies in two ranges
  // and counts twice, and the gaps up to 30 do not count.
  EXPECT_EQ(mixed.Size(), 7);
  EXPECT_EQ(mixed.SlotTypeAt(1), kKeyhole);
  EXPECT_EQ(mixed.SlotTypeAt(2), kRegular);
  // The range from 5 to 5 is empty, so it does not contain even its own start.
  EXPECT_EQ(InvalidSlot(mixed, 5), "110 Range with index '5' was not found.");
  // Index 1 is listed as Regular although SlotTypeAt(1) says Keyhole: the listing goes by the
  // ranges of the type and does not drop indexes that an earlier range claims.
  EXPECT_EQ(All(mixed.SlotsOf(kRegular)), (Indexes{20, 21, 1, 2}));
  // The order follows the ranges of the layout and not the order of the types asked for, so the
  // Keyhole indexes come before Belt.
  EXPECT_EQ(All(mixed.SlotsOf({SlotTypeId::Belt, kKeyhole})), (Indexes{0, 1, 30}));
  // Lazy and produced anew on each enumeration.
  const SlotIndexes regular = mixed.SlotsOf(kRegular);
  EXPECT_EQ(All(regular), All(regular));
}

TEST(InventoryStorageTypeTest, AnInfiniteLayoutIsWalkedLazilyToItsLastIndex) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  const InventoryStorageType infinite = Layout({{kRegular, 0, kMax}});
  EXPECT_EQ(infinite.Size(), kMax);
  Indexes first;
  // Breaking off after three indexes keeps this quick; a list built up front would need over two
  // billion entries.
  for (int32_t index : infinite.SlotsOf(kRegular)) {
    first.push_back(index);
    if (first.size() == 3) break;
  }
  EXPECT_EQ(first, (Indexes{0, 1, 2}));
  // With an exclusive end of kMax, the last index that belongs to the range is kMax - 1.
  EXPECT_EQ(infinite.SlotTypeAt(kMax - 1), kRegular);
  // A range that ends at the largest index ends without overflow.
  EXPECT_EQ(All(Layout({{kRegular, kMax - 2, kMax}}).SlotsOf(kRegular)),
            (Indexes{kMax - 2, kMax - 1}));
}

TEST(InventoryItemTypeTest, StackSizeGrowsInUpgradedChestsForStackingItemsOnly) {
  InventoryStorageType upgraded = Layout({{kRegular, 0, 4}});
  upgraded.StackSizeIncrease = 5;
  const InventoryStorageType plain = Layout({{kRegular, 0, 4}});
  struct Case {
    int32_t maxStackSize;
    const InventoryStorageType* storage;
    int32_t expected;
  };
  // The increase applies from a stack size of 2 up: 20 + 5 = 25, but 1 stays 1, so unstackable
  // items do not begin to stack, and 0 stays 0. A null storage is allowed and means no increase.
  const Case kCases[] = {
      {20, &upgraded, 25}, {1, &upgraded, 1}, {0, &upgraded, 0},
      {20, &plain, 20},    {20, nullptr, 20},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.maxStackSize);
    StorableTypeInfo storable;
    storable.MaxStackSize = c.maxStackSize;
    EXPECT_EQ(storable.MaxStackSizeIn(c.storage), c.expected);
  }

  // Through an item: its type's storable part, or a clear error.
  const auto service = Service(R"({"i":[{"i":6,"t":{"m":20}},{"i":7}]})");
  const auto stack = ItemTypeOf(6);
  InventoryItem item;
  item.TypeId = stack;
  EXPECT_EQ(item.MaxStackSizeIn(upgraded, *service), 25);
  item.TypeId = ItemTypeOf(7);
  // The row exists but has no storable part. An id without a row, as for 8 below, gives a
  // different text, so the two mistakes can be told apart.
  EXPECT_EQ(test_support::ErrorText<core::LogicException>(
                [&] { item.MaxStackSizeIn(upgraded, *service); }),
            "Item type '7' is not storable.");
  item.TypeId = ItemTypeOf(8);
  EXPECT_EQ(test_support::ErrorText<core::LogicException>(
                [&] { item.MaxStackSizeIn(upgraded, *service); }),
            "Item type '8' was not found.");
}

TEST(InventoryItemTypeTest, TheFactoryGivesTheTypesParts) {
  const auto service =
      Service(R"({"i":[{"i":3},{"i":6,"t":{"m":20}},{"i":100007,"q":{"m":40,"k":{"s":250000}}},)"
              R"({"i":100008,"q":{}},{"i":250001,"v":{"e":60,"o":5}},{"i":435001,"o":{"p":70}}]})");
  const StaticInventoryData& section = *service->Data()->Inventory;

  const auto single = section.Item(ItemTypeOf(3))->New(5);
  EXPECT_EQ(single->TypeId, ItemTypeOf(3));
  EXPECT_EQ(single->Id, 0);
  EXPECT_FALSE(single->StorableInfo);
  EXPECT_EQ(single->Count(), 1);  // the count is ignored without a storable part

  // A storable type keeps the count it is given, even 0; it is not raised to 1, the count of an
  // item without a storable part.
  const auto empty = section.Item(ItemTypeOf(6))->New(0);
  ASSERT_TRUE(empty->StorableInfo);
  EXPECT_EQ(empty->Count(), 0);

  const auto backpack = section.Item(ItemTypeOf(100007))->New(1);
  ASSERT_TRUE(backpack->EquipmentInfo);
  EXPECT_EQ(backpack->EquipmentInfo->Durability, 40);
  EXPECT_FALSE(backpack->EquipmentInfo->IsBackpack());  // its storage comes with a backpack slot
  // An empty "q" object still makes the item equipment, but without a maximum in the type the
  // durability stays unset rather than becoming 0.
  EXPECT_FALSE(section.Item(ItemTypeOf(100008))->New(1)->EquipmentInfo->Durability);

  const auto chest = section.Item(ItemTypeOf(250001))->New(1);
  // The new chest is blank: no victim, no items and a default expiry time. The type's own values
  // under "v" are not turned into an expiry here, so whoever creates a chest has to fill these in.
  ASSERT_TRUE(chest->PvpChest);
  EXPECT_EQ(chest->PvpChest->StolenFromUserId, 0);
  EXPECT_FALSE(chest->PvpChest->Items);
  EXPECT_EQ(chest->PvpChest->WillExpireAt, base::DateTime());

  const auto toolbox = section.Item(ItemTypeOf(435001))->New(1);
  ASSERT_TRUE(toolbox->ToolboxInfo);
  EXPECT_EQ(toolbox->ToolboxInfo->Power, 70);
  // These parts describe what happened to a single item, so the factory leaves them unset whatever
  // the type.
  for (const auto& item : {single, empty, backpack, chest, toolbox}) {
    EXPECT_FALSE(item->CraftingInfo);
    EXPECT_FALSE(item->Spawner);
    EXPECT_FALSE(item->IsFreshlyCrafted);
  }
}

// A chain 101 - 102 - 103, a cycle 201 - 202 - 201 and a chain 301 whose previous row 399 is
// missing.
constexpr const char* kChains =
    R"({"i":[{"i":101,"x":102},{"i":102,"x":103,"p":101},{"i":103,"p":102},)"
    R"({"i":201,"x":202,"p":202},{"i":202,"x":201,"p":201},{"i":301,"p":399},{"i":500}]})";

TEST(InventoryItemTypeTest, TheLevelChainCountsAndFindsLevels) {
  const auto service = Service(kChains);
  const StaticInventoryData& section = *service->Data()->Inventory;
  // The level is the number of steps back to the first row: 103 goes to 102 and then 101, which
  // makes 2.
  EXPECT_EQ(section.Item(ItemTypeOf(101))->Level(*service), 0);
  EXPECT_EQ(section.Item(ItemTypeOf(102))->Level(*service), 1);
  EXPECT_EQ(section.Item(ItemTypeOf(103))->Level(*service), 2);
  // This compares pointers, so the neighbour has to be the very row that the section's look-up
  // gives and not a copy.
  EXPECT_EQ(section.Item(ItemTypeOf(102))->NextLevel(*service), section.Item(ItemTypeOf(103)));
  EXPECT_EQ(section.Item(ItemTypeOf(102))->PreviousLevel(*service), section.Item(ItemTypeOf(101)));
  EXPECT_FALSE(section.Item(ItemTypeOf(101))->PreviousLevel(*service));
  // The search follows the whole chain in one direction: 101 lies two links before 103 and is
  // found there, but not among the next levels.
  EXPECT_TRUE(section.Item(ItemTypeOf(103))->HasPreviousLevelOf(ItemTypeOf(101), *service));
  EXPECT_FALSE(section.Item(ItemTypeOf(103))->HasNextLevelOf(ItemTypeOf(101), *service));
  EXPECT_TRUE(section.Item(ItemTypeOf(101))->HasNextLevelOf(ItemTypeOf(103), *service));

  // The nine pairs cover both directions and each id with itself, so the answer does not depend on
  // which level comes first.
  for (int32_t a : {101, 102, 103}) {
    for (int32_t b : {101, 102, 103}) {
      EXPECT_TRUE(HasSamePrototype(ItemTypeOf(a), ItemTypeOf(b), *service)) << a << " " << b;
    }
    EXPECT_FALSE(HasSamePrototype(ItemTypeOf(a), ItemTypeOf(500), *service)) << a;
  }
  EXPECT_TRUE(
      HasSamePrototype(ItemTypeOf(999), ItemTypeOf(999), *service));  // itself, even without a row
  EXPECT_FALSE(HasSamePrototype(ItemTypeOf(999), ItemTypeOf(101), *service));
}

TEST(InventoryItemTypeTest, BrokenChainsEndAndAreLoggedOncePerStaticData) {
  // The capture has to exist before the first walk, because a broken chain is reported once and a
  // message logged earlier would be missed for good.
  test_support::LogCapture logs;
  auto service = Service(kChains);
  const StaticInventoryData& section = *service->Data()->Inventory;
  const auto first = section.Item(ItemTypeOf(201));
  EXPECT_EQ(first->Level(*service), 1);  // 202, then back to 201
  // No row of the cycle is 999, so without a check for repeated rows this search would never end.
  EXPECT_FALSE(first->HasPreviousLevelOf(ItemTypeOf(999), *service));
  EXPECT_TRUE(first->HasNextLevelOf(ItemTypeOf(201), *service));  // the link is compared first
  EXPECT_FALSE(HasSamePrototype(ItemTypeOf(201), ItemTypeOf(500), *service));
  // Several walks have met the same cycle by now, yet it is logged a single time.
  EXPECT_EQ(logs.Count(logging::LoggingLevel::Error), 1u);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error,
                            "The level chain of item '201' comes back to '201'"));

  const auto orphan = section.Item(ItemTypeOf(301));
  // The link to 399 does not count as a level, since there is no row behind it.
  EXPECT_EQ(orphan->Level(*service), 0);
  // The linked id is compared before its row is looked up, so 399 is found although it has no row;
  // 398 is not.
  EXPECT_TRUE(orphan->HasPreviousLevelOf(ItemTypeOf(399), *service));
  EXPECT_FALSE(orphan->HasPreviousLevelOf(ItemTypeOf(398), *service));
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error,
                            "The level chain of item '301' links to '399', which has no row"));
  EXPECT_EQ(logs.Count(logging::LoggingLevel::Error), 2u);

  // A new static data set logs anew.
  service = Service(kChains);
  // The section is looked up afresh because the reference taken above belongs to the replaced
  // data, which may be gone. What was already logged is remembered with the static data, so the
  // count rises to 3.
  service->Data()->Inventory->Item(ItemTypeOf(201))->Level(*service);
  EXPECT_EQ(logs.Count(logging::LoggingLevel::Error), 3u);
}

TEST(InventoryItemTypeTest, SoftCurrencyPriceRoundsHalvesAwayFromZeroAndStaysAtZeroOrAbove) {
  struct Case {
    std::optional<int32_t> softCurrency;  // absent: no recycling part
    std::optional<double> coefficient;
    int32_t expected;
  };
  // 5 x 0.5 = 2.5 gives 3, where rounding halves to even would give 2. An absent coefficient
  // leaves the price as it is, and the negative results, -4 and 3 x -1.5 = -4.5, are raised to 0.
  const Case kCases[] = {
      {5, 0.5, 3},
      {7, 0.5, 4},
      {5, 0.3, 2},
      {5, std::nullopt, 5},
      {-4, std::nullopt, 0},
      {3, -1.5, 0},
      {std::nullopt, 2.0, 0},
      {10, 0.04, 0},
  };
  for (const Case& c : kCases) {
    // The -999 only labels the case without a recycling part in the trace; it never reaches the
    // type.
    SCOPED_TRACE(c.softCurrency.value_or(-999));
    InventoryItemType type;
    if (c.softCurrency) {
      type.RecyclingInfo = std::make_shared<RecyclingTypeInfo>();
      type.RecyclingInfo->SoftCurrency = *c.softCurrency;
    }
    EXPECT_EQ(type.SoftCurrencyPrice(c.coefficient), c.expected);
  }
}

TEST(InventoryItemTypeTest, TheBankRepresentationIsTheFirstGoodNamingTheType) {
  const auto service =
      Service(R"({"i":[{"i":6},{"i":7}]})",
              R"({"i":[{"i":-1},{"i":40,"v":{"i":7}},{"i":6,"v":{"i":6}},{"i":41,"v":{"i":7}}]})");
  const StaticInventoryData& section = *service->Data()->Inventory;
  // The good -1 names no item type and is passed over. Both 40 and 41 name type 7, and the one
  // listed first wins.
  EXPECT_EQ(section.Item(ItemTypeOf(7))->BankRepresentation(*service)->Id,
            static_cast<BankItemTypeId>(40));
  EXPECT_EQ(AsBank(ItemTypeOf(6), *service), static_cast<BankItemTypeId>(6));
  EXPECT_EQ(AsBank(ItemTypeOf(7), *service), static_cast<BankItemTypeId>(40));
  // AsBank throws when there is no good for the type, whereas BankRepresentation, as the case
  // without a bank below shows, gives null. Callers must check the one and catch the other.
  EXPECT_EQ(test_support::ErrorText<core::LogicException>([&] { AsBank(ItemTypeOf(8), *service); }),
            "Bank item for item type '8' was not found.");

  const auto noBank = Service(R"({"i":[{"i":6}]})");
  EXPECT_FALSE(noBank->Data()->Inventory->Item(ItemTypeOf(6))->BankRepresentation(*noBank));
}

TEST(StaticInventoryDataTest, CacheBuildsTheLookupsAndRefusesRepeatedIds) {
  const auto service =
      Service(R"({"i":[{"i":6},{"i":0}],"s":[{"i":1,"r":[{"i":0,"s":0,"e":8}]}]})");
  EXPECT_EQ(AsType(ItemTypeOf(6), *service)->Id, ItemTypeOf(6));
  // Empty has the id 0 and a row of its own here, so it is found like other types; 0 is not read
  // as "no type".
  EXPECT_EQ(AsType(InventoryItemTypeId::Empty, *service)->Id, InventoryItemTypeId::Empty);
  // AsType answers null for an unknown id and leaves the check to the caller; RequiredType throws
  // instead.
  EXPECT_FALSE(AsType(ItemTypeOf(7), *service));
  EXPECT_EQ(AsType(StorageTypeId::Pockets, *service)->Size(), 8);
  EXPECT_FALSE(AsType(StorageTypeId::Equipment, *service));
  EXPECT_EQ(
      test_support::ErrorText<core::LogicException>([&] { RequiredType(ItemTypeOf(7), *service); }),
      "Item type '7' was not found.");
  // The same look-ups of a given static data, as a step that holds one reads it.
  const std::shared_ptr<const StaticData> data = service->Data();
  EXPECT_EQ(AsType(ItemTypeOf(6), *data)->Id, ItemTypeOf(6));
  EXPECT_FALSE(AsType(ItemTypeOf(7), *data));
  EXPECT_EQ(RequiredType(ItemTypeOf(6), *data)->Id, ItemTypeOf(6));
  EXPECT_EQ(
      test_support::ErrorText<core::LogicException>([&] { RequiredType(ItemTypeOf(7), *data); }),
      "Item type '7' was not found.");
  // Static data without an inventory section counts as not having the type: the error is the usual
  // one and no null section is read.
  EXPECT_EQ(test_support::ErrorText<core::LogicException>(
                [&] { RequiredType(ItemTypeOf(6), StaticData{}); }),
            "Item type 'Stone' was not found.");

  // The repeated id is among the storages, while the item ids are all different.
  auto twice =
      json::FromJsonStr<StaticInventoryData>(R"({"i":[{"i":6},{"i":7}],"s":[{"i":1},{"i":1}]})");
  ASSERT_TRUE(twice);
  EXPECT_THROW(twice->Cache(), base::ArgumentException);
  // A refused Cache leaves nothing half built: the items cannot be looked up either, although
  // their ids were fine.
  EXPECT_FALSE(twice->Item(ItemTypeOf(6)));
  EXPECT_FALSE(twice->Storage(StorageTypeId::Pockets));

  const StaticInventoryData none;
  EXPECT_FALSE(none.Item(ItemTypeOf(6)));
  // A service that was never given static data answers null as well.
  StaticDataService empty;
  EXPECT_FALSE(AsType(ItemTypeOf(6), empty));
}

// A scope's look-ups read the static data of its opening, not a later one the service was given;
// another service is asked at each look-up, and a closed inner scope gives the outer one back.
TEST(StaticInventoryDataTest, AnItemTypesScopeReadsTheDataOfItsOpening) {
  const auto service = Service(R"({"i":[{"i":6}]})");
  const auto other = Service(R"({"i":[{"i":8}]})");
  // Gives the same service object new data, as a reload would, so references to the service stay
  // valid while its content changes.
  const auto replace = [](StaticDataService& target, const std::string& inventory) {
    auto data = json::FromJsonStr<StaticData>(R"({"i":)" + inventory + "}");
    target.Set(std::make_shared<StaticData>(std::move(*data)));
  };
  {
    const ItemTypesScope scope(*service);
    replace(*service, R"({"i":[{"i":7}]})");
    // The row of 6 is no longer in the service's current data, so the scope itself has to keep the
    // data of its opening reachable.
    EXPECT_TRUE(AsType(ItemTypeOf(6), *service));
    EXPECT_FALSE(AsType(ItemTypeOf(7), *service));
    EXPECT_EQ(test_support::ErrorText<core::LogicException>(
                  [&] { RequiredType(ItemTypeOf(7), *service); }),
              "Item type '7' was not found.");
    replace(*other, R"({"i":[{"i":9}]})");
    // The open scope covers one service only: for the other one, the replacement of 8 by 9 shows
    // at once.
    EXPECT_FALSE(AsType(ItemTypeOf(8), *other));
    EXPECT_TRUE(AsType(ItemTypeOf(9), *other));
    {
      // The inner scope takes what the service holds now, the data with 7, and not what the outer
      // scope sees, the data with 6.
      const ItemTypesScope inner(*service);
      replace(*service, R"({"i":[{"i":5}]})");
      EXPECT_TRUE(AsType(ItemTypeOf(7), *service));
      EXPECT_FALSE(AsType(ItemTypeOf(6), *service));
    }
    // The outer scope is back at 6, untouched by the two replacements made since it opened.
    EXPECT_TRUE(AsType(ItemTypeOf(6), *service));
    EXPECT_FALSE(AsType(ItemTypeOf(5), *service));
  }
  // With no scope left, look-ups follow the service again and find the data set last, the one with
  // 5.
  EXPECT_TRUE(AsType(ItemTypeOf(5), *service));
  EXPECT_FALSE(AsType(ItemTypeOf(6), *service));

  StaticDataService empty;
  // A scope may be opened on a service without data; look-ups then give null.
  const ItemTypesScope scope(empty);
  EXPECT_FALSE(AsType(ItemTypeOf(6), empty));
}

TEST(StaticInventoryDataTest, EveryPartOfATypeKeepsItsKeys) {
  const std::string row =
      R"({"i":100007,"c":2,"x":100008,"p":100006,"e":250001,"t":{"m":1},)"
      R"("y":{"d":600000000,"s":5,"t":1,"b":2},)"
      R"("f":{"h":1,"g":2,"t":3,"c":4,"e":5,"hs":1.5,"gs":0.0625,"ts":3,"cs":4,"es":5,"o":23},)"
      R"("q":{"p":[100,106],"m":40,"d":2,"b":{"h":0,"s":0,"x":0,"j":0,"y":0,"a":3,"e":0,"w":0,)"
      R"("k":0,"t":0,"q":0,"v":0,"md":0,"r":2,"d":0,"c":0,"i":0,"m":0,"u":0},)"
      R"("w":{"a":3,"v":0.5,"h":1.5},"k":{"s":250000}},"k":{},"b":{"b":12},"v":{"e":60,"o":5},)"
      R"("s":{"s":4,"e":250},"o":{"p":70},"m":{"s":300},"a":{"t":2},"r":{"f":3,"p":15},)"
      R"("n":{"c":"Spear"},"d":{"c":"Sharp"}})";
  const auto type = json::FromJsonStr<InventoryItemType>(row);
  ASSERT_TRUE(type);
  // The text has to come back character for character, so the row above must list its keys in the
  // order the writer uses and spell out the zero parameters too.
  EXPECT_EQ(json::ToJsonStr(*type), row);
  EXPECT_EQ(type->Category, InventoryItemCategory::NMWeapon);
  // An empty object such as "k":{} is enough to make the type a key: what counts is that the part
  // is present, not what it holds.
  EXPECT_TRUE(type->IsFood() && type->IsEquipment() && type->IsKey() && type->IsBlueprint() &&
              type->IsPvpChest() && type->IsScroll() && type->IsToolbox() &&
              type->IsTreasureMap() && type->IsFactionNote() && type->IsFactionReputationMedal() &&
              type->HasNextLevel() && type->HasPreviousLevel());
  // Durations are stored in ticks of 100 nanoseconds: 600000000 of them are 60 seconds.
  EXPECT_EQ(type->RecyclingInfo->Duration, base::TimeSpan::FromMinutes(1));
  EXPECT_EQ(type->FoodInfo->Residue, InventoryItemTypeId::EmptyWaterskin);
  EXPECT_EQ(type->FoodInfo->HealthRecoveryTime(), base::TimeSpan::FromMilliseconds(1500));
  // Recovery times are stored in seconds and rounded to whole milliseconds: 0.0625 s is 62.5 ms
  // and becomes 63.
  EXPECT_EQ(type->FoodInfo->HungerRecoveryTime(), base::TimeSpan::FromMilliseconds(63));
  const EquipmentTypeInfo& equipment = *type->EquipmentInfo;
  EXPECT_TRUE(equipment.IsWeapon() && equipment.IsArmor() && equipment.IsBackpack());
  EXPECT_EQ(equipment.WeaponInfo->AttackType, WeaponAttackType::Shooting);
  EXPECT_EQ(equipment.BackpackInfo->StorageTypeId, StorageTypeId::SmallChest);
  EXPECT_TRUE(equipment.IsAppropriateFor(SlotTypeId::Weapon));
  EXPECT_FALSE(equipment.IsAppropriateFor(SlotTypeId::Head));
  EXPECT_EQ(type->TreasureMapInfo->Scene, SceneTypeId::StoneRidgeS1);
  EXPECT_EQ(type->FactionReputationMedal->Points, 15);
  EXPECT_EQ(type->Name->ToString(), "Spear");

  EquipmentTypeInfo bare;
  EXPECT_FALSE(bare.IsAppropriateFor(SlotTypeId::Regular));  // no list
  EXPECT_FALSE(bare.IsArmor() || bare.IsWeapon() || bare.IsBackpack());
  bare.BattleParameters = std::make_shared<BattleTypeParameters>();
  // Battle parameters alone do not make armour; the armour value has to be above 0, as the 3 in
  // the row above is.
  EXPECT_FALSE(bare.IsArmor());  // armour 0

  const std::string storage =
      R"({"i":250000,"r":[{"i":0,"s":0,"e":10},{"i":4,"s":10,"e":11}],"a":5})";
  EXPECT_EQ(json::ToJsonStr(*json::FromJsonStr<InventoryStorageType>(storage)), storage);
}

}  // namespace
}  // namespace game
