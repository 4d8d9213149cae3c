// Seeing a trader's products and naming a chest: each command's checks in their order, its local
// change, the server's reply and the undo of a rejection (opening a treasure:
// treasure_products_chest_cmds_test.cc).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/models/gameplay/modules/scenes/commands/treasure_products_chest_cmds_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using enum test::SceneCmdObject;
using test::kObjectChanged;
using test::TreasurePlaceAt;
using test::TreasureProductsChestCmdsTest;
using ::testing::IsEmpty;

// Covers seeing a trader's products and naming a chest, each run against a test server that keeps
// the request until the test answers it. The two differ in when they change the model: a chest
// gets its name at once and loses it on a rejection, while a trader is marked as seen only when
// the reply arrives. Walking the player up to the trader is the one part of seeing products that
// happens at once. Commands that fail a check send nothing and leave a failure text.
TEST_F(TreasureProductsChestCmdsTest, SeeingProductsTakesTheServersOffersOnce) {
  test::SceneCmdServer<SeeProductsIn, SeeProductsOut> server(*factory);
  std::make_shared<SeeProductsCmd>(kCmdTrader)->Execute();
  ASSERT_TRUE(server.Sent());
  EXPECT_EQ(server.Method(), "Scene.SeeProducts");
  EXPECT_EQ(server.SentJson(), R"({"o":7})");
  // Nothing about the trader has changed yet, because the offers are known only from the reply.
  EXPECT_THAT(TakeEvents(), IsEmpty());
  server.Reply(*json::FromJsonStr<SeeProductsOut>(R"({"o":{"3":{}}})"));
  const TraderObjectInfo& trader = *SectorObject(kCmdTrader).TraderInfo;
  EXPECT_TRUE(trader.WereProductsSeen);
  ASSERT_TRUE(trader.Mocks.has_value());
  EXPECT_EQ(trader.Mocks->size(), 1u);
  EXPECT_THAT(TakeEvents(), ElementsAre(kObjectChanged));

  // The reply above marked the trader as seen, so the same command is now refused before it sends
  // anything.
  test::SceneCmdServer<SeeProductsIn, SeeProductsOut> again(*factory);
  std::make_shared<SeeProductsCmd>(kCmdTrader)->Execute();
  EXPECT_FALSE(again.Sent());
  EXPECT_EQ(Failure(), "3 Products have already been seen.");
}

TEST_F(TreasureProductsChestCmdsTest, SeeingProductsWalksUpAndARejectionOnlyWalksBack) {
  const auto place = Me().Place;
  test::SceneCmdServer<SeeProductsIn, SeeProductsOut> server(*factory);
  auto cmd = std::make_shared<SeeProductsCmd>(kCmdTrader);
  // The place is optional. When given, the player is put there as the command is sent, without
  // waiting for the answer.
  cmd->SetPlayerPlace(TreasurePlaceAt(5, 6));
  cmd->Execute();
  EXPECT_DOUBLE_EQ(Me().Place->Y(), 6);
  server.Reject();
  // The pointer saved before the command is expected back. The trader needs no undo, as its flag
  // is set only by a successful reply.
  EXPECT_EQ(Me().Place, place);
  EXPECT_FALSE(SectorObject(kCmdTrader).TraderInfo->WereProductsSeen);
  EXPECT_EQ(Failure(), "40 Rejected");
}

TEST_F(TreasureProductsChestCmdsTest, SeeingProductsChecksRunInTheirOrder) {
  struct Case {
    const char* name;
    int32_t trader;
    std::shared_ptr<SceneObjectPlace> place;
    const char* failure;
  };
  // The last two rows use a real trader. The place (5, 11) passes the check of the scene's bounds
  // and fails only on distance, so the two checks are told apart.
  const Case cases[] = {
      {"an unknown object", 44, nullptr, "171 Object with '44' was not found."},
      {"not a trader", kCmdBed, nullptr, "2 Invalid object type: 'Bed'."},
      {"a place outside the scene", kCmdTrader, TreasurePlaceAt(-1, 5),
       "0 Invalid place, outside scene "},
      {"too far from where the player would stand", kCmdTrader, TreasurePlaceAt(5, 11),
       "150 Object is too far. Distance: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::SceneCmdServer<SeeProductsIn, SeeProductsOut> server(*factory);
    auto cmd = std::make_shared<SeeProductsCmd>(c.trader);
    cmd->SetPlayerPlace(c.place);
    cmd->Execute();
    EXPECT_FALSE(server.Sent());
    // Only the start is compared, since the distance texts go on with a measured value.
    EXPECT_THAT(Failure(), ::testing::StartsWith(c.failure));
  }
  // Without a place the distance is measured from where the player stands (two cells away).
  Me().Place = TreasurePlaceAt(5, 2);
  test::SceneCmdServer<SeeProductsIn, SeeProductsOut> server(*factory);
  std::make_shared<SeeProductsCmd>(kCmdTrader)->Execute();
  EXPECT_THAT(Failure(), ::testing::StartsWith("150 Object is too far. Distance: "));
  EXPECT_FALSE(server.Sent());
}

TEST_F(TreasureProductsChestCmdsTest, NamingAChestSetsTheNameAndARejectionRestoresIt) {
  test::SceneCmdServer<NameChestIn> server(*factory);
  std::make_shared<NameChestCmd>(kCmdChest, "Tools")->Execute();
  ASSERT_TRUE(server.Sent());
  EXPECT_EQ(server.Method(), "Scene.NameChest");
  EXPECT_EQ(server.SentJson(), R"({"i":3,"n":"Tools"})");
  EXPECT_EQ(SectorObject(kCmdChest).BuildingInfo->ChestInfo->Name, "Tools");
  // The name changes without raising an event, so a screen that shows it is not told by this
  // command.
  EXPECT_THAT(TakeEvents(), IsEmpty());
  server.Reject();
  EXPECT_EQ(SectorObject(kCmdChest).BuildingInfo->ChestInfo->Name, "Camp chest");
}

TEST_F(TreasureProductsChestCmdsTest, ChestNamesAreCountedInUtf16UnitsWithinTheBounds) {
  struct Case {
    std::optional<std::string> name;
    const char* failure;  // null: accepted
  };
  // A null failure marks an accepted name. One and 20 units pass, 21 do not, and a missing name is
  // refused too. The name with the character outside the basic plane has 20 characters, so it
  // would pass if characters were counted; as 19 + 2 = 21 units it fails.
  const Case cases[] = {
      {"a", nullptr},
      {std::string(20, 'x'), nullptr},
      // 19 letters and one character outside the basic plane: 21 units.
      {std::string(19, 'x') + "\xF0\x9F\x8C\xB2", "0 Invalid chest name."},
      // Ten two-byte letters are ten units.
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", nullptr},
      {std::string(21, 'x'), "0 Invalid chest name."},
      {std::string(), "0 Invalid chest name."},
      {std::nullopt, "0 Invalid chest name."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.value_or("(none)"));
    test::SceneCmdServer<NameChestIn> server(*factory);
    std::make_shared<NameChestCmd>(kCmdChest, c.name)->Execute();
    EXPECT_EQ(server.Sent(), c.failure == nullptr);
    if (c.failure) {
      EXPECT_EQ(Failure(), c.failure);
    } else {
      // An accepted request is answered so that its command is finished before the server of this
      // round goes away.
      server.Reply();
    }
  }
}

TEST_F(TreasureProductsChestCmdsTest, NamingChecksTheSceneAndTheChestAfterTheName) {
  test::SceneCmdServer<NameChestIn> server(*factory);
  // The bed exists and the name is acceptable, so only the object's kind is left to fail.
  std::make_shared<NameChestCmd>(kCmdBed, "Bed")->Execute();
  EXPECT_EQ(Failure(), "2 Invalid object type: 'Bed'.");
  std::make_shared<NameChestCmd>(44, "")->Execute();
  EXPECT_EQ(Failure(), "0 Invalid chest name.");
  std::make_shared<NameChestCmd>(44, "Box")->Execute();
  EXPECT_EQ(Failure(), "171 Object with '44' was not found.");
  // Without this state there is no current scene. The name and the chest id are both good here, so
  // the failure can only come from the scene.
  data->MapData->InSceneState = nullptr;
  std::make_shared<NameChestCmd>(kCmdChest, "Box")->Execute();
  EXPECT_EQ(Failure(), "0 Current scene was not found.");
  // One server serves the whole test, so this holds for all four commands.
  EXPECT_FALSE(server.Sent());
}

TEST_F(TreasureProductsChestCmdsTest, AFullReplyDoesNotRunEdit) {
  // Set before the command runs. The reply is the same one that marks the trader as seen in the
  // first test, so the response kind alone accounts for the trader staying unseen.
  player->responseKind = ResponseKind::Full;
  test::SceneCmdServer<SeeProductsIn, SeeProductsOut> server(*factory);
  std::make_shared<SeeProductsCmd>(kCmdTrader)->Execute();
  server.Reply(*json::FromJsonStr<SeeProductsOut>(R"({"o":{"3":{}}})"));
  EXPECT_FALSE(SectorObject(kCmdTrader).TraderInfo->WereProductsSeen);
  // Skipping the edit is not a failure: the command ends without a report.
  EXPECT_THAT(errorService->Reports(), IsEmpty());
}

}  // namespace
}  // namespace game
