// A server update merged into the player's containers: the held records stay the same objects,
// storages and items are merged by id, a storage the update lacks goes, slot lists are replaced.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/modules/inventory/inventory_container.h"
#include "game/models/gameplay/modules/inventory/user_inventories_data.h"
#include "game/models/gameplay/modules/inventory/user_inventory_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/modules_user.h"

namespace game {
namespace {

using Keys = std::vector<int32_t>;

Keys KeysOf(const InventoryContainer::StorageMap& storages) {
  return Keys(storages.Keys().begin(), storages.Keys().end());
}

class InventoryMergeTest : public ::testing::Test, protected test::ModulesUserBed {
 protected:
  static std::shared_ptr<UserGameData> Read(const std::string& json) {
    auto read = json::FromJsonStr<UserGameData>(json);
    EXPECT_TRUE(read);
    return std::make_shared<UserGameData>(std::move(*read));
  }
};

// Storage 3 holds items 4 and 6; storage 5 is a backpack's; the next container gets id 90.
constexpr const char* kHeldInventories =
    R"({"in":{"p":{"i":2,"n":6,"g":{)"
    R"("3":{"i":3,"y":1,"x":7,"t":[{"i":0,"m":4},{"i":1,"m":6}],)"
    R"("s":{"4":{"i":4,"t":6,"s":{"c":12}},"6":{"i":6,"t":100007,"e":{"s":30,"b":{"s":5}}}}},)"
    R"("5":{"i":5,"y":250000,"x":1,"t":[],"s":{}}}}},"ii":{"i":90}})";
// Item 4 grows, item 6 loses its backpack and a spawner's charges arrive, item 8 is new; storage
// 5 goes and 9 comes; the counters move on.
constexpr const char* kIncoming =
    R"({"in":{"p":{"i":2,"n":10,"g":{)"
    R"("3":{"i":3,"y":1,"x":9,"t":[{"i":1,"m":6},{"i":0,"m":4},{"i":2,"m":8}],)"
    R"("s":{"4":{"i":4,"t":6,"s":{"c":20}},"6":{"i":6,"t":100007,"e":{"s":29},"w":{"s":2}},)"
    R"("8":{"i":8,"t":3,"f":1}}},)"
    R"("9":{"i":9,"y":2,"x":1,"t":[],"s":{}}}}},"ii":{"i":92}})";

TEST_F(InventoryMergeTest, AnUpdateMergesContainersStoragesAndItemsInPlace) {
  data = Read(kHeldInventories);
  const std::shared_ptr<UserInventoryData> part = data->InventoryData;
  const std::shared_ptr<InventoryContainer> container = part->Inventory;
  const std::shared_ptr<InventoryStorage> pockets = container->Storages[3];
  const std::shared_ptr<InventoryItem> stack = pockets->Items[4];
  const std::shared_ptr<InventoryItem> bag = pockets->Items[6];

  const auto incoming = Read(kIncoming);
  const InventoryContainer& sent = *incoming->InventoryData->Inventory;
  const std::shared_ptr<InventoryStorage> sentWorkshop = sent.Storages[9];
  const std::shared_ptr<InventorySlot> sentSlot = sent.Storages[3]->Slots[0];
  const std::shared_ptr<InventoryItem> sentNew = sent.Storages[3]->Items[8];
  const std::shared_ptr<EquipmentObjectInfo> sentWear = sent.Storages[3]->Items[6]->EquipmentInfo;
  const int32_t sentHash = incoming->InventoryData->CalcHash();
  data->Update(*user, *incoming);

  EXPECT_EQ(data->InventoryData, part);
  EXPECT_EQ(part->Inventory, container);
  EXPECT_EQ(container->NextStorageId, 10);
  // Storage 5 went; 9 took its place in the order, as the incoming object.
  EXPECT_EQ(KeysOf(container->Storages), (Keys{3, 9}));
  EXPECT_EQ(container->Storages[9], sentWorkshop);
  EXPECT_EQ(container->Storages[3], pockets);
  EXPECT_EQ(pockets->NextItemId, 9);
  // The slot list is the incoming one, not merged.
  ASSERT_EQ(pockets->Slots.size(), 3u);
  EXPECT_EQ(pockets->Slots[0], sentSlot);
  EXPECT_EQ(pockets->Slots[0]->Index, 1);
  // Held items keep their objects and take the incoming parts; a new item is adopted.
  EXPECT_EQ(pockets->Items[4], stack);
  EXPECT_EQ(stack->Count(), 20);
  EXPECT_EQ(pockets->Items[6], bag);
  EXPECT_EQ(bag->EquipmentInfo, sentWear);
  EXPECT_FALSE(bag->EquipmentInfo->IsBackpack());
  ASSERT_TRUE(bag->IsSpawner());
  EXPECT_EQ(bag->Spawner->ChargesLeft, 2);
  EXPECT_EQ(pockets->Items[8], sentNew);
  EXPECT_EQ(data->InventoriesData->NextInventoryId, 92);
  // The merged record hashes as the incoming one.
  EXPECT_EQ(part->CalcHash(), sentHash);
}

TEST_F(InventoryMergeTest, TheContainerMergeAnswersTheStoragesThatWent) {
  auto held = *json::FromJsonStr<InventoryContainer>(
      R"({"i":2,"n":9,"g":{"3":{"i":3},"5":{"i":5},"7":{"i":7}}})");
  auto incoming = *json::FromJsonStr<InventoryContainer>(R"({"i":2,"n":9,"g":{"5":{"i":5}}})");
  EXPECT_EQ(held.UpdateStorages(*user, incoming), (Keys{3, 7}));
  EXPECT_EQ(KeysOf(held.Storages), (Keys{5}));
}

TEST_F(InventoryMergeTest, WithoutAHeldContainerTheIncomingOneIsTaken) {
  UserInventoryData held;
  UserInventoryData incoming;
  const auto sent = std::make_shared<InventoryContainer>();
  incoming.Inventory = sent;
  held.Update(*user, incoming);
  EXPECT_EQ(held.Inventory, sent);
}

}  // namespace
}  // namespace game
