// Opening a treasure: the command's checks in their order, its local change, the server's reply
// and the undo of a rejection (seeing products and naming a chest: products_chest_cmds_test.cc).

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
using test::TreasureProductsChestCmdsTest;
using ::testing::IsEmpty;

// Follows one opening through both halves: the state set by Execute before any answer, then what
// the reply changes in it.
TEST_F(TreasureProductsChestCmdsTest, OpeningStartsATimedOpeningThatTheServersTimeEnds) {
  test::SceneCmdServer<OpenTreasureIn, OpenTreasureOut> server(*factory);
  Open(kCmdTreasure)->Execute();
  ASSERT_TRUE(server.Sent());
  EXPECT_EQ(server.Method(), "Scene.OpenTreasure");
  EXPECT_EQ(server.SentJson(), R"({"p":{"p":{"x":5,"y":5.5},"a":90},"c":4})");

  // Everything down to the event check is asserted before the reply, so it pins what the command
  // does locally.
  const StateObjectInfo& state = *Me().StateInfo;
  ASSERT_TRUE(state.CurrentState->OpeningState);
  EXPECT_EQ(state.CurrentState->OpeningState->ChestId, kCmdTreasure);
  ASSERT_TRUE(state.NextState && state.NextState->State->NothingState);
  // 5.5 s on the 100 ms grid.
  EXPECT_EQ(state.NextState->FromTime, test::kSceneCmdNow + base::TimeSpan::FromMilliseconds(5500));
  EXPECT_DOUBLE_EQ(Me().Place->Y(), 5.5);
  // Exactly one event is expected, and taking the events here empties the list.
  EXPECT_THAT(TakeEvents(), ElementsAre(kObjectChanged));

  OpenTreasureOut reply;
  // Seven seconds differs from the local 5.5, so the next check can tell the server's end from the
  // computed one.
  reply.NextStateTime = test::kSceneCmdNow + base::TimeSpan::FromSeconds(7);
  server.Reply(reply);
  EXPECT_EQ(Me().StateInfo->NextState->FromTime,
            test::kSceneCmdNow + base::TimeSpan::FromSeconds(7));
  // The reply only moves the end of the timed opening; the treasure itself stays closed at this
  // point.
  EXPECT_FALSE(SectorObject(kCmdTreasure).TreasureInfo->IsOpened);
  EXPECT_THAT(errorService->Reports(), IsEmpty());
}

TEST_F(TreasureProductsChestCmdsTest, AReplyWithoutAnEndKeepsTheLocalEnd) {
  test::SceneCmdServer<OpenTreasureIn, OpenTreasureOut> server(*factory);
  Open(kCmdTreasure)->Execute();
  // A default reply leaves NextStateTime unset, and the command must then keep its own 5.5 s.
  server.Reply(OpenTreasureOut{});
  EXPECT_EQ(Me().StateInfo->NextState->FromTime,
            test::kSceneCmdNow + base::TimeSpan::FromMilliseconds(5500));
}

TEST_F(TreasureProductsChestCmdsTest, ARejectedOpeningGivesBackThePlayersStatePlaceAndTime) {
  test::SceneCmdServer<OpenTreasureIn, OpenTreasureOut> server(*factory);
  // Place and state are kept as pointers before Execute. The comparisons after the rejection
  // therefore ask for the very same objects back, not for equal copies.
  const auto place = Me().Place;
  const base::DateTime stamp = HeroRecord().BattleParameters->LastPositionChangedAt;
  const auto state = Me().StateInfo->CurrentState;
  Open(kCmdTreasure)->Execute();
  // The local change also stamps the move with the current time. The speed check depends on this
  // stamp, so the undo has to restore it as well.
  EXPECT_EQ(HeroRecord().BattleParameters->LastPositionChangedAt, test::kSceneCmdNow);
  // Drops the event of the local change, so that the one expected after the rejection can only
  // come from the undo.
  TakeEvents();
  server.Reject();
  EXPECT_EQ(Me().StateInfo->CurrentState, state);
  EXPECT_EQ(Me().StateInfo->NextState, nullptr);
  EXPECT_EQ(Me().Place, place);
  EXPECT_EQ(HeroRecord().BattleParameters->LastPositionChangedAt, stamp);
  EXPECT_THAT(TakeEvents(), ElementsAre(kObjectChanged));
  EXPECT_EQ(Failure(), "40 Rejected");
}

// Each row breaks one condition and expects its failure text, with nothing sent, no state change
// and no event. The too-fast case comes after the loop because it depends on a time stamp and a
// distance.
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
         // Only the next state is filled. The current state stays Nothing, which is why the common
         // check after Execute holds for this row too.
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
    // Rows damage the scene data, for example by dropping TreasureInfo or setting IsOpened, so the
    // sector is parsed afresh for the next one.
    data->SceneData = json::FromJsonStr<std::shared_ptr<UserSceneData>>(std::string(R"({"so":)") +
                                                                        SectorJson() + "}");
    // Restores what the first row set to null; without it the later rows would all stop at the
    // missing current scene.
    data->MapData->InSceneState =
        std::make_shared<UserMapStateInScene>(EntityId::User(7), 1, test::kSceneCmdNow);
    // Comes after both replacements, so that the model is built on the new data objects.
    Rebuild();
  }
  // Six cells in one second at 2 cells a second.
  HeroRecord().BattleParameters->LastPositionChangedAt =
      test::kSceneCmdNow - base::TimeSpan::FromSeconds(1);
  test::SceneCmdServer<OpenTreasureIn, OpenTreasureOut> server(*factory);
  Open(kCmdTreasure, 11, 5)->Execute();
  // Only the start of the message is compared; the rest of the text is left open.
  EXPECT_THAT(Failure(), ::testing::StartsWith("0 User is too fast"));
  EXPECT_FALSE(server.Sent());
}

TEST_F(TreasureProductsChestCmdsTest,
       AnEmptyKeyListPassesAndTheFixSwitchLeavesAKeylessTreasureTimed) {
  {
    // The block ends the first server's life before the second one is made from the same factory.
    test::SceneCmdServer<OpenTreasureIn, OpenTreasureOut> server(*factory);
    Open(kCmdEmptyKeysTreasure, 6, 5.5)->Execute();
    EXPECT_TRUE(server.Sent());
    EXPECT_TRUE(Me().StateInfo->CurrentState->OpeningState);
    // The rejection also frees the player. With the first opening still pending, the second would
    // fail because the player's state already has a next one.
    server.Reject();
    EXPECT_EQ(Failure(), "40 Rejected");
  }
  // Turning the switch on is not enough for an instant opening: this treasure takes no keys, so it
  // still gets an OpeningState and stays closed.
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
  // Changes the static tables as text, then raises the trunk's keyhole stack to two, since a
  // single key fails the check for enough keys.
  TreasureOpeningTest() {
    std::string tables = test::kSceneCmdStatics;
    const std::string key = R"({"i":801})";
    // The text must occur in the tables exactly as written: for a failed find,
    // std::string::replace throws std::out_of_range. Only the first occurrence is changed.
    tables.replace(tables.find(key), key.size(), R"({"i":801,"t":{"m":10}})");
    statics->Set(test::ReadStaticData(tables));
    Keys(12).Items[1]->StorableInfo->Count = 2;
    Rebuild();
  }

  // Reaches the raw storage data for set-up, while KeysIn reads the counts through the inventory
  // model. Storage 11 belongs to the small treasure and 12 to the keyed one.
  InventoryStorage& Keys(int32_t storageId) {
    return *data->SceneData->SectorScene->Inventory->Storages[storageId];
  }
  // The treasure storage's units of 801 in keyholes and in regular slots.
  std::pair<int32_t, int32_t> KeysIn(int32_t storageId) {
    const auto storage = Sector().Inventory()->Storage(storageId);
    // The keyhole count comes first and the regular count second: {2, 5} is the trunk before it is
    // opened.
    return {storage->Items().CountOf(InventoryItemTypeId(801), SlotTypeId::Keyhole),
            storage->Items().CountOf(InventoryItemTypeId(801), SlotTypeId::Regular)};
  }
  // Sets the loot alone, so NextStateTime stays unset unless the test fills it in.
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
  // Already true before any reply, unlike in the timed opening.
  EXPECT_TRUE(SectorObject(kCmdKeyedTreasure).TreasureInfo->IsOpened);
  EXPECT_EQ(KeysIn(12), std::make_pair(0, 5)) << "only the keyholes give their keys";
  EXPECT_TRUE(Me().StateInfo->CurrentState->NothingState) << "no timed opening";
  EXPECT_EQ(Me().StateInfo->NextState, nullptr);
  EXPECT_DOUBLE_EQ(Me().Place->X(), 4);
  // The treasure's change, then the player's.
  const auto events = TakeEvents();
  // The number of treasure events is left open; at least one must come before the player's.
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events.back(), kObjectChanged);

  // Five regular keys and three from the loot make 8, which still fits one stack of 10.
  server.Reply(LootReply(R"({"i":{"801":3}})"));
  EXPECT_THAT(errorService->Reports(), IsEmpty());
  EXPECT_TRUE(SectorObject(kCmdKeyedTreasure).TreasureInfo->IsLootGenerated);
  EXPECT_EQ(KeysIn(12), std::make_pair(0, 8)) << "the loot joins the regular stack";
}

// An instant opening changes the treasure, its keys and the player's place, so the undo has to
// cover all three: the keyholes go from 0 back to 2 and the regular slots stay at 5.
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

// Both failing rows pair three valid keys with a bad entry. The expected {0, 0} shows that the
// valid part is not left behind.
TEST_F(TreasureOpeningTest, TheServersLootGoesIntoTheTreasureWholeOrNotAtAll) {
  struct Case {
    const char* name;
    const char* loot;
    const char* failure;  // none: the loot is put
    std::pair<int32_t, int32_t> keys;
  };
  // Twelve keys exceed the stack limit of 10 and need a second slot. The generated form lists
  // items one by one, and its 4 and 1 are counted together as 5.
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
    // The storage starts empty for each row, so the counts after the reply are the loot alone.
    Keys(11).Items.Clear();
    Keys(11).Slots.clear();
    // Cleared per row, so that a refresh asked for by an earlier failing row cannot satisfy a
    // later one.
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
    // A successful row leaves the player opening with a next state, which would make the next
    // row's command fail as busy.
    Me().StateInfo->CurrentState = SceneObjectState::CreateNothing();
    Me().StateInfo->NextState = nullptr;
    // The opening stamped the move with the current time; ten seconds of slack let the next row's
    // move pass the speed check.
    HeroRecord().BattleParameters->LastPositionChangedAt =
        test::kSceneCmdNow - base::TimeSpan::FromSeconds(10);
    // A successful row sets this flag, and the failing rows assert that it is false.
    SectorObject(kCmdTreasure).TreasureInfo->IsLootGenerated = false;
  }
}

}  // namespace
}  // namespace game
