// The item records: the wire form both ways, the derived values, the model hash worked by hand,
// the storage factories and the goods of a PvP chest.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/inventory/inventory_container.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_settings.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/inventory/item_route.h"
#include "game/models/gameplay/modules/inventory/storage_route.h"
#include "game/models/gameplay/modules/inventory/user_inventories_data.h"
#include "game/models/gameplay/modules/inventory/user_inventory_data.h"
#include "game/models/gameplay/modules/scenes/hand_hash.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/json_main.h"
#include "support/error_text.h"

namespace game {
namespace {

using test::Entry;
using test::Fold;
using test::OfDouble;
using test::OfTicks;

// A Pockets storage (type 1) with id 3 and next item id 5 whose slot 0 holds item 4, twelve units
// of item type 6.
constexpr const char* kPockets =
    R"({"i":3,"y":1,"x":5,"t":[{"i":0,"m":4}],"s":{"4":{"i":4,"t":6,"s":{"c":12}}}})";

// Reads a storage from its short keys, checks each field and writes it back. The text that comes
// out differs from the one that went in by a single entry, the item's f, so a comparison with
// kPockets itself would fail.
TEST(InventoryRecordsTest, APocketsStorageReadsFromItsKeysAndWritesThemBack) {
  const auto storage = json::FromJsonStr<InventoryStorage>(kPockets);
  ASSERT_TRUE(storage);
  EXPECT_EQ(storage->Id, 3);
  EXPECT_EQ(storage->TypeId, StorageTypeId::Pockets);
  EXPECT_EQ(storage->NextItemId, 5);
  ASSERT_EQ(storage->Slots.size(), 1u);
  EXPECT_EQ(storage->Slots[0]->Index, 0);
  EXPECT_EQ(storage->Slots[0]->ItemId, 4);
  ASSERT_EQ(storage->Items.Count(), 1);
  // Items are looked up by item id, not by slot: slot 0 names item 4, and 4 is the key here.
  const InventoryItem& item = *storage->Items[4];
  EXPECT_EQ(item.Id, 4);
  EXPECT_EQ(item.TypeId, static_cast<InventoryItemTypeId>(6));
  EXPECT_EQ(item.Count(), 12);
  // Absent parts stay out; the freshly-crafted flag is a plain value and always written.
  EXPECT_EQ(
      json::ToJsonStr(*storage),
      R"({"i":3,"y":1,"x":5,"t":[{"i":0,"m":4}],"s":{"4":{"i":4,"t":6,"s":{"c":12},"f":0}}})");
}

TEST(InventoryRecordsTest, EveryPartOfAnItemAndEveryRecordKeepsItsKeys) {
  // The text lists the keys in the order the writer uses and includes f, so reading and writing
  // must give back exactly the same string. A key added to the item's wire form has to be put at
  // its written position here.
  const std::string item =
      R"({"i":4,"t":100007,"r":{"r":[{"o":9,"x":2},{"o":11,"x":3}]},"s":{"c":12},)"
      R"("e":{"s":30,"b":{"s":8}},"v":{"u":77,"i":[{"t":6,"c":2,"d":0.5},{"t":7,"c":1}],)"
      R"("w":1798455600000},"x":{"p":40},"w":{"s":3},"f":1})";
  const auto read = json::FromJsonStr<InventoryItem>(item);
  ASSERT_TRUE(read);
  EXPECT_EQ(json::ToJsonStr(*read), item);
  // The sum over both reservations, 2 + 3.
  EXPECT_EQ(read->ReservedCount(), 5);
  EXPECT_EQ(read->EquipmentInfo->BackpackInfo->StorageId, 8);
  EXPECT_EQ(read->PvpChest->StolenFromUserId, 77);
  EXPECT_EQ((*read->PvpChest->Items)[0]->DurabilityCoef, 0.5);
  // The second stolen item has no d. It must stay absent rather than become 0, or the written text
  // above would gain a key.
  EXPECT_FALSE((*read->PvpChest->Items)[1]->DurabilityCoef);
  EXPECT_EQ(read->PvpChest->WillExpireAt.ToUnixTimeMilliseconds(), 1798455600000);
  EXPECT_EQ(read->ToolboxInfo->Power, 40);
  EXPECT_EQ(read->Spawner->ChargesLeft, 3);
  EXPECT_TRUE(read->IsFreshlyCrafted && read->IsPvpChest() && read->IsSpawner());

  // The same pockets text is nested under storage key 3 of a container, and that container under p
  // of the user's data, so one sample covers three levels.
  const std::string container = R"({"i":2,"n":4,"g":{"3":)" + std::string(kPockets) + "}}";
  const auto held = json::FromJsonStr<InventoryContainer>(container);
  ASSERT_TRUE(held);
  EXPECT_EQ(held->Id, 2);
  EXPECT_EQ(held->NextStorageId, 4);
  EXPECT_EQ(held->Storages[3]->Items[4]->Count(), 12);

  const auto data = json::FromJsonStr<UserInventoryData>(R"({"p":)" + container + "}");
  ASSERT_TRUE(data && data->Inventory);
  EXPECT_EQ(data->Inventory->Storages.Count(), 1);
  EXPECT_EQ(json::ToJsonStr(*json::FromJsonStr<UserInventoriesData>(R"({"i":91})")), R"({"i":91})");
  EXPECT_TRUE(json::FromJsonStr<InventorySettings>(R"({"b":1})")->BackpackDurabilityEnabled);
  // A negative index is written like any other number and not left out.
  EXPECT_EQ(json::ToJsonStr(ItemRoute(2, 3, -1)), R"({"c":2,"s":3,"i":-1})");
  EXPECT_EQ(json::ToJsonStr(StorageRoute(2, 3)), R"({"c":2,"s":3})");
}

// Checks the values an item computes from its optional parts, above all the difference between a
// part that is absent, one that is empty and one that holds zero.
TEST(InventoryRecordsTest, DerivedValuesOfAnItem) {
  struct Case {
    const char* json;
    int32_t count;
    int32_t reserved;
    bool beingCrafted;
    bool broken;
  };
  const Case kCases[] = {
      {R"({"i":1,"t":6})", 1, 0, false, false},               // no stack: counts 1
      {R"({"i":1,"t":6,"s":{"c":0}})", 0, 0, false, false},   // an empty stack counts 0
      {R"({"i":1,"t":6,"r":{}})", 1, 0, false, false},        // a crafting part without a list
      {R"({"i":1,"t":6,"r":{"r":[]}})", 1, 0, false, false},  // an empty list
      {R"({"i":1,"t":6,"s":{"c":2},"r":{"r":[{"o":1,"x":0}]}})", 2, 0, true, false},
      {R"({"i":1,"t":6,"e":{"s":0}})", 1, 0, false, true},   // durability 0 is broken
      {R"({"i":1,"t":6,"e":{"s":1}})", 1, 0, false, false},  // 1 is not
      {R"({"i":1,"t":6,"e":{}})", 1, 0, false, false},       // without wear, never
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.json);
    const auto item = json::FromJsonStr<InventoryItem>(c.json);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Count(), c.count);
    EXPECT_EQ(item->ReservedCount(), c.reserved);
    // Being crafted depends on there being a reservation, not on the reserved amount: the row with
    // one reservation of 0 units reserves 0 and still counts as being crafted, while a crafting
    // part with no list or an empty one does not.
    EXPECT_EQ(item->IsBeingCrafted(), c.beingCrafted);
    EXPECT_EQ(item->IsBroken(), c.broken);
  }
}

// Rebuilds each hash from literal numbers with Fold and compares it with CalcHash. The order of
// the values in each Fold is the rule under test: a field moved, added or dropped in a record's
// hash shows up as a mismatch here. The sums are compared unsigned, since Fold's results are held
// as uint32_t.
TEST(InventoryRecordsTest, TheHashesFoldTheFieldsInTheirOrderByHand) {
  auto item = *json::FromJsonStr<InventoryItem>(
      R"({"i":4,"t":6,"r":{"r":[{"o":9,"x":2}]},"s":{"c":12},"e":{"s":30,"b":{"s":8}},)"
      R"("v":{"u":5,"i":[{"t":6,"c":2,"d":0.5}],"w":1798455600000},"x":{"p":40},"f":1})");
  // The chest folds the user id, its one stolen item and the expiry. The time enters as ticks, not
  // as the milliseconds of the wire form, and the durability through OfDouble.
  const uint32_t chest =
      Fold({5, Fold({6, 2, OfDouble(0.5)}), OfTicks(item.PvpChest->WillExpireAt.Ticks())});
  // Id, type, crafting (its one reservation), stack, equipment (durability, backpack), the
  // chest and the toolbox by content, the flag.
  const uint32_t itemHash = Fold({4, 6, Fold({9, 2}), 12, Fold({30, 8}), chest, 40, 1});
  EXPECT_EQ(static_cast<uint32_t>(item.CalcHash()), itemHash);
  // The spawner part is not hashed.
  item.Spawner = std::make_shared<SpawnerItemInfo>();
  item.Spawner->ChargesLeft = 9;
  EXPECT_EQ(static_cast<uint32_t>(item.CalcHash()), itemHash);
  // An absent durability and part hash as 0.
  item.EquipmentInfo->Durability.reset();
  item.EquipmentInfo->BackpackInfo.reset();
  EXPECT_EQ(static_cast<uint32_t>(item.EquipmentInfo->CalcHash()), 0u);

  auto container = *json::FromJsonStr<InventoryContainer>(
      R"({"i":2,"n":4,"g":{"3":{"i":3,"y":1,"x":5,"t":[{"i":0,"m":4},{"i":2,"m":7}],)"
      R"("s":{"4":{"i":4,"t":6,"s":{"c":12}},"7":{"i":7,"t":8}}}}})");
  // Eight places in the order id, type, crafting, stack, equipment, chest, toolbox, flag. A
  // missing part keeps its place as 0, so later values do not move up.
  const uint32_t four = Fold({4, 6, 0, 12, 0, 0, 0, 0});
  // Item 7 has no stack and folds 0 in that place, although Count() answers 1 for such an item:
  // the hash uses the part itself and not the derived count.
  const uint32_t seven = Fold({7, 8, 0, 0, 0, 0, 0, 0});
  // Id, type, next item id, each slot, each item entry.
  const uint32_t storage =
      Fold({3, 1, 5, Fold({0, 4}), Fold({2, 7}), Entry(4, four), Entry(7, seven)});
  EXPECT_EQ(static_cast<uint32_t>(container.Storages[3]->CalcHash()), storage);
  // A storage enters its container as an entry of key and hash, after the container's id 2 and its
  // next storage id 4. A change in an item thus reaches the container's hash through the storage.
  EXPECT_EQ(static_cast<uint32_t>(container.CalcHash()), Fold({2, 4, Entry(3, storage)}));

  UserInventoryData data;
  // Without a container the user's data hashes as 0. With one it takes over the container's hash
  // as it is, with no further fold.
  EXPECT_EQ(data.CalcHash(), 0);
  data.Inventory = std::make_shared<InventoryContainer>(container);
  EXPECT_EQ(data.CalcHash(), container.CalcHash());
  UserInventoriesData inventories;
  inventories.NextInventoryId = 91;
  EXPECT_EQ(inventories.CalcHash(), 91);
  EXPECT_EQ(static_cast<uint32_t>(ItemRoute(2, 3, 5).CalcHash()), Fold({2, 3, 5}));
  EXPECT_EQ(static_cast<uint32_t>(StorageRoute(2, 3).CalcHash()), Fold({2, 3}));
  EXPECT_EQ(OrderReservation(9, 2).CalcHash(), static_cast<int32_t>(Fold({9, 2})));
}

// Follows one counter through the ways to make a storage. A storage made from a bare id touches no
// counter; one made from a container takes its next id and moves the counter on; NewStorage also
// puts the result into the container.
TEST(InventoryRecordsTest, NewStoragesTakeTheContainersCounter) {
  const auto made = InventoryStorage::New(5, StorageTypeId::Workshop);
  EXPECT_EQ(made->Id, 5);
  EXPECT_EQ(made->TypeId, StorageTypeId::Workshop);
  EXPECT_EQ(made->NextItemId, 1);
  EXPECT_TRUE(made->Slots.empty());
  EXPECT_EQ(made->Items.Count(), 0);

  InventoryContainer container;
  container.NextStorageId = 7;
  // Takes id 7 and leaves 8 as the next one. The caller holds the storage and has to add it where
  // it is wanted.
  const auto loose = InventoryStorage::New(container, StorageTypeId::Pockets);
  EXPECT_EQ(loose->Id, 7);
  EXPECT_EQ(container.NextStorageId, 8);
  EXPECT_EQ(container.Storages.Count(), 0);  // not added

  const auto added = container.NewStorage(StorageTypeId::Furniture);
  EXPECT_EQ(added->Id, 8);
  EXPECT_EQ(container.NextStorageId, 9);
  EXPECT_EQ(container.Storages[8], added);

  // A counter that server data left behind its own keys would replace a storage: refused first.
  container.Storages.Add(9, InventoryStorage::New(9, StorageTypeId::Pockets));
  const auto held = container.Storages[9];
  EXPECT_EQ(test_support::ErrorText<base::InvalidOperationException>(
                [&] { container.NewStorage(StorageTypeId::Workshop); }),
            "Storages of inventory '0' already hold the id 9.");
  EXPECT_EQ(container.NextStorageId, 9);
  EXPECT_EQ(container.Storages[9], held);
  EXPECT_EQ(container.Storages.Count(), 2);
}

// The static data of one equipment type with wear (100007, maximum 40) and one without (100008).
std::shared_ptr<StaticDataService> EquipmentTypes() {
  auto data = json::FromJsonStr<StaticData>(
      R"({"i":{"i":[{"i":100007,"q":{"m":40}},{"i":100008,"q":{}},{"i":100009,"q":{"m":0}}]}})");
  auto service = std::make_shared<StaticDataService>();
  service->Set(std::make_shared<StaticData>(std::move(*data)));
  return service;
}

// Checks the durability percentage and the stolen goods built from the same item, since the goods'
// coefficient is that percentage divided by 100: durability 30 of 40 gives 75.0 and then 0.75. A
// worn-out item has a percentage of 0.0, which is not the same as having none.
TEST(InventoryRecordsTest, DurabilityPercentAndTheStolenGoodsTakenFromAnItem) {
  const auto service = EquipmentTypes();
  struct Case {
    const char* json;
    std::optional<double> percent;
  };
  const Case kCases[] = {
      {R"({"i":1,"t":100007,"e":{"s":30}})", 75.0},
      {R"({"i":1,"t":100007,"e":{"s":0}})", 0.0},
      {R"({"i":1,"t":100007,"e":{}})", std::nullopt},        // no durability
      {R"({"i":1,"t":100008,"e":{"s":30}})", std::nullopt},  // the type has no maximum
      {R"({"i":1,"t":100009,"e":{"s":30}})", std::nullopt},  // a maximum of 0 gives no percent
      {R"({"i":1,"t":55555})", std::nullopt},  // no equipment part: the type is not asked
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.json);
    const auto item = json::FromJsonStr<InventoryItem>(c.json);
    EXPECT_EQ(item->DurabilityPercent(*service), c.percent);
    const PvpChestInfo::StolenItem good(*item, *service);
    EXPECT_EQ(good.TypeId, item->TypeId);
    // None of the table's items has a stack, so each gives one unit; the stack of 12 after the
    // loop covers the other case.
    EXPECT_EQ(good.Count, 1);
    EXPECT_EQ(good.DurabilityCoef,
              c.percent ? std::optional<double>(*c.percent / 100) : std::nullopt);
  }
  const auto stack = json::FromJsonStr<InventoryItem>(R"({"i":1,"t":6,"s":{"c":12}})");
  EXPECT_EQ(PvpChestInfo::StolenItem(*stack, *service).Count, 12);

  // A missing row is an error, never a null dereference.
  const auto orphan = json::FromJsonStr<InventoryItem>(R"({"i":1,"t":55555,"e":{"s":3}})");
  EXPECT_EQ(
      test_support::ErrorText<core::LogicException>([&] { orphan->DurabilityPercent(*service); }),
      "Item type '55555' was not found.");
}

// The limit is inclusive and exact to the tick: one tick earlier the chest still stands, at its
// time and one tick later it has expired.
TEST(InventoryRecordsTest, AChestExpiresAtExactlyItsTime) {
  PvpChestInfo chest;
  chest.WillExpireAt = base::DateTime(638'000'000'000'000'000);
  EXPECT_TRUE(chest.IsExpired(chest.WillExpireAt));
  EXPECT_FALSE(chest.IsExpired(base::DateTime(chest.WillExpireAt.Ticks() - 1)));
  EXPECT_TRUE(chest.IsExpired(base::DateTime(chest.WillExpireAt.Ticks() + 1)));
}

}  // namespace
}  // namespace game
