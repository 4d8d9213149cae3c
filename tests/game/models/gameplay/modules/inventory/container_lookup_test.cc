// The player's containers by id across the scenes (the first in the scenes' order wins, a scene
// standing for an earlier one of its id is never searched) as scenes come and go, and the route
// ends a move resolves while its scopes are open: the containers and storages kept while a move
// is carried out follow the slots, a storage record merged in anew, a removed scene and a removed
// storage; the checks' mutable ends are those a fresh resolution gives.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/inventory/inventory_container.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/mover/move_route.h"
#include "game/models/gameplay/modules/inventory/sp_inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/user_inventory_data.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/json_main.h"
#include "support/modules_user.h"
#include "support/served_static_data.h"

namespace game {
namespace {

// A container holding the storage 9 with one item (id 1) at index 0.
std::string LookupContainer(int32_t id) {
  return R"({"i":)" + std::to_string(id) +
         R"(,"n":10,"g":{"9":{"i":9,"y":1,"x":2,"t":[{"i":0,"m":1}],)"
         R"("s":{"1":{"i":1,"t":3,"s":{"c":5}}}}}})";
}

std::string LookupScene(int32_t id, int32_t container) {
  return R"({"i":)" + std::to_string(id) + R"(,"t":1,"ic":)" + LookupContainer(container) + "}";
}

// The sector 1 holds the container 3; the PvE scenes 5 and 6 both hold a container 40, the scene
// 7 one of the sector's id 3, and a PvE scene of the sector's id 1 the container 41.
const std::string kLookupScenes = R"({"so":)" + LookupScene(1, 3) + R"(,"sp":[)" +
                                  LookupScene(5, 40) + "," + LookupScene(6, 40) + "," +
                                  LookupScene(7, 3) + "," + LookupScene(1, 41) + "]}";

class ContainerLookupTest : public ::testing::Test, protected test::ModulesUserBed {
 protected:
  ContainerLookupTest() {
    statics->Set(test::ReadStaticData(
        R"({"client_localization":{},"i":{"i":[{"i":3,"t":{"m":50}}],)"
        R"("s":[{"i":1,"r":[{"i":0,"s":0,"e":4}]}]},"s":{"s":[],"v":[],"b":[],"t":[]}})"));
    data->SceneData = json::FromJsonStr<std::shared_ptr<UserSceneData>>(kLookupScenes);
    data->MapData = json::FromJsonStr<std::shared_ptr<UserMapData>>("{}");
    data->InventoryData = std::make_shared<UserInventoryData>();
    data->InventoryData->Inventory =
        json::FromJsonStr<std::shared_ptr<InventoryContainer>>(LookupContainer(1));
    player = std::make_shared<test::ModulesUser>(model, data);
    model.player = player;
  }
  ~ContainerLookupTest() override {
    player->Dispose();
    user->Dispose();
  }

  SpScenesWrapper& Scenes() { return *player->Scenes(); }
  SpInventoriesWrapper& Inventories() { return *player->Inventories(); }
  InventoryWrapper* PveInventory(int32_t sceneId) {
    SpSceneWrapper* scene = Scenes().TryGetPveScene(sceneId);
    return scene ? scene->Inventory() : nullptr;
  }
  const ISharedModelReadonly& ReadView() { return static_cast<const ISharedModelReadonly&>(model); }

  std::shared_ptr<StaticDataService> statics = std::make_shared<StaticDataService>();
  core::test::ScopedService<IStaticDataService> staticsSlot{statics};
  std::shared_ptr<test::ModulesUser> player;
};

TEST_F(ContainerLookupTest, AnIdFindsTheFirstContainerInTheScenesOrder) {
  EXPECT_EQ(Inventories().One(1), player->Inventory());
  EXPECT_EQ(Inventories().One(3), Scenes().Sector()->Inventory()) << "the sector before scene 7";
  ASSERT_NE(PveInventory(5), nullptr);
  EXPECT_EQ(Inventories().One(40), PveInventory(5)) << "scene 5 before scene 6";
  EXPECT_EQ(Inventories().One(41), nullptr) << "the PvE scene of the sector's id is the sector";
  try {
    (void)Inventories().Required(99);
    ADD_FAILURE() << "no failure";
  } catch (const core::LogicException& e) {
    EXPECT_EQ(e.Code(), 0);
    EXPECT_STREQ(e.what(), "Inventory with id '99' was not found.");
  }
}

TEST_F(ContainerLookupTest, RemovedAndAddedScenesAreFoundByTheirContainers) {
  ASSERT_EQ(Inventories().One(40), PveInventory(5));
  Scenes().RemovePveScene(5);
  ASSERT_NE(PveInventory(6), nullptr);
  EXPECT_EQ(Inventories().One(40), PveInventory(6));

  Scenes().AddPveScene(json::FromJsonStr<std::shared_ptr<Scene>>(LookupScene(8, 42)));
  ASSERT_NE(PveInventory(8), nullptr);
  EXPECT_EQ(Inventories().One(42), PveInventory(8));
  Scenes().RemovePveScene(8);
  EXPECT_EQ(Inventories().One(42), nullptr);
}

TEST_F(ContainerLookupTest, TheContainersKeptForAMoveFollowSlotsScenesAndStorages) {
  const MoveRoute route(1, 9, 0, 40, 9, 0);
  const MoveRouteSlicesScope containers(route, model);
  ASSERT_NE(route.To(model).Item(), nullptr);
  EXPECT_EQ(&route.To(model).Inventory(), PveInventory(5));

  (void)route.To(model).Storage().Remove(1);
  EXPECT_EQ(route.To(model).Slot(), nullptr) << "the slot is found afresh";
  EXPECT_EQ(route.To(model).Item(), nullptr);

  // A merge that brings the storage as a new record: its wrapper is the container's new one.
  const std::shared_ptr<InventoryStorageWrapper> before = route.To(model).StoragePtr();
  InventoryContainer& record = *PveInventory(5)->Inventory();
  record.Storages.Set(9, json::FromJsonStr<std::shared_ptr<InventoryStorage>>(
                             R"({"i":9,"y":1,"x":3,"t":[{"i":0,"m":2}],"s":{"2":{"i":2,"t":3}}})"));
  const MoveRouteSlice merged = route.To(model);
  EXPECT_NE(merged.StoragePtr(), before);
  EXPECT_EQ(merged.StoragePtr(), PveInventory(5)->RequiredStorage(9));
  ASSERT_NE(merged.Item(), nullptr);
  EXPECT_EQ(merged.Item()->Id, 2);

  Scenes().RemovePveScene(5);
  EXPECT_EQ(&route.To(model).Inventory(), PveInventory(6)) << "a disposed container is found again";
  EXPECT_EQ(route.To(model).StoragePtr(), PveInventory(6)->RequiredStorage(9));
  ASSERT_NE(route.To(model).Item(), nullptr);

  (void)PveInventory(6)->RemoveStorage(9);
  try {
    (void)route.To(model);
    ADD_FAILURE() << "no failure";
  } catch (const core::LogicException& e) {
    EXPECT_STREQ(e.what(), "Storage with id '9' was not found.");
  }
  Scenes().RemovePveScene(6);
  EXPECT_THROW((void)route.To(model), core::LogicException) << "no container 40 is left";
  EXPECT_EQ(&route.From(model).Inventory(), player->Inventory());
}

TEST_F(ContainerLookupTest, TheChecksHandOnTheEndsAFreshResolutionGives) {
  const MoveRoute route(1, 9, 0, 40, 9, 0);
  const MoveRouteSliceReadonly from = route.From(ReadView());
  const MoveRouteSliceReadonly to = route.To(ReadView());
  const MoveRouteSlicesScope checks(route, ReadView(), from, to);
  for (const bool source : {true, false}) {
    SCOPED_TRACE(source ? "the source" : "the target");
    const MoveRouteSlice handed = source ? route.From(model) : route.To(model);
    const MoveRouteSlice fresh =
        source ? MoveRouteSlice(model, 1, 9, 0) : MoveRouteSlice(model, 40, 9, 0);
    EXPECT_EQ(&handed.Inventory(), &fresh.Inventory());
    EXPECT_EQ(handed.StoragePtr(), fresh.StoragePtr());
    EXPECT_EQ(handed.Slot(), fresh.Slot());
    EXPECT_EQ(handed.Item(), fresh.Item());
    EXPECT_EQ(handed.InventoryId(), fresh.InventoryId());
    EXPECT_EQ(handed.Index(), fresh.Index());
  }
}

}  // namespace
}  // namespace game
