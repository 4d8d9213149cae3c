// The inventory's server commands that place an item into the scene and delete one: their
// checks, the local change, the request and the undo of a refusal.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/modules/inventory/commands/add_item_admin_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/place_item_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/remove_item_cmd.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/settings/game_settings.h"
#include "json/json_main.h"
#include "support/inventory_scene_cmd_fixture.h"
#include "support/scene_cmd_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;

// Takes commands through the request to a server double and its later answer. Run executes a
// command and returns what has been announced so far, which is nothing while a request is still
// open; Reply or Reject then ends it and adds ok or error to the same steps. Between the two, the
// local change can be inspected. A refusal by the command's own checks announces error at once and
// sends nothing, and a refusal by the server must restore the data as it was before.
class InventoryServerCmdsTest : public test::InventorySceneCmdFixture {
 protected:
  // Runs the command; its announcements, also those of the server's later answer, go to
  // `steps`.
  template <class TCmd>
  const std::vector<std::string>& Run(const std::shared_ptr<TCmd>& cmd) {
    // Empties the record so that a test can run several commands in turn and see just the steps of
    // the last one.
    steps.clear();
    cmd->IfOk([this] { steps.push_back("ok"); }).IfError([this] { steps.push_back("error"); });
    cmd->Execute();
    return steps;
  }
  std::shared_ptr<PlaceItemCmd> PlaceCmd(int32_t container, int32_t storage, int32_t index) {
    // The first place is where the object goes and is sent as m; the second is sent as p.
    return std::make_shared<PlaceItemCmd>(container, storage, index,
                                          SceneObjectPlace::Create(10.5, 12.5),
                                          SceneObjectPlace::Create(5.5, 5.5));
  }
  std::string SectorContainerJson() const {
    return json::ToJsonStr(*data->SceneData->SectorScene->Inventory);
  }
  std::shared_ptr<SceneObject> Chair() const {
    // The cast selects the lookup by object type; a plain number would be taken as an object id.
    return player->Scenes()->Sector()->Object(static_cast<SceneObjectTypeId>(70001));
  }
  std::shared_ptr<InventoryStorageWrapper> SectorStorage(int32_t id) const {
    return player->Scenes()->Sector()->Inventory()->Storage(id);
  }

  // Kept in the fixture and not in Run, because the callbacks write to it when the answer comes,
  // after Run has returned.
  std::vector<std::string> steps;
};

TEST_F(InventoryServerCmdsTest, PlacingFurnitureMakesTheObjectAtOnceAndARefusalTakesItBack) {
  // The chair of the bed's object 3 and the one in the furniture storage: take the object away
  // so that the placed one is the only chair.
  static_cast<void>(player->Scenes()->Sector()->RemoveObject(3));
  // Taken after object 3 is gone, so the comparison at the end covers just what placing and its
  // undo do to the sector's container.
  const std::string before = SectorContainerJson();
  test::SceneCmdServer<PlaceItemIn> server(*factory);
  // No step yet: the command waits for the server, while the chair already stands in the scene and
  // its slot in storage 10 is already empty.
  EXPECT_THAT(Run(PlaceCmd(3, 10, 0)), ElementsAre());
  ASSERT_TRUE(server.Sent());
  EXPECT_EQ(server.Method(), "Inventory.PlaceItem");
  EXPECT_EQ(server.SentJson(), R"({"c":3,"s":10,"o":0,"m":{"p":{"x":10.5,"y":12.5},"a":0},)"
                               R"("p":{"p":{"x":5.5,"y":5.5},"a":0}})");
  ASSERT_NE(Chair(), nullptr);
  EXPECT_EQ(SectorStorage(10)->Items().OneAt(0), nullptr);
  // The refusal has to undo both halves, taking the chair out of the scene and putting the item
  // back so that the container's JSON matches, ids and counters included.
  server.Reject();
  EXPECT_THAT(steps, ElementsAre("error"));
  EXPECT_EQ(Chair(), nullptr);
  EXPECT_EQ(SectorContainerJson(), before);
}

TEST_F(InventoryServerCmdsTest, APlaceIsRefusedBeforeAnythingIsSent) {
  // One reservation, even a default one, is enough to make the item count as being crafted. The
  // other cases use other slots and are not affected.
  SectorStorage(10)->Items().OneAt(0)->CraftingInfo = std::make_shared<CraftingObjectInfo>(
      CraftingObjectInfo{std::vector{std::make_shared<OrderReservation>()}});
  struct Case {
    const char* name;
    int32_t storage;
    int32_t index;
    std::string failure;
  };
  const std::vector<Case> cases = {
      {"an item being crafted", 10, 0, R"(105 Item "20" is being constructed.)"},
      {"an empty slot", 10, 5, "0 Item at slot with index '5' was not found."},
      {"an item that is no furniture", 11, 0, R"(100 Item "PineLog" cannot be placed.)"},
  };
  // One server double serves all cases, so the single check after the loop shows that none of them
  // sent a request.
  test::SceneCmdServer<PlaceItemIn> server(*factory);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THAT(Run(PlaceCmd(3, c.storage, c.index)), ElementsAre("error"));
    EXPECT_EQ(LastFailure(), c.failure);
  }
  EXPECT_FALSE(server.Sent());
}

// The stack leaves pockets slot 1 when the command runs, not when the answer comes. The refusal
// must bring back the inventory's exact JSON, not merely an equal count.
TEST_F(InventoryServerCmdsTest, DeletingAnItemRemovesItsStackAndARefusalBringsItBack) {
  const std::string before = json::ToJsonStr(*data->InventoryData);
  test::SceneCmdServer<RemoveItemIn> server(*factory);
  Run(std::make_shared<RemoveItemCmd>(1, 1, 1));
  ASSERT_TRUE(server.Sent());
  EXPECT_EQ(server.Method(), "Inventory.RemoveItem");
  EXPECT_EQ(server.SentJson(), R"({"o":1,"s":1,"d":1})");
  EXPECT_EQ(player->Inventory()->Pockets()->Items().OneAt(1), nullptr);
  server.Reject();
  EXPECT_THAT(steps, ElementsAre("error"));
  EXPECT_EQ(json::ToJsonStr(*data->InventoryData), before);
}

TEST_F(InventoryServerCmdsTest, ABackpackGoesWithItsEmptyStorageButNotWithItsItems) {
  // Builds an inventory whose storage 2 holds a backpack in slot 0, with b pointing to storage 3.
  // The argument is the JSON of that storage 3, so both halves of the test differ just in what the
  // backpack contains.
  const auto container = [](const char* bag) {
    return std::string(R"({"i":1,"n":4,"g":{)"
                       R"("1":{"i":1,"y":1,"x":1,"t":[],"s":{}},)"
                       R"("2":{"i":2,"y":2,"x":2,"t":[{"i":0,"m":1}],)"
                       R"("s":{"1":{"i":1,"t":9,"e":{"s":30,"b":{"s":3}}}}},)"
                       R"("3":)") +
           bag + "}}";
  };
  test::FillSceneBedData(*data, test::SceneBedSector(),
                         container(R"({"i":3,"y":250001,"x":2,"t":[{"i":0,"m":1}],)"
                                   R"("s":{"1":{"i":1,"t":3,"s":{"c":5}}}})"),
                         true);
  Rebuild();
  test::SceneCmdServer<RemoveItemIn> server(*factory);
  // Storage 3 holds one stack of 5 here, so the command stops at its own check before any request.
  EXPECT_THAT(Run(std::make_shared<RemoveItemCmd>(1, 2, 0)), ElementsAre("error"));
  EXPECT_EQ(LastFailure(), "111 Cannot remove '9': its storage contains items.");
  EXPECT_FALSE(server.Sent());

  test::FillSceneBedData(*data, test::SceneBedSector(),
                         container(R"({"i":3,"y":250001,"x":1,"t":[],"s":{}})"), true);
  Rebuild();
  Run(std::make_shared<RemoveItemCmd>(1, 2, 0));
  ASSERT_TRUE(server.Sent());
  // The backpack and its storage go together when the command runs; a storage left behind would
  // have no item pointing to it. The server's ok then leaves both removed.
  EXPECT_EQ(player->Inventory()->Storage(3), nullptr);
  EXPECT_EQ(player->Inventory()->Equipment()->Items().OneAt(0), nullptr);
  server.Reply();
  EXPECT_THAT(steps, ElementsAre("ok"));
  EXPECT_EQ(player->Inventory()->Storage(3), nullptr);
}

// Walks through the checks in their order: the server setting, then the item type, then the count.
// Each step repairs the input just far enough to reach the next check.
TEST_F(InventoryServerCmdsTest, TheAdminAddIsServedOnlyOnADevelopersServer) {
  test::SceneCmdServer<AddItemAdminIn> server(*factory);
  // Off a developers' server the input is not even looked at.
  Run(std::make_shared<AddItemAdminCmd>(InventoryItemTypeId(999), 0));
  // Both the type 999 and the count 0 would be refused on their own, so this answer shows that the
  // setting is checked first.
  EXPECT_EQ(LastFailure(), "6 Method is disabled.");

  auto common = std::make_shared<GameCommonSettings>();
  common->IsDevServer = true;
  settings->Put(common);
  // The count is valid now, which leaves the unknown type as the one reason to refuse; the next
  // call has a known type and a count of 0.
  Run(std::make_shared<AddItemAdminCmd>(InventoryItemTypeId(999), 5));
  EXPECT_EQ(LastFailure(), "0 Item '999' was not found.");
  Run(std::make_shared<AddItemAdminCmd>(InventoryItemTypeId(3), 0));
  EXPECT_EQ(LastFailure(), "0 Invalid count was specified, must be positive: 0.");
  EXPECT_FALSE(server.Sent());

  // Unlike placing and deleting, adding makes no local change ahead of the answer, so the
  // inventory's JSON must be the same while the request is open.
  const std::string before = json::ToJsonStr(*data->InventoryData);
  Run(std::make_shared<AddItemAdminCmd>(InventoryItemTypeId(3), 5));
  ASSERT_TRUE(server.Sent());
  EXPECT_EQ(server.Method(), "Inventory.Admin.AddItem");
  EXPECT_EQ(server.SentJson(), R"({"x":3,"c":5})");
  EXPECT_EQ(json::ToJsonStr(*data->InventoryData), before) << "the items come with the answer";
  server.Reject();  // ends the pending command
}

}  // namespace
}  // namespace game
