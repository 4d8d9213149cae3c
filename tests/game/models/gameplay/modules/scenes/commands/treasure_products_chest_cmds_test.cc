// Opening a treasure, seeing a trader's products and naming a chest: each command's checks in
// their order, its local change, the server's reply and the undo of a rejection.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/models/gameplay/modules/inventory/inventory_container.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/commands/name_chest_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/open_treasure_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/see_products_cmd.h"
#include "game/models/gameplay/static_data.h"
#include "json/json_main.h"
#include "support/scene_cmd_fixture.h"
#include "support/served_static_data.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using enum test::SceneCmdObject;
using ::testing::IsEmpty;

constexpr const char* kObjectChanged =
    "ScenesWrapper.OnObjectChanged(IGameplayModelReadonly, shared_ptr<SceneObject>)";

std::shared_ptr<SceneObjectPlace> TreasurePlaceAt(double x, double y) {
  return json::FromJsonStr<std::shared_ptr<SceneObjectPlace>>(
      R"({"p":{"x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + R"(},"a":90})");
}

class TreasureProductsChestCmdsTest : public test::SceneCmdFixture {
 protected:
  TreasureProductsChestCmdsTest() { SetTreasureFix(false); }

  std::shared_ptr<OpenTreasureCmd> Open(int32_t id, double x = 5, double y = 5.5) {
    auto cmd = std::make_shared<OpenTreasureCmd>(id);
    cmd->SetPlayerPlace(TreasurePlaceAt(x, y));
    return cmd;
  }
};

TEST_F(TreasureProductsChestCmdsTest, OpeningStartsATimedOpeningThatTheServersTimeEnds) {
  test::SceneCmdServer<OpenTreasureIn, OpenTreasureOut> server(*factory);
  Open(kCmdTreasure)->Execute();
  ASSERT_TRUE(server.Sent());
  EXPECT_EQ(server.Method(), "Scene.OpenTreasure");
  EXPECT_EQ(server.SentJson(), R"({"p":{"p":{"x":5,"y":5.5},"a":90},"c":4})");

  const StateObjectInfo& state = *Me().StateInfo;
  ASSERT_TRUE(state.CurrentState->OpeningState);
  EXPECT_EQ(state.CurrentState->OpeningState->ChestId, kCmdTreasure);
  ASSERT_TRUE(state.NextState && state.NextState->State->NothingState);
  // 5.5 s on the 100 ms grid.
  EXPECT_EQ(state.NextState->FromTime, test::kSceneCmdNow + base::TimeSpan::FromMilliseconds(5500));
  EXPECT_DOUBLE_EQ(Me().Place->Y(), 5.5);
  EXPECT_THAT(TakeEvents(), ElementsAre(kObjectChanged));

  OpenTreasureOut reply;
  reply.NextStateTime = test::kSceneCmdNow + base::TimeSpan::FromSeconds(7);
  server.Reply(reply);
  EXPECT_EQ(Me().StateInfo->NextState->FromTime,
            test::kSceneCmdNow + base::TimeSpan::FromSeconds(7));
  EXPECT_FALSE(SectorObject(kCmdTreasure).TreasureInfo->IsOpened);
  EXPECT_THAT(errorService->Reports(), IsEmpty());
}

TEST_F(TreasureProductsChestCmdsTest, AReplyWithoutAnEndKeepsTheLocalEnd) {
  test::SceneCmdServer<OpenTreasureIn, OpenTreasureOut> server(*factory);
  Open(kCmdTreasure)->Execute();
  server.Reply(OpenTreasureOut{});
  EXPECT_EQ(Me().StateInfo->NextState->FromTime,
            test::kSceneCmdNow + base::TimeSpan::FromMilliseconds(5500));
}

TEST_F(TreasureProductsChestCmdsTest, ARejectedOpeningGivesBackThePlayersStatePlaceAndTime) {
  test::SceneCmdServer<OpenTreasureIn, OpenTreasureOut> server(*factory);
  const auto place = Me().Place;
  const base::DateTime stamp = HeroRecord().BattleParameters->LastPositionChangedAt;
  const auto state = Me().StateInfo->CurrentState;
  Open(kCmdTreasure)->Execute();
  EXPECT_EQ(HeroRecord().BattleParameters->LastPositionChangedAt, test::kSceneCmdNow);
  TakeEvents();
  server.Reject();
  EXPECT_EQ(Me().StateInfo->CurrentState, state);
  EXPECT_EQ(Me().StateInfo->NextState, nullptr);
  EXPECT_EQ(Me().Place, place);
  EXPECT_EQ(HeroRecord().BattleParameters->LastPositionChangedAt, stamp);
  EXPECT_THAT(TakeEvents(), ElementsAre(kObjectChanged));
  EXPECT_EQ(Failure(), "40 Rejected");
}

TEST_F(TreasureProductsChestCmdsTest, OpeningChecksRunInTheirOrder) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
    int32_t treasure;
    const char* failure;
  };
  const Case cases[] = {
      {"no current scene", [this] { data->MapData->InSceneState = nullptr; }, kCmdTreasure,
       "0 Current scene was not found."},
      {"an unknown object", [] {}, 44, "171 Object with '44' was not found."},
      {"an object without a storage", [] {}, kCmdTable,
       "0 Storage for object 'StoneTable' was not found."},
      {"a storage but no treasure part",
       [this] { SectorObject(kCmdTreasure).TreasureInfo = nullptr; }, kCmdTreasure,
       "0 Cannot open: 'SmallChestLootbox' is not a treasure."},
      {"already opened", [this] { SectorObject(kCmdTreasure).TreasureInfo->IsOpened = true; },
       kCmdTreasure, "0 Cannot open: 'SmallChestLootbox' has already been opened."},
      // One key lies in a keyhole, five in a regular slot: only the keyhole counts.
      {"keys in regular slots do not count", [] {}, kCmdKeyedTreasure,
       "0 Cannot open: 'TrunkLootbox' doesn't have enough keys."},
      {"a busy player",
       [this] {
         Me().StateInfo->NextState =
             NextSceneObjectState::CreateNothing(*normalizer, test::kSceneCmdNow, 5);
       },
       kCmdTreasure, "3 Invalid object state: must be without next."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.setUp();
    test::SceneCmdServer<OpenTreasureIn, OpenTreasureOut> server(*factory);
    Open(c.treasure)->Execute();
    EXPECT_FALSE(server.Sent());
    EXPECT_EQ(Failure(), c.failure);
    EXPECT_TRUE(Me().StateInfo->CurrentState->NothingState);
    EXPECT_THAT(TakeEvents(), IsEmpty());
    data->SceneData = json::FromJsonStr<std::shared_ptr<UserSceneData>>(std::string(R"({"so":)") +
                                                                        SectorJson() + "}");
    data->MapData->InSceneState =
        std::make_shared<UserMapStateInScene>(EntityId::User(7), 1, test::kSceneCmdNow);
    Rebuild();
  }
  // Six cells in one second at 2 cells a second.
  HeroRecord().BattleParameters->LastPositionChangedAt =
      test::kSceneCmdNow - base::TimeSpan::FromSeconds(1);
  test::SceneCmdServer<OpenTreasureIn, OpenTreasureOut> server(*factory);
  Open(kCmdTreasure, 11, 5)->Execute();
  EXPECT_THAT(Failure(), ::testing::StartsWith("0 User is too fast"));
  EXPECT_FALSE(server.Sent());
}

TEST_F(TreasureProductsChestCmdsTest,
       AnEmptyKeyListPassesAndTheFixSwitchLeavesAKeylessTreasureTimed) {
  {
    test::SceneCmdServer<OpenTreasureIn, OpenTreasureOut> server(*factory);
    Open(kCmdEmptyKeysTreasure, 6, 5.5)->Execute();
    EXPECT_TRUE(server.Sent());
    EXPECT_TRUE(Me().StateInfo->CurrentState->OpeningState);
    server.Reject();
    EXPECT_EQ(Failure(), "40 Rejected");
  }
  SetTreasureFix(true);
  test::SceneCmdServer<OpenTreasureIn, OpenTreasureOut> server(*factory);
  Open(kCmdTreasure)->Execute();
  EXPECT_TRUE(server.Sent());
  ASSERT_TRUE(Me().StateInfo->CurrentState->OpeningState);
  EXPECT_EQ(Me().StateInfo->CurrentState->OpeningState->ChestId, kCmdTreasure);
  EXPECT_FALSE(SectorObject(kCmdTreasure).TreasureInfo->IsOpened);
  server.Reply(OpenTreasureOut{});
}

// Key 801 stacks by 10 here; the trunk's keyhole holds the two keys it takes.
class TreasureOpeningTest : public TreasureProductsChestCmdsTest {
 protected:
  TreasureOpeningTest() {
    std::string tables = test::kSceneCmdStatics;
    const std::string key = R"({"i":801})";
    tables.replace(tables.find(key), key.size(), R"({"i":801,"t":{"m":10}})");
    statics->Set(test::ReadStaticData(tables));
    Keys(12).Items[1]->StorableInfo->Count = 2;
    Rebuild();
  }

  InventoryStorage& Keys(int32_t storageId) {
    return *data->SceneData->SectorScene->Inventory->Storages[storageId];
  }
  // The treasure storage's units of 801 in keyholes and in regular slots.
  std::pair<int32_t, int32_t> KeysIn(int32_t storageId) {
    const auto storage = Sector().Inventory()->Storage(storageId);
    return {storage->Items().CountOf(InventoryItemTypeId(801), SlotTypeId::Keyhole),
            storage->Items().CountOf(InventoryItemTypeId(801), SlotTypeId::Regular)};
  }
  static OpenTreasureOut LootReply(const char* loot) {
    OpenTreasureOut reply;
    reply.Loot = json::FromJsonStr<std::shared_ptr<GeneratedLoot>>(loot);
    return reply;
  }
};

TEST_F(TreasureOpeningTest, WithTheFixSwitchATreasureThatTakesKeysOpensAtOnce) {
  SetTreasureFix(true);
  test::SceneCmdServer<OpenTreasureIn, OpenTreasureOut> server(*factory);
  Open(kCmdKeyedTreasure, 4, 5.5)->Execute();
  ASSERT_TRUE(server.Sent());
  EXPECT_TRUE(SectorObject(kCmdKeyedTreasure).TreasureInfo->IsOpened);
  EXPECT_EQ(KeysIn(12), std::make_pair(0, 5)) << "only the keyholes give their keys";
  EXPECT_TRUE(Me().StateInfo->CurrentState->NothingState) << "no timed opening";
  EXPECT_EQ(Me().StateInfo->NextState, nullptr);
  EXPECT_DOUBLE_EQ(Me().Place->X(), 4);
  // The treasure's change, then the player's.
  const auto events = TakeEvents();
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events.back(), kObjectChanged);

  server.Reply(LootReply(R"({"i":{"801":3}})"));
  EXPECT_THAT(errorService->Reports(), IsEmpty());
  EXPECT_TRUE(SectorObject(kCmdKeyedTreasure).TreasureInfo->IsLootGenerated);
  EXPECT_EQ(KeysIn(12), std::make_pair(0, 8)) << "the loot joins the regular stack";
}

TEST_F(TreasureOpeningTest, ARejectedInstantOpeningGivesBackTheKeysAndTheClosedTreasure) {
  SetTreasureFix(true);
  const auto place = Me().Place;
  test::SceneCmdServer<OpenTreasureIn, OpenTreasureOut> server(*factory);
  Open(kCmdKeyedTreasure, 4, 5.5)->Execute();
  ASSERT_TRUE(server.Sent());
  TakeEvents();
  server.Reject();
  EXPECT_EQ(Failure(), "40 Rejected");
  EXPECT_FALSE(SectorObject(kCmdKeyedTreasure).TreasureInfo->IsOpened);
  EXPECT_EQ(KeysIn(12), std::make_pair(2, 5));
  EXPECT_EQ(Me().Place, place);
  EXPECT_THAT(TakeEvents(), ::testing::Contains(kObjectChanged));
}

TEST_F(TreasureOpeningTest, TheServersLootGoesIntoTheTreasureWholeOrNotAtAll) {
  struct Case {
    const char* name;
    const char* loot;
    const char* failure;  // none: the loot is put
    std::pair<int32_t, int32_t> keys;
  };
  const Case cases[] = {
      {"a stack and a bit", R"({"i":{"801":12}})", nullptr, {0, 12}},
      {"the generated items", R"({"g":[{"i":801,"c":4},{"i":801,"c":1}]})", nullptr, {0, 5}},
      {"a count of nothing",
       R"({"i":{"801":3,"20":0}})",
       "0 Loot item '20' has an invalid count: 0.",
       {0, 0}},
      {"an unknown item type",
       R"({"i":{"801":3,"999":1}})",
       "0 Item type '999' was not found.",
       {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Keys(11).Items.Clear();
    Keys(11).Slots.clear();
    autoRefresh->SetForceRefreshRequired(false);
    test::SceneCmdServer<OpenTreasureIn, OpenTreasureOut> server(*factory);
    Open(kCmdTreasure)->Execute();
    ASSERT_TRUE(server.Sent());
    OpenTreasureOut reply = LootReply(c.loot);
    reply.NextStateTime = test::kSceneCmdNow + base::TimeSpan::FromSeconds(7);
    server.Reply(reply);
    EXPECT_EQ(KeysIn(11), c.keys);
    const TreasureObjectInfo& treasure = *SectorObject(kCmdTreasure).TreasureInfo;
    if (!c.failure) {
      EXPECT_EQ(Failure(), "failures: 0");
      EXPECT_TRUE(treasure.IsLootGenerated);
      EXPECT_EQ(Me().StateInfo->NextState->FromTime, *reply.NextStateTime);
    } else {
      // The reply was merged: the command is taken back and the whole state asked for.
      EXPECT_EQ(Failure(), c.failure);
      EXPECT_FALSE(treasure.IsLootGenerated);
      EXPECT_TRUE(autoRefresh->ForceRefreshRequired());
    }
    Me().StateInfo->CurrentState = SceneObjectState::CreateNothing();
    Me().StateInfo->NextState = nullptr;
    HeroRecord().BattleParameters->LastPositionChangedAt =
        test::kSceneCmdNow - base::TimeSpan::FromSeconds(10);
    SectorObject(kCmdTreasure).TreasureInfo->IsLootGenerated = false;
  }
}

TEST_F(TreasureProductsChestCmdsTest, SeeingProductsTakesTheServersOffersOnce) {
  test::SceneCmdServer<SeeProductsIn, SeeProductsOut> server(*factory);
  std::make_shared<SeeProductsCmd>(kCmdTrader)->Execute();
  ASSERT_TRUE(server.Sent());
  EXPECT_EQ(server.Method(), "Scene.SeeProducts");
  EXPECT_EQ(server.SentJson(), R"({"o":7})");
  EXPECT_THAT(TakeEvents(), IsEmpty());
  server.Reply(*json::FromJsonStr<SeeProductsOut>(R"({"o":{"3":{}}})"));
  const TraderObjectInfo& trader = *SectorObject(kCmdTrader).TraderInfo;
  EXPECT_TRUE(trader.WereProductsSeen);
  ASSERT_TRUE(trader.Mocks.has_value());
  EXPECT_EQ(trader.Mocks->size(), 1u);
  EXPECT_THAT(TakeEvents(), ElementsAre(kObjectChanged));

  test::SceneCmdServer<SeeProductsIn, SeeProductsOut> again(*factory);
  std::make_shared<SeeProductsCmd>(kCmdTrader)->Execute();
  EXPECT_FALSE(again.Sent());
  EXPECT_EQ(Failure(), "3 Products have already been seen.");
}

TEST_F(TreasureProductsChestCmdsTest, SeeingProductsWalksUpAndARejectionOnlyWalksBack) {
  const auto place = Me().Place;
  test::SceneCmdServer<SeeProductsIn, SeeProductsOut> server(*factory);
  auto cmd = std::make_shared<SeeProductsCmd>(kCmdTrader);
  cmd->SetPlayerPlace(TreasurePlaceAt(5, 6));
  cmd->Execute();
  EXPECT_DOUBLE_EQ(Me().Place->Y(), 6);
  server.Reject();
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
  EXPECT_THAT(TakeEvents(), IsEmpty());
  server.Reject();
  EXPECT_EQ(SectorObject(kCmdChest).BuildingInfo->ChestInfo->Name, "Camp chest");
}

TEST_F(TreasureProductsChestCmdsTest, ChestNamesAreCountedInUtf16UnitsWithinTheBounds) {
  struct Case {
    std::optional<std::string> name;
    const char* failure;  // null: accepted
  };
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
      server.Reply();
    }
  }
}

TEST_F(TreasureProductsChestCmdsTest, NamingChecksTheSceneAndTheChestAfterTheName) {
  test::SceneCmdServer<NameChestIn> server(*factory);
  std::make_shared<NameChestCmd>(kCmdBed, "Bed")->Execute();
  EXPECT_EQ(Failure(), "2 Invalid object type: 'Bed'.");
  std::make_shared<NameChestCmd>(44, "")->Execute();
  EXPECT_EQ(Failure(), "0 Invalid chest name.");
  std::make_shared<NameChestCmd>(44, "Box")->Execute();
  EXPECT_EQ(Failure(), "171 Object with '44' was not found.");
  data->MapData->InSceneState = nullptr;
  std::make_shared<NameChestCmd>(kCmdChest, "Box")->Execute();
  EXPECT_EQ(Failure(), "0 Current scene was not found.");
  EXPECT_FALSE(server.Sent());
}

TEST_F(TreasureProductsChestCmdsTest, AFullReplyDoesNotRunEdit) {
  player->responseKind = ResponseKind::Full;
  test::SceneCmdServer<SeeProductsIn, SeeProductsOut> server(*factory);
  std::make_shared<SeeProductsCmd>(kCmdTrader)->Execute();
  server.Reply(*json::FromJsonStr<SeeProductsOut>(R"({"o":{"3":{}}})"));
  EXPECT_FALSE(SectorObject(kCmdTrader).TraderInfo->WereProductsSeen);
  EXPECT_THAT(errorService->Reports(), IsEmpty());
}

}  // namespace
}  // namespace game
