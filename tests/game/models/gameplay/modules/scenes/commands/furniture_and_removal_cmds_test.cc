// Moving a piece of furniture and removing a building: the checks, the change of the grid made
// at once, and the undo of a rejection.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/user_inventory_data.h"
#include "game/models/gameplay/modules/scenes/commands/add_object_admin_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/build_facade_part_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/move_furniture_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/remove_object_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/switch_scene_admin_cmd.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/static_data.h"
#include "json/json_main.h"
#include "support/scene_cmd_fixture.h"
#include "support/served_static_data.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;
using enum test::SceneCmdObject;

// Drives the commands that change what stands in the sector, and two admin commands, against a
// test server that holds each request until the test calls Reply or Reject. The tests of accepted
// changes execute a command, compare the sent JSON and the model already changed, then reject and
// expect the former state back. Commands that fail a check must send nothing and leave only a
// failure text. BuildFacadePartCmdTest works the same way, but first replaces the static tables
// and the inventory so that a floor can be paid for.
constexpr const char* kFurnitureSceneChanged = "ScenesWrapper.OnChanged(IGameplayModelReadonly)";
constexpr const char* kFurnitureObjectChanged =
    "ScenesWrapper.OnObjectChanged(IGameplayModelReadonly, shared_ptr<SceneObject>)";

std::shared_ptr<SceneObjectPlace> FurniturePlaceAt(double x, double y) {
  return SceneObjectPlace::Create(x, y, 0);
}

// The command for a type of the id at (x, y); the command reads only the type's id.
std::shared_ptr<BuildFacadePartCmd> BuildFacadePartAt(SceneObjectTypeId typeId, double x,
                                                      double y) {
  SceneObjectType type;
  type.Id = typeId;
  auto cmd = std::make_shared<BuildFacadePartCmd>();
  cmd->FacadePart(type).Place(FurniturePlaceAt(x, y));
  return cmd;
}

class FurnitureAndRemovalCmdsTest : public test::SceneCmdFixture {
 protected:
  // Answers a copy, so a tile read before a command still holds the old state when it is compared
  // after it.
  SceneGridTile TileAt(int32_t x, int32_t y) { return Sector().Grid().Tile(x, y); }
};

TEST_F(FurnitureAndRemovalCmdsTest, AMovedTableTakesItsCellsWithItAndARejectionMovesItBack) {
  // Place is a pointer, so the comparison after the rejection asks for the very same place object,
  // not just equal coordinates.
  const auto before = SectorObject(kCmdTable).Place;
  const SceneGridTile taken = TileAt(2, 2);
  // The target cell is remembered as well as the source cell. The move must swap the two states,
  // and the undo must clear the target again as well as refill the source.
  const SceneGridTile free = TileAt(2, 9);
  // The server has to be set up on the factory before Execute, because the command sends its
  // request during that call.
  test::SceneCmdServer<MoveFurnitureIn> server(*factory);
  std::make_shared<MoveFurnitureCmd>(kCmdTable, FurniturePlaceAt(2, 9))->Execute();
  ASSERT_TRUE(server.Sent());
  EXPECT_EQ(server.Method(), "Scene.MoveFurniture");
  EXPECT_EQ(server.SentJson(), R"({"i":8,"p":{"p":{"x":2,"y":9},"a":0}})");
  EXPECT_DOUBLE_EQ(SectorObject(kCmdTable).Place->Y(), 9);
  EXPECT_EQ(TileAt(2, 9), taken);
  EXPECT_EQ(TileAt(2, 2), free);
  // Taking the events here also empties the list, so the check after Reject sees only what the
  // undo raised: the same two events in the same order.
  EXPECT_THAT(TakeEvents(), ElementsAre(kFurnitureSceneChanged, kFurnitureObjectChanged));

  server.Reject();
  EXPECT_EQ(SectorObject(kCmdTable).Place, before);
  EXPECT_EQ(TileAt(2, 2), taken);
  EXPECT_EQ(TileAt(2, 9), free);
  EXPECT_THAT(TakeEvents(), ElementsAre(kFurnitureSceneChanged, kFurnitureObjectChanged));
  EXPECT_EQ(Failure(), "40 Rejected");
}

TEST_F(FurnitureAndRemovalCmdsTest, MovingChecksTheObjectItsKindAndThePlace) {
  struct Case {
    int32_t id;
    std::shared_ptr<SceneObjectPlace> place;
    const char* failure;
  };
  // Each row has one thing wrong. The chest is sent to (2, 9), a free cell, so only its kind can
  // stop it, and the table is real furniture, so only the taken cell (6, 5) can.
  const Case cases[] = {
      {44, FurniturePlaceAt(2, 9), "1 Object with id 44 was not found."},
      {kCmdChest, FurniturePlaceAt(2, 9), "3 Cannot move SmallChest: it is not a furniture."},
      {kCmdTable, FurniturePlaceAt(6, 5), "152 Specified SceneObjectPlace is already taken."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failure);
    // A new server for each row makes Sent() speak of that row's command alone.
    test::SceneCmdServer<MoveFurnitureIn> server(*factory);
    std::make_shared<MoveFurnitureCmd>(c.id, c.place)->Execute();
    EXPECT_FALSE(server.Sent());
    EXPECT_THAT(Failure(), StartsWith(c.failure));
  }
}

TEST_F(FurnitureAndRemovalCmdsTest, ARemovedBuildingComesBackWhole) {
  // Holding the pointer lets the test show that the undo puts the same object back, not a rebuilt
  // copy.
  const auto chest = Sector().Object(kCmdChest);
  const SceneGridTile taken = TileAt(3, 3);
  test::SceneCmdServer<RemoveObjectIn> server(*factory);
  auto cmd = std::make_shared<RemoveObjectCmd>();
  cmd->FacadePartId(kCmdChest);
  cmd->Execute();
  ASSERT_TRUE(server.Sent());
  EXPECT_EQ(server.Method(), "Scene.RemoveObject");
  EXPECT_EQ(server.SentJson(), R"({"i":3})");
  EXPECT_EQ(Sector().Object(kCmdChest), nullptr);
  EXPECT_NE(TileAt(3, 3), taken);
  // Contains is used because removal may raise further events; the test asks only that the scene's
  // change is among them.
  EXPECT_THAT(TakeEvents(), ::testing::Contains(kFurnitureSceneChanged));

  server.Reject();
  EXPECT_EQ(Sector().Object(kCmdChest), chest);
  EXPECT_EQ(TileAt(3, 3), taken);
  EXPECT_THAT(TakeEvents(), ::testing::Contains(kFurnitureSceneChanged));
  EXPECT_EQ(Failure(), "40 Rejected");
}

TEST_F(FurnitureAndRemovalCmdsTest, RemovalIsRefusedByTheSectorsCheck) {
  test::SceneCmdServer<RemoveObjectIn> server(*factory);
  auto cmd = std::make_shared<RemoveObjectCmd>();
  // The building can be named by the object itself, as here, or by its id, as below. Both forms go
  // through the checks before anything is sent.
  cmd->FacadePart(Sector().Object(kCmdTreasure));
  cmd->Execute();
  EXPECT_EQ(Failure(), "0 Object 'SmallChestLootbox' cannot be removed.");
  // The temporary pointer keeps the command alive until the end of this statement, which is enough
  // because the command fails inside Execute.
  std::make_shared<RemoveObjectCmd>()->FacadePartId(44).Execute();
  EXPECT_EQ(Failure(), "1 Building with 44 was not found.");
  EXPECT_FALSE(server.Sent());
}

TEST_F(FurnitureAndRemovalCmdsTest, TheDevelopersCommandsSendTheirInputAndChangeNothingHere) {
  // One hash stands for the whole scene data, so a change anywhere in it would show in the
  // comparison at the end.
  const int32_t hash = data->SceneData->CalcHash();
  {
    test::SceneCmdServer<AddObjectAdminIn> server(*factory);
    std::make_shared<AddObjectAdminCmd>(SceneObjectTypeId::Bed, 7, 3)->Execute();
    ASSERT_TRUE(server.Sent());
    EXPECT_EQ(server.Method(), "Scene.Admin.AddObject");
    EXPECT_EQ(server.SentJson(), R"({"s":150007,"x":7,"y":3})");
    server.Reply();
  }
  test::SceneCmdServer<SwitchSceneAdminIn> server(*factory);
  std::make_shared<SwitchSceneAdminCmd>(SceneTypeId::DungeonD1, "dungeon_1")->Execute();
  ASSERT_TRUE(server.Sent());
  EXPECT_EQ(server.Method(), "Scene.Admin.SwitchScene");
  EXPECT_EQ(server.SentJson(), R"({"s":500,"m":"dungeon_1"})");
  server.Reply();
  // Both commands have been answered with success by now, so this covers the replies as well as
  // the sending: neither edits the scene.
  EXPECT_EQ(data->SceneData->CalcHash(), hash);
  EXPECT_TRUE(TakeEvents().empty());
  EXPECT_TRUE(errorService->Reports().empty());
}

// A WoodenFloor costs two of item 801 and gives 5 experience; the pockets hold three.
class BuildFacadePartCmdTest : public test::SceneCmdFixture {
 protected:
  BuildFacadePartCmdTest() { SetFacadeStatics(R"("q":400003,)"); }

  // The given text is pasted into the JSON as it is, so it must be empty or a complete member with
  // its trailing comma, such as "q":400003 followed by a comma. Each call starts again from the
  // shared tables and refills the pockets, so calls do not build on one another.
  void SetFacadeStatics(const std::string& required) {
    std::string tables = test::kSceneCmdStatics;
    const auto replace = [&tables](const std::string& from, const std::string& to) {
      const size_t at = tables.find(from);
      // Without this check a changed shared table would make a replacement quietly do nothing. The
      // assertion leaves only the lambda, so the remaining replacements still run and report their
      // own misses.
      ASSERT_NE(at, std::string::npos) << from;
      tables.replace(at, from.size(), to);
    };
    replace(R"("i":[{"i":20,"e":150004},{"i":801}],)",
            R"("i":[{"i":20,"e":150004},{"i":801,"t":{"m":10}}],)");
    // Adds storage type 1 with a single range, slots 0 to 4 since the end is exclusive. The
    // pockets created below are of this type.
    replace(R"("s":[{"i":4},)", R"("s":[{"i":4},{"i":1,"r":[{"i":0,"s":0,"e":5}]},)");
    replace(R"("s":{"d":2,)", R"("s":{)" + required + R"("d":2,)");
    replace(R"({"i":500002,"p":{},"py":{"w":1,"h":1}}])",
            R"({"i":500002,"p":{},"py":{"w":1,"h":1}},)"
            R"({"i":200002,"b":{"b":{"f":{}}},"sa":{"i":{"x":[{"i":801,"c":2}]},"e":5},)"
            R"("py":{"w":1,"h":1}}])");
    statics->Set(test::ReadStaticData(tables));
    data->InventoryData = json::FromJsonStr<std::shared_ptr<UserInventoryData>>(
        R"({"p":{"i":7,"n":2,"g":{"1":{"i":1,"y":1,"x":2,"t":[{"i":0,"m":1}],)"
        R"("s":{"1":{"i":1,"t":801,"s":{"c":3}}}}}}})");
    // Comes last, once both the tables and the inventory have been replaced, so that the model is
    // built over the new pair.
    Rebuild();
  }
  int32_t Wood() {
    return player->Inventory()->Pockets()->Items().CountOf(InventoryItemTypeId(801));
  }
};

TEST_F(BuildFacadePartCmdTest, ABuiltFloorIsPaidAndARejectionTakesItAllBack) {
  test::SceneCmdServer<BuildFacadePartIn> server(*factory);
  BuildFacadePartAt(SceneObjectTypeId::WoodenFloor, 9, 9)->Execute();
  ASSERT_TRUE(server.Sent());
  EXPECT_EQ(server.Method(), "Scene.BuildFacadePart");
  EXPECT_EQ(server.SentJson(), R"({"b":200002,"p":{"p":{"x":9,"y":9},"a":0}})");
  // The price is taken before the server answers: 3 - 2 = 1.
  EXPECT_EQ(Wood(), 1);
  // The new object can be found under id 10 while the request is still open, so the id is given
  // out locally and not by the server.
  ASSERT_NE(Sector().Object(10), nullptr);
  EXPECT_EQ(Sector().Object(10)->TypeId, SceneObjectTypeId::WoodenFloor);
  // The experience is also added at once: 10 + 5 = 15. The rejection below takes it back to 10.
  EXPECT_DOUBLE_EQ(HeroRecord().Experience, 15);

  server.Reject();
  EXPECT_EQ(Wood(), 3);
  EXPECT_EQ(Sector().Object(10), nullptr);
  EXPECT_DOUBLE_EQ(HeroRecord().Experience, 10);
  EXPECT_EQ(Failure(), "40 Rejected");
}

TEST_F(BuildFacadePartCmdTest, BuildingChecksRunInTheirOrder) {
  struct Case {
    SceneObjectTypeId type;
    const char* required;
    const char* failure;
  };
  // The first two rows keep the required building that lets the floor be built in the test above,
  // so only the type can fail them. The last row has a proper floor but requires 50001, which does
  // not stand in the scene.
  const Case cases[] = {
      {static_cast<SceneObjectTypeId>(999), R"("q":400003,)",
       "0 Cannot build: '999' is not a facade part."},
      {SceneObjectTypeId::Bed, R"("q":400003,)", "0 Cannot build: 'Bed' is not a facade part."},
      {SceneObjectTypeId::WoodenFloor, R"("q":50001,)",
       "0 Cannot build: 'CarpentersBench' is not present on scene."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failure);
    SetFacadeStatics(c.required);
    test::SceneCmdServer<BuildFacadePartIn> server(*factory);
    BuildFacadePartAt(c.type, 9, 9)->Execute();
    EXPECT_FALSE(server.Sent());
    EXPECT_EQ(Failure(), c.failure);
  }
  // Without a required building the presence check is skipped; three of 801 pay for one floor.
  SetFacadeStatics("");
  HeroRecord().Experience = 10;
  // Cuts the only stack in the pockets to one piece. The floor costs two, so the ingredients check
  // refuses it. Taking begin() twice works because the inventory set up above holds exactly one
  // storage with one item.
  data->InventoryData->Inventory->Storages.begin()
      ->second->Items.begin()
      ->second->StorableInfo->Count = 1;
  test::SceneCmdServer<BuildFacadePartIn> server(*factory);
  BuildFacadePartAt(SceneObjectTypeId::WoodenFloor, 9, 9)->Execute();
  EXPECT_EQ(Failure(), "0 Cannot build: not enough ingredients for 'WoodenFloor'.");
  EXPECT_FALSE(server.Sent());
}

}  // namespace
}  // namespace game
