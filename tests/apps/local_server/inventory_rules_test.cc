/*
 * Checks the rules for slots, stacks and items, first on small hand-made storage types and then on
 * the static rows and a new player's state. LayoutOf builds a type from slot ranges, against which
 * slot types, free slots and stack limits are worked out. Items are then made by their types' New,
 * and storages are read from and written to JSON. ExpectCoherent brings these rules together by
 * checking each item of a container against its slot, its limit and the id counters, and the last
 * test applies it to the containers of a new player.
 */
#include "apps/local_server/inventory_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "apps/local_server/player_state.h"
#include "apps/local_server/scene_rules.h"
#include "apps/local_server/static_set.h"
#include "json/json_main.h"

namespace local_server {
namespace {

constexpr int64_t kInventoryRulesSignIn = 1'800'000'000'000;

// Leaving out the increase gives a storage type that keeps the items' own stack limits.
StorageTypeRow LayoutOf(std::vector<SlotRangeRow> ranges, std::optional<int32_t> increase = {}) {
  StorageTypeRow type;
  type.Id = 9;
  type.Slots = std::move(ranges);
  type.StackSizeIncrease = increase;
  return type;
}

TEST(InventoryRulesTest, SlotTypesComeFromTheFirstRangeHoldingTheIndex) {
  using namespace slot_types;
  // Regular 0-10, Keyhole 10-11, an empty range, then a Regular range overlapping the keyhole.
  const StorageTypeRow type =
      LayoutOf({{kRegular, 0, 10}, {kKeyhole, 10, 11}, {kToolbox, 11, 11}, {kRegular, 10, 12}});
  struct Case {
    int32_t index;
    std::optional<int32_t> slotType;  // none: refused
  };
  for (const Case& c : std::vector<Case>{{0, kRegular},
                                         {9, kRegular},
                                         {10, kKeyhole},
                                         {11, kRegular},
                                         {12, std::nullopt},
                                         {-1, std::nullopt}}) {
    SCOPED_TRACE(c.index);
    if (c.slotType) {
      EXPECT_EQ(type.SlotTypeAt(c.index), *c.slotType);
      continue;
    }
    // An index outside the ranges throws, both past the end and below zero, and the text names the
    // index asked for.
    try {
      type.SlotTypeAt(c.index);
      ADD_FAILURE() << "accepted";
    } catch (const RuleFault& fault) {
      EXPECT_EQ(fault.Code(), 110);
      EXPECT_EQ(std::string(fault.what()),
                "Range with index '" + std::to_string(c.index) + "' was not found.");
    }
  }
  // Size adds up the lengths of the ranges, 10 + 1 + 0 + 2, so index 10 counts twice because of
  // the overlap.
  EXPECT_EQ(type.Size(), 13);
  EXPECT_EQ(type.SlotsOf(kKeyhole), (std::vector<int32_t>{10}));
  EXPECT_EQ(type.SlotsOf(kToolbox), (std::vector<int32_t>{}));
  // SlotsOf goes by the ranges of the type and not by SlotTypeAt: index 10 is listed as regular
  // here although SlotTypeAt calls it a keyhole, and it appears once.
  EXPECT_EQ(type.SlotsOf(kRegular), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST(InventoryRulesTest, FreeSlotsAreFoundInRangeOrderPastTheOccupiedOnes) {
  using namespace slot_types;
  // The regular slots come in the order 4, 5, 0, 1, since the ranges are searched as listed and
  // not by the lowest index.
  const StorageTypeRow type = LayoutOf({{kRegular, 4, 6}, {kKeyhole, 6, 7}, {kRegular, 0, 2}});
  ItemStorage storage;
  EXPECT_EQ(FreeIndex(storage, type, kRegular), 4);
  storage.Add(4, Item{});
  storage.Add(5, Item{});
  EXPECT_EQ(FreeIndex(storage, type, kRegular), 0);
  EXPECT_EQ(FreeIndex(storage, type, kKeyhole), 6);
  storage.Add(0, Item{});
  storage.Add(1, Item{});
  // All four regular slots are taken. The free keyhole at 6 does not count, because the search
  // keeps to the type asked for.
  EXPECT_EQ(FreeIndex(storage, type, kRegular), std::nullopt);
  // A freed slot is found again; ids keep growing.
  ASSERT_TRUE(storage.Take(5));
  EXPECT_EQ(FreeIndex(storage, type, kRegular), 5);
  // The four earlier items took ids 1 to 4, so this one gets 5 even though an item has been
  // removed. An id is not given out twice.
  EXPECT_EQ(storage.Add(5, Item{}).Id, 5);
  EXPECT_EQ(storage.NextItemId, 6);
  // Taking from an empty slot returns nothing, while adding to an occupied one, as below, throws
  // instead of replacing the item.
  EXPECT_FALSE(storage.Take(6));
  EXPECT_THROW(storage.Add(0, Item{}), std::exception);
}

TEST(InventoryRulesTest, StackLimitsGrowInStoragesWithAnIncreaseOnlyForStackingTypes) {
  const StorageTypeRow chest = LayoutOf({{slot_types::kRegular, 0, 16}}, 5);
  const StorageTypeRow plain = LayoutOf({{slot_types::kRegular, 0, 16}});
  struct Case {
    int32_t maxStackSize;
    const StorageTypeRow* storage;
    int32_t limit;
  };
  // The chest raises a limit of 20 to 25. Limits of 1 and 0 stay as they are, so an item that does
  // not stack never starts to in a chest, and without a storage type the item's own limit holds.
  for (const Case& c : std::vector<Case>{
           {20, &chest, 25}, {20, &plain, 20}, {20, nullptr, 20}, {1, &chest, 1}, {0, &chest, 0}}) {
    SCOPED_TRACE(c.maxStackSize);
    EXPECT_EQ(StorableRow{c.maxStackSize}.MaxStackSizeIn(c.storage), c.limit);
  }
  const InventorySectionRows& rows = Rows().Inventory;
  const ItemTypeRow& wood = *rows.Item(item_types::kPineLog);
  // The same log stacks to 50 in the pockets and to 55 in the small chest, while the axe below
  // stays at one.
  EXPECT_EQ(wood.MaxStackSizeIn(rows.Storage(storage_types::kPockets)), 50);
  EXPECT_EQ(wood.MaxStackSizeIn(rows.Storage(storage_types::kSmallChest)), 55);
  EXPECT_EQ(
      rows.Item(item_types::kStoneAxe)->MaxStackSizeIn(rows.Storage(storage_types::kSmallChest)),
      1);
}

TEST(InventoryRulesTest, TheFactoryGivesEachPartOfTheType) {
  const InventorySectionRows& rows = Rows().Inventory;
  const Item wood = rows.Item(item_types::kPineLog)->New(0);
  EXPECT_EQ(wood.TypeId, item_types::kPineLog);
  // A new item has id 0 until a storage gives it one in Add. A count of zero is kept as asked and
  // not raised to one.
  EXPECT_EQ(wood.Id, 0);
  ASSERT_TRUE(wood.Stack);
  EXPECT_EQ(wood.Count(), 0);
  EXPECT_FALSE(wood.Equipment);

  const Item axe = rows.Item(item_types::kStoneAxe)->New(5);
  EXPECT_EQ(axe.Count(), 5);  // the axe's stack part holds one a slot, the count as asked
  ASSERT_TRUE(axe.Equipment);
  // A newly made axe starts at durability 40; the worn axes of a new player are checked against
  // lower values further down.
  EXPECT_EQ(axe.Equipment->Durability, 40);
  EXPECT_FALSE(axe.Equipment->Backpack);

  const Item set = rows.Item(item_types::kRepairSet)->New(1);
  ASSERT_TRUE(set.Toolbox);
  EXPECT_EQ(set.Toolbox->Power, 20);

  ItemTypeRow bare;
  bare.Id = 77;
  // A type without a stack part ignores the count asked for: the item has no stack and counts as
  // one.
  EXPECT_EQ(bare.New(5).Count(), 1);
  EXPECT_FALSE(bare.New(5).Stack);
}

TEST(InventoryRulesTest, AStorageReadsAndWritesItsWireForm) {
  const std::string text =
      R"({"i":3,"y":1,"x":5,"t":[{"i":0,"m":4}],"s":{"4":{"i":4,"t":6,"s":{"c":12}}}})";
  const std::optional<ItemStorage> storage = json::FromJsonStr<ItemStorage>(text);
  ASSERT_TRUE(storage);
  EXPECT_EQ(storage->Id, 3);
  EXPECT_EQ(storage->TypeId, storage_types::kPockets);
  EXPECT_EQ(storage->NextItemId, 5);
  const Item* item = storage->At(0);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->Id, 4);
  EXPECT_EQ(item->TypeId, 6);
  EXPECT_EQ(item->Count(), 12);
  EXPECT_FALSE(item->IsBeingCrafted());
  EXPECT_EQ(json::FromJsonStr<ItemStorage>(json::ToJsonStr(*storage)).has_value(), true);
  // The storage's own output is read and written again and must come out the same. It is not
  // compared with the text above, which may be laid out differently.
  EXPECT_EQ(json::ToJsonStr(*json::FromJsonStr<ItemStorage>(json::ToJsonStr(*storage))),
            json::ToJsonStr(*storage));

  const std::optional<Item> crafted =
      json::FromJsonStr<Item>(R"({"i":1,"t":3,"r":{"r":[{"o":2,"x":3},{"o":4,"x":1}]}})");
  ASSERT_TRUE(crafted);
  // The reserved count adds up the "x" of each entry, 3 + 1 = 4, and a count above zero is what
  // marks the item as being crafted. A reserve without a list, below, counts as zero.
  EXPECT_EQ(crafted->ReservedCount(), 4);
  EXPECT_TRUE(crafted->IsBeingCrafted());
  const std::optional<Item> noList = json::FromJsonStr<Item>(R"({"i":1,"t":3,"r":{}})");
  EXPECT_EQ(noList->ReservedCount(), 0);
  EXPECT_FALSE(noList->IsBeingCrafted());
}

// Every item of a container lies in a valid slot of its storage's type that accepts it, within
// its stack limit there, under ids below the counters.
void ExpectCoherent(const ItemContainer& container) {
  const InventorySectionRows& rows = Rows().Inventory;
  for (const auto& [storageId, storage] : container.Storages) {
    SCOPED_TRACE("storage " + std::to_string(storageId));
    EXPECT_EQ(storage.Id, storageId);
    EXPECT_LT(storageId, container.NextStorageId);
    const StorageTypeRow* type = rows.Storage(storage.TypeId);
    // A failed ASSERT leaves this function but not the test that called it, so the remaining
    // storages of this container go unchecked while the caller continues with the next one.
    ASSERT_TRUE(type) << storage.TypeId;
    // The loop below starts from the slots, so an item that no slot names would go unnoticed
    // without this comparison.
    ASSERT_EQ(storage.Slots.size(), storage.Items.size());
    for (const ItemSlot& slot : storage.Slots) {
      ASSERT_TRUE(storage.Items.ContainsKey(slot.ItemId));
      const Item& item = storage.Items[slot.ItemId];
      EXPECT_LT(item.Id, storage.NextItemId);
      const ItemTypeRow* itemType = rows.Item(item.TypeId);
      ASSERT_TRUE(itemType) << item.TypeId;
      // The limit is taken for this storage's type, so a stack raised by a chest's increase is
      // accepted there and nowhere with a lower limit.
      EXPECT_LE(item.Count(), itemType->MaxStackSizeIn(type)) << item.TypeId;
      EXPECT_GE(item.Count(), 1);
      const int32_t slotType = type->SlotTypeAt(slot.Index);
      // Slot types from kBackpack upwards are equipment slots, and the item must fit that
      // particular one. The last branch accepts kRegular alone, so a slot type without a rule here
      // fails.
      if (slotType >= slot_types::kBackpack) {
        ASSERT_TRUE(itemType->Equipment) << item.TypeId;
        EXPECT_TRUE(itemType->Equipment->IsAppropriateFor(slotType)) << item.TypeId;
      } else if (slotType == slot_types::kToolbox) {
        EXPECT_TRUE(itemType->Toolbox);
      } else if (slotType == slot_types::kFurniture) {
        EXPECT_TRUE(itemType->SceneRepresentationId);
      } else if (slotType == slot_types::kKeyhole) {
        EXPECT_TRUE(itemType->Key);
      } else {
        EXPECT_TRUE(slotType == slot_types::kRegular) << slotType;
      }
      if (item.Equipment && item.Equipment->Backpack) {
        // A worn backpack refers to its bag by storage id, and the bag must lie in the same
        // container.
        EXPECT_TRUE(container.Storages.ContainsKey(item.Equipment->Backpack->StorageId));
      }
    }
  }
}

// Adds up the stacks of one type over the whole storage, wherever they lie; a type that is absent
// gives 0.
int32_t CountOf(const ItemStorage& storage, int32_t typeId) {
  int32_t count = 0;
  for (const auto& [id, item] : storage.Items) {
    if (item.TypeId == typeId) count += item.Count();
  }
  return count;
}

TEST(InventoryRulesTest, ANewPlayersItemsLieInValidSlotsWithinTheirLimits) {
  const PlayerState state = NewPlayerState(7, kInventoryRulesSignIn);
  const ItemContainer& own = state.Inventory.Inventory;
  EXPECT_EQ(own.Id, 1);
  ExpectCoherent(own);
  ExpectCoherent(state.Scenes.Sector.Inventory);
  for (const Scene& scene : state.Scenes.PveScenes) {
    ExpectCoherent(scene.Inventory);
    // The container ids come from one counter shared by the player, the sector and the PvE scenes,
    // so each must be below the next id to be given.
    EXPECT_LT(scene.Inventory.Id, state.Inventories.NextInventoryId);
  }
  EXPECT_LT(state.Scenes.Sector.Inventory.Id, state.Inventories.NextInventoryId);
  EXPECT_EQ(state.Inventories.NextInventoryId, 104);

  // Pockets, equipment (the axe worn down, the backpack linked to its bag), the workshop.
  std::vector<int32_t> types;
  for (const auto& [id, storage] : own.Storages) types.push_back(storage.TypeId);
  // The order matters as well: the storage ids 1, 2, 3 and 5 used below rely on the storages being
  // created in this order.
  EXPECT_EQ(types, (std::vector<int32_t>{storage_types::kPockets, storage_types::kEquipment,
                                         storage_types::kBackpackBag, storage_types::kFurniture,
                                         storage_types::kWorkshop}));
  const ItemStorage& pockets = own.Storages[1];
  EXPECT_EQ(CountOf(pockets, item_types::kPineLog), 35);
  EXPECT_EQ(CountOf(pockets, item_types::kCheese), 3);
  const ItemStorage& equipment = own.Storages[2];
  ASSERT_TRUE(equipment.At(6));
  // Durability 30 of the 40 that a new axe has, so the starting state sets the wear after the item
  // is made.
  EXPECT_EQ(equipment.At(6)->Equipment->Durability, 30);
  ASSERT_TRUE(equipment.At(0));
  // Storage 3 is the bag, third in the list above, so items reached through the backpack are those
  // in own.Storages[3].
  EXPECT_EQ(equipment.At(0)->Equipment->Backpack->StorageId, 3);
  EXPECT_EQ(CountOf(own.Storages[3], item_types::kStoneAxe), 1);
  const ItemStorage& workshop = own.Storages[5];
  EXPECT_EQ(workshop.At(0)->Equipment->Durability, 10);
  EXPECT_EQ(workshop.At(1)->Toolbox->Power, 20);

  // The sector: a chest stack above the pockets' limit, the bench ready for five runs, the
  // closed treasure's empty keyhole, a campfire to place.
  const Scene& sector = state.Scenes.Sector;
  // The checks in the loop run just for storage types that turn up, so these flags make a missing
  // storage fail the test.
  bool chestSeen = false;
  bool benchSeen = false;
  bool treasureSeen = false;
  bool furnitureSeen = false;
  for (const auto& [id, storage] : sector.Inventory.Storages) {
    if (storage.TypeId == storage_types::kSmallChest) {
      chestSeen = true;
      // A stack of 53 is above the 50 that pockets allow but within the chest's 55, so it depends
      // on the chest's increase.
      EXPECT_EQ(storage.At(0)->Count(), 53);
    } else if (storage.TypeId == storage_types::kCarpentersBench) {
      benchSeen = true;
      const RecipeRow& recipe = *Rows().Recipe(1);
      for (const IngredientRow& ingredient : *recipe.Price->Ingredients) {
        // Five runs need five times each ingredient: one that costs 2 a run has to be there 10
        // times.
        EXPECT_EQ(CountOf(storage, ingredient.ItemTypeId), 5 * ingredient.Count);
      }
    } else if (storage.TypeId == storage_types::kSmallChestLootbox) {
      treasureSeen = true;
      // Slot 0 is the keyhole and holds no key yet, while the storage as a whole already contains
      // its loot.
      EXPECT_FALSE(storage.At(0));
      EXPECT_FALSE(storage.Items.empty());
    } else if (storage.TypeId == storage_types::kFurniture) {
      furnitureSeen = true;
      EXPECT_EQ(CountOf(storage, item_types::kCampfire), 1);
    }
  }
  EXPECT_TRUE(chestSeen && benchSeen && treasureSeen && furnitureSeen);
}

}  // namespace
}  // namespace local_server
