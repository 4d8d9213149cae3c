// A location that goes hands the keys left in its treasures' keyholes to the bank storage.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/json_main.h"
#include "support/modules_user.h"
#include "support/served_static_data.h"

namespace game {
namespace {

// Keys 801 and 802 and a trinket 803; the bank's goods 5001 and 5002 both stand for key 801
// (the first counts), 5003 for key 802, none for 803. Treasures: TrunkLootbox takes two 801
// keys, StrongboxLootbox an empty list of keys, SmallChestLootbox no list at all. Storage type
// 30: slots 0-3 regular, 4-5 keyholes.
constexpr const char* kKeysStatics =
    R"({"client_localization":{},)"
    R"("i":{"i":[{"i":801,"t":{"m":10}},{"i":802,"t":{"m":10}},{"i":803}],)"
    R"("s":[{"i":30,"r":[{"i":0,"s":0,"e":4},{"i":4,"s":4,"e":6}]}]},)"
    R"("d":{"i":[{"i":5001,"v":{"i":801}},{"i":5002,"v":{"i":801}},{"i":5003,"v":{"i":802}}]},)"
    R"("s":{"s":[{"i":100007,"t":{"x":3,"k":[{"i":801,"c":2}]},"st":{"t":30}},)"
    R"({"i":100008,"t":{"x":3,"k":[]},"st":{"t":30}},{"i":100006,"t":{"x":3},"st":{"t":30}}],)"
    R"("v":[],"b":[],"t":[]}})";

// PvE location 11: the trunk (storage 21: two 801 keys and the trinket in its keyholes, five 801
// keys in a regular slot), the strongbox (storage 22: three 802 keys in a keyhole) and the small
// chest (storage 23: an 801 key in a keyhole).
constexpr const char* kKeysScenes =
    R"({"so":{"i":1,"t":700},"sp":[{"i":11,"t":1,"sx":10,"sy":10,"ic":{"i":5,"g":{)"
    R"("21":{"i":21,"y":30,"x":4,"t":[{"i":4,"m":1},{"i":5,"m":2},{"i":0,"m":3}],)"
    R"("s":{"1":{"i":1,"t":801,"s":{"c":2}},"2":{"i":2,"t":803},"3":{"i":3,"t":801,"s":{"c":5}}}},)"
    R"("22":{"i":22,"y":30,"x":2,"t":[{"i":4,"m":1}],"s":{"1":{"i":1,"t":802,"s":{"c":3}}}},)"
    R"("23":{"i":23,"y":30,"x":2,"t":[{"i":4,"m":1}],"s":{"1":{"i":1,"t":801,"s":{"c":1}}}}}},)"
    R"("so":{"5":{"i":5,"t":100007,"p":{"p":{"x":2,"y":2},"a":0},"st":{"i":21},"tr":{}},)"
    R"("6":{"i":6,"t":100008,"p":{"p":{"x":4,"y":2},"a":0},"st":{"i":22},"tr":{}},)"
    R"("7":{"i":7,"t":100006,"p":{"p":{"x":6,"y":2},"a":0},"st":{"i":23},"tr":{}}}}]})";

class SceneKeysToBankTest : public ::testing::Test, protected test::ModulesUserBed {
 protected:
  SceneKeysToBankTest() {
    statics->Set(test::ReadStaticData(kKeysStatics));
    data->SceneData = json::FromJsonStr<std::shared_ptr<UserSceneData>>(kKeysScenes);
    data->BankStorageData = json::FromJsonStr<std::shared_ptr<UserBankStorageData>>(
        R"({"n":3,"b":[{"i":1,"t":5001,"c":1},{"i":2,"t":5003,"c":4,"d":0.5}]})");
    player = std::make_shared<test::ModulesUser>(model, data);
    model.player = player;
  }
  ~SceneKeysToBankTest() override {
    player->Dispose();
    user->Dispose();
  }

  std::shared_ptr<StaticDataService> statics = std::make_shared<StaticDataService>();
  core::test::ScopedService<IStaticDataService> staticsSlot{statics};
  std::shared_ptr<test::ModulesUser> player;
};

TEST_F(SceneKeysToBankTest, TheKeysInKeyholesOfTreasuresThatTakeKeysGoToTheBank) {
  SpScenesWrapper& scenes = *player->Scenes();
  scenes.SceneRemoving(player->EntityId(), 11);

  // The trunk's two keys join good 5001; the strongbox's three keys join the first 5003 entry;
  // the trinket has no good, the regular slot and the small chest's keyhole do not count.
  EXPECT_EQ(json::ToJsonStr(*data->BankStorageData),
            R"({"n":3,"b":[{"i":1,"t":5001,"c":3},{"i":2,"t":5003,"c":7,"d":0.5}],"l":0,"ci":0,)"
            R"("v":0})");
  // The keys stay where they were.
  InventoryWrapper& inventory = *scenes.Required(player->EntityId(), 11).Inventory();
  EXPECT_EQ(inventory.Storage(21)->Items().CountOf(InventoryItemTypeId(801)), 7);
  EXPECT_EQ(inventory.Storage(22)->Items().CountOf(InventoryItemTypeId(802)), 3);
}

}  // namespace
}  // namespace game
