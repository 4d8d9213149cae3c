// Sleeping in a bed and going through a portal: the checks in their order, the bed's local
// change and undo, and the portal's rebuilding of the player's position from the server's reply.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/modules/effects/effect.h"
#include "game/models/gameplay/modules/effects/user_effect_data.h"
#include "game/models/gameplay/modules/inventory/user_inventories_data.h"
#include "game/models/gameplay/modules/scenes/commands/use_bed_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/use_portal_cmd.h"
#include "game/models/gameplay/modules/scenes/scenes_group.h"
#include "game/models/gameplay/static_data.h"
#include "json/json_main.h"
#include "support/scene_cmd_fixture.h"
#include "support/served_static_data.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using enum test::SceneCmdObject;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Drives the bed and portal commands against a test server that catches the request and then
// replies or rejects. The bed command changes the player at once; the reply corrects the end time
// and a rejection undoes the change. The portal command changes nothing until its reply, which
// then moves the player between scenes, makes or reuses the scenes' group and swaps the scenes'
// effects. The bed tests use the fixture's own sector, while the portal tests build a dungeon
// scene in their constructor. In each test the server object is made before the command runs, so
// that it can catch the request.
constexpr const char* kPlayerChanged =
    "ScenesWrapper.OnObjectChanged(IGameplayModelReadonly, shared_ptr<SceneObject>)";

std::shared_ptr<SceneObjectPlace> BedPlaceAt(double x, double y) {
  // to_string writes six decimals, so 5.5 goes in as 5.500000. It is parsed to a number here and
  // serialised anew, which is why the requests checked below show 5.5.
  return json::FromJsonStr<std::shared_ptr<SceneObjectPlace>>(
      R"({"p":{"x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + R"(},"a":0})");
}

class UseBedCmdTest : public test::SceneCmdFixture {
 protected:
  void Sleep(double x = 5, double y = 5.5, int32_t bed = kCmdBed) {
    // No reference to the command is kept here, so whatever a later Reply or Reject needs has to
    // be held by the pending request.
    std::make_shared<UseBedCmd>(bed, BedPlaceAt(x, y))->Execute();
  }
  void SetBedLastUse(base::DateTime time) { Scenes().SetBedLastUseTime(time); }
  // Health, hunger and thirst all go to 100, which leaves the curse alone to decide whether the
  // hero may sleep.
  void FillHero(double curse) {
    HeroRecord().BattleParameters->Health = 100;
    HeroRecord().Hunger = 100;
    HeroRecord().Thirst = 100;
    HeroRecord().Curse = curse;
  }
};

TEST_F(UseBedCmdTest, ThePlayerSleepsForTheUseTimeUntilTheServersEnd) {
  test::SceneCmdServer<UseBedIn, UseBedOut> server(*factory);
  Sleep();
  ASSERT_TRUE(server.Sent());
  EXPECT_EQ(server.Method(), "Scene.UseBed");
  EXPECT_EQ(server.SentJson(), R"({"i":2,"p":{"p":{"x":5,"y":5.5},"a":0}})");
  const StateObjectInfo& state = *Me().StateInfo;
  ASSERT_TRUE(state.CurrentState->UsingState);
  EXPECT_EQ(state.CurrentState->UsingState->SceneObjectId, kCmdBed);
  ASSERT_TRUE(state.NextState && state.NextState->State->NothingState);
  // The local guess of the end is ten seconds from now. The reply below names twelve, and the
  // server's time replaces the guess.
  EXPECT_EQ(state.NextState->FromTime, test::kSceneCmdNow + base::TimeSpan::FromSeconds(10));
  EXPECT_DOUBLE_EQ(Me().Place->Y(), 5.5);
  EXPECT_THAT(TakeEvents(), ElementsAre(kPlayerChanged));
  // The bed's last use is the ending event's to record.
  EXPECT_EQ(Scenes().BedLastUseTime(), std::nullopt);

  UseBedOut reply;
  reply.NextStateTime = test::kSceneCmdNow + base::TimeSpan::FromSeconds(12);
  server.Reply(reply);
  EXPECT_EQ(Me().StateInfo->NextState->FromTime,
            test::kSceneCmdNow + base::TimeSpan::FromSeconds(12));
  EXPECT_THAT(errorService->Reports(), IsEmpty());
}

TEST_F(UseBedCmdTest, ARejectedSleepMovesThePlayerBackAndLeavesItIdle) {
  // The old place and the time of the last move are both kept, because lying down changes the
  // place and the undo has to restore the two together. A restored place with a new stamp would
  // distort the next speed check.
  const auto place = Me().Place;
  const base::DateTime stamp = HeroRecord().BattleParameters->LastPositionChangedAt;
  test::SceneCmdServer<UseBedIn, UseBedOut> server(*factory);
  Sleep();
  // Throws away the event of the local start, so the one found after the rejection belongs to the
  // undo.
  TakeEvents();
  server.Reject();
  EXPECT_EQ(Me().Place, place);
  EXPECT_EQ(HeroRecord().BattleParameters->LastPositionChangedAt, stamp);
  EXPECT_TRUE(Me().StateInfo->CurrentState->NothingState);
  EXPECT_EQ(Me().StateInfo->NextState, nullptr);
  EXPECT_THAT(TakeEvents(), ElementsAre(kPlayerChanged));
  EXPECT_EQ(Failure(), "40 Rejected");
}

TEST_F(UseBedCmdTest, TheBedRefreshesAfterExactlyItsDuration) {
  const base::TimeSpan refresh = base::TimeSpan::FromHours(8);
  // One second short of eight hours: 7:59:59 have passed, so the command is refused locally with
  // 00:00:01 left to wait and no request is sent.
  SetBedLastUse(test::kSceneCmdNow - refresh + base::TimeSpan::FromSeconds(1));
  {
    test::SceneCmdServer<UseBedIn, UseBedOut> server(*factory);
    Sleep();
    EXPECT_FALSE(server.Sent());
    EXPECT_EQ(Failure(), "8 Bed is not refreshed yet. You should wait at least 00:00:01.");
  }
  // Exactly eight hours ago. The limit itself counts as refreshed, so this time the request goes
  // out.
  SetBedLastUse(test::kSceneCmdNow - refresh);
  test::SceneCmdServer<UseBedIn, UseBedOut> server(*factory);
  Sleep();
  EXPECT_TRUE(server.Sent());
  server.Reply(UseBedOut{});
}

TEST_F(UseBedCmdTest, AFullHeroMaySleepOnlyWithACurse) {
  FillHero(0);
  {
    test::SceneCmdServer<UseBedIn, UseBedOut> server(*factory);
    Sleep();
    EXPECT_FALSE(server.Sent());
    EXPECT_EQ(Failure(),
              "169 Couldn't use bed: user has full health, hunger and thirst and also no curse.");
  }
  // Health, hunger and thirst are still at 100, so the curse of 0.5 is the single reason this
  // sleep is allowed.
  FillHero(0.5);
  test::SceneCmdServer<UseBedIn, UseBedOut> server(*factory);
  Sleep();
  EXPECT_TRUE(server.Sent());
  server.Reply(UseBedOut{});
}

// All refusals here are local: no request is sent and no event is raised. Rows that break two
// rules at once show which check comes first.
TEST_F(UseBedCmdTest, BedChecksRunInTheirOrder) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
    int32_t bed;
    double x;
    const char* failure;
  };
  // The bed that has not rested is also used from x 10, the place that gives error 150 two rows'
  // checks later, and the answer is still error 8. Having just been used, it reports the full
  // 08:00:00.
  const Case cases[] = {
      {"the onboarding scene is not the sector",
       [this] { data->MapData->InSceneState->SceneId = 50; }, kCmdBed, 5,
       "3 Scene PineForestF1 is not a sector."},
      {"an unknown object", [] {}, 44, 5, "171 Object with '44' was not found."},
      {"furniture of another type", [] {}, kCmdTable, 5,
       "3 Specified scene object type is StoneTable but expected Bed."},
      {"a player still opening",
       [this] { Me().StateInfo->CurrentState = SceneObjectState::CreateOpening(4); }, kCmdBed, 5,
       "3 Invalid object state: must be nothing."},
      {"a bed not rested, before the distance", [this] { SetBedLastUse(test::kSceneCmdNow); },
       kCmdBed, 10, "8 Bed is not refreshed yet. You should wait at least 08:00:00."},
      {"too far from the bed", [] {}, kCmdBed, 10, "150 Object is too far. Distance: "},
      {"a full hero last, after the place checks", [this] { FillHero(0); }, kCmdBed, 5,
       "169 Couldn't use bed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the last use left by an earlier row, as the refresh check would otherwise answer
    // before the distance or the full hero could.
    data->SceneData->BedLastUseTime.reset();
    c.setUp();
    test::SceneCmdServer<UseBedIn, UseBedOut> server(*factory);
    Sleep(c.x, 5, c.bed);
    EXPECT_FALSE(server.Sent());
    EXPECT_THAT(Failure(), StartsWith(c.failure));
    EXPECT_THAT(TakeEvents(), IsEmpty());
    // Undoes what the rows change: the current scene, the player's state and the full hero.
    // FillHero's hunger and thirst stay at 100, but health 50 and curse 5 are each enough to let
    // the hero sleep again.
    data->MapData->InSceneState->SceneId = 1;
    Me().StateInfo->Reset();
    HeroRecord().BattleParameters->Health = 50;
    HeroRecord().Curse = 5;
  }
  // A move faster than the hero walks: six cells in one second.
  HeroRecord().BattleParameters->LastPositionChangedAt =
      test::kSceneCmdNow - base::TimeSpan::FromSeconds(1);
  // Speed is judged from the old place and the time of the last move, so both are set. From (0, 5)
  // to (6, 6) is about 6.1 cells.
  Me().Place = BedPlaceAt(0, 5);
  test::SceneCmdServer<UseBedIn, UseBedOut> server(*factory);
  Sleep(6, 6);
  EXPECT_THAT(Failure(), StartsWith("0 User is too fast"));
}

// A dungeon: group type DungeonD1 enters at node I (DungeonD1) and leads through a
// DungeonEntrance to node II (DungeonD2), and back through a DungeonExit.
constexpr const char* kPortalGroups =
    R"([{"i":500,"n":{)"
    R"("0":{"i":0,"s":500,"e":true,"d":{"500002":{"n":1,"o":500002}}},)"
    R"("1":{"i":1,"s":501,"d":{"500005":{"n":0,"o":500005}}}}}])";

// Starts each test inside scene 2, a dungeon of type 500, with the player, a portal and a mob in
// it. No group exists yet, so the first trip has to create one.
class UsePortalCmdTest : public test::SceneCmdFixture {
 protected:
  UsePortalCmdTest() {
    // Adds the two dungeon types and their group to the tables before a scene of type 500 is put
    // into the data.
    SetPortalStatics(R"({"i":500},{"i":501})");

    data->InventoriesData = std::make_shared<UserInventoriesData>();
    // The counters are given known starts, so the tests can state exactly where they end:
    // inventories go from 8 to 10 and scenes from 3 to 4 on the first trip.
    data->InventoriesData->NextInventoryId = 8;
    data->SceneData->NextSceneId = 3;
    data->SceneData->PveScenes.emplace();
    // The player is at (5, 5), portal 2 at (5, 6), and mob 3 at (8, 8) with its spawn place at (1,
    // 1), so its return there can be seen. "n":5 is the next object id, which the player receives
    // on coming back.
    data->SceneData->PveScenes->Add(json::FromJsonStr<std::shared_ptr<Scene>>(
        R"({"i":2,"t":500,"sx":10,"sy":10,"sc":1,"n":5,"u":)" +
        std::to_string(kActiveUntil.ToUnixTimeMilliseconds()) + R"(,"ic":{"i":5},"so":{)" +
        Object(1, 1, 5, 5, R"(,"x":{"i":7})") + "," + Object(2, 500002, 5, 6, R"(,"o":{})") + "," +
        Object(3, 2, 8, 8, R"(,"m":{"s":{"p":{"x":1,"y":1},"a":0}})") + "}}"));
    data->MapData->InSceneState->SceneId = 2;
    // Comes last because the scene and inventory data were put straight into the model and have to
    // be complete when it is rebuilt.
    Rebuild();
  }

  // The dungeon's tables with the rows of its two scene types, DungeonD1 and DungeonD2; the
  // effect types 1, 3 (HealthRegen) and 7.
  void SetPortalStatics(const std::string& dungeonTypes) {
    // Works on a fresh copy of the fixture's text, so a second call replaces the rows of the first
    // and does not add to them.
    std::string tables = test::kSceneCmdStatics;
    const auto replace = [&tables](const std::string& from, const std::string& to) {
      // Each piece has to be found literally in the tables; a change of the fixture's text shows
      // up here as a failure naming the missing piece. The assertion leaves just the lambda, so
      // the rest of the function still runs.
      const size_t at = tables.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      tables.replace(at, from.size(), to);
    };
    replace(R"({"client_localization":{},)",
            R"({"client_localization":{},"ef":{"t":{"1":{"i":1},"3":{"i":3},"7":{"i":7}}},)");
    // The new rows are placed inside an existing array, so dungeonTypes has to be a plain
    // comma-separated list without brackets. The empty "r" list is replaced by the dungeon's
    // group.
    replace(R"("t":[{"i":700},{"i":1}],"r":[])",
            R"("t":[{"i":700},{"i":1},)" + dungeonTypes + R"(],"r":)" + kPortalGroups);
    replace(R"({"i":500002,"p":{},"py":{"w":1,"h":1}}])",
            R"({"i":500002,"p":{},"py":{"w":1,"h":1}},{"i":500005,"p":{},"py":{"w":1,"h":1}},)"
            R"({"i":2,"m":{},"py":{"w":1,"h":1}}])");
    statics->Set(test::ReadStaticData(tables));
  }
  // The types of the player's effects, in order.
  std::vector<int32_t> EffectTypes() const {
    std::vector<int32_t> types;
    // Both the effect data and its list may be absent, and either case counts as no effects.
    if (data->EffectData && data->EffectData->All) {
      for (const auto& effect : *data->EffectData->All) {
        types.push_back(static_cast<int32_t>(effect->TypeId));
      }
    }
    return types;
  }

  // The server's new node II scene and the player's object in it.
  static UsePortalOut NewSceneReply() {
    // The player comes with id 0, a placeholder: the client gives it the scene's next object id,
    // here "n":4. Object 1 is the portal that leads back.
    UsePortalOut reply;
    reply.Scene = json::FromJsonStr<std::shared_ptr<Scene>>(
        R"({"i":3,"t":501,"sx":10,"sy":10,"sc":1,"n":4,"ic":{"i":9},"so":{)" +
        Object(1, 500005, 2, 2, R"(,"o":{})") + "}}");
    reply.Player = json::FromJsonStr<std::shared_ptr<SceneObject>>(
        R"({"i":0,"t":1,"p":{"p":{"x":2,"y":3},"a":0},"x":{"i":7}})");
    reply.Time = kArrival;
    return reply;
  }

  // Also written into the entrance scene as "u", from which the new group is expected to take its
  // end time.
  static inline const base::DateTime kActiveUntil =
      test::kSceneCmdNow + base::TimeSpan::FromHours(1);
  static inline const base::DateTime kArrival = test::kSceneCmdNow + base::TimeSpan::FromSeconds(2);
};

TEST_F(UsePortalCmdTest, TheFirstUseMakesTheGroupAndPutsThePlayerIntoTheNewScene) {
  // An attack target, a harvest target and build mode are set beforehand, so that the checks at
  // the end can prove the change of scene clears them.
  Scenes().SetAttackTargetId(3);
  Scenes().SetHarvestTarget(HarvestTarget{3, 1, true});
  Sector().SetBuildMode(1);
  test::SceneCmdServer<UsePortalIn, UsePortalOut> server(*factory);
  std::make_shared<UsePortalCmd>(2, BedPlaceAt(5, 5.5))->Execute();
  ASSERT_TRUE(server.Sent());
  EXPECT_EQ(server.Method(), "Scene.UsePortal");
  EXPECT_EQ(server.SentJson(), R"({"s":2,"p":{"p":{"x":5,"y":5.5},"a":0}})");
  // Nothing changes before the answer.
  EXPECT_DOUBLE_EQ(Scenes().One(EntityId::User(7), 2)->RequiredPlayer()->Place->Y(), 5);
  EXPECT_THAT(TakeEvents(), IsEmpty());

  server.Reply(NewSceneReply());
  EXPECT_THAT(errorService->Reports(), IsEmpty());
  SpSceneWrapper& entrance = *Scenes().One(EntityId::User(7), 2);
  // The player's object must be gone from the scene it left, or it would stand in two scenes at
  // once.
  EXPECT_EQ(entrance.Player(), nullptr);
  EXPECT_DOUBLE_EQ(entrance.Object(3)->Place->X(), 1);  // the mob at its spawn place

  // The group is read through an optional and then through begin(), so both assertions have to
  // hold before that.
  ASSERT_TRUE(data->SceneData->PveGroups.has_value());
  ASSERT_EQ(data->SceneData->PveGroups->Count(), 1);
  const ScenesGroup& group = **data->SceneData->PveGroups->begin();
  EXPECT_EQ(group.Id, 1);
  EXPECT_EQ(data->SceneData->NextGroupId, 2);
  EXPECT_EQ(group.EntranceId, 2);
  EXPECT_EQ(group.ActiveUntil, kActiveUntil);
  // Maps the group's nodes to scene ids: node 0 is the entrance, scene 2, and node 1 is the scene
  // from the reply, 3.
  EXPECT_EQ(json::ToJsonStr(*group.Scenes), R"({"0":2,"1":3})");
  EXPECT_EQ(entrance.GroupId(), 1);

  EXPECT_EQ(data->SceneData->NextSceneId, 4);
  EXPECT_EQ(data->InventoriesData->NextInventoryId, 10);
  SpSceneWrapper* destination = Scenes().One(EntityId::User(7), 3);
  ASSERT_NE(destination, nullptr);
  EXPECT_EQ(destination->GroupId(), 1);
  ASSERT_NE(destination->Player(), nullptr);
  EXPECT_EQ(destination->Player()->Id, 4);
  ASSERT_TRUE(data->MapData->InSceneState);
  EXPECT_EQ(data->MapData->InSceneState->SceneId, 3);
  EXPECT_EQ(data->MapData->InSceneState->FromTime, kArrival);
  // The current scene follows from the map state, so with scene id 3 written there it has to be
  // the very wrapper found above.
  EXPECT_EQ(Scenes().Current(), destination);

  EXPECT_EQ(Scenes().AttackTargetId(), std::nullopt);
  EXPECT_EQ(Scenes().HarvestTarget(), HarvestTarget{});
  EXPECT_FALSE(Sector().IsBuildMode());
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Info,
                            "Trying to use portal to open [ DungeonD2 ] scene."));
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Info,
                            "Using portal to open scene: [ TypeId: DungeonD2 | "));
}

// The way back needs no scene from the server, because the group made on the first trip already
// maps node 0 to scene 2. Scene counter and group count therefore stay at 4 and 1.
TEST_F(UsePortalCmdTest, AReplyWithoutASceneLeadsBackToTheSceneTheGroupHolds) {
  {
    test::SceneCmdServer<UsePortalIn, UsePortalOut> server(*factory);
    std::make_shared<UsePortalCmd>(2, BedPlaceAt(5, 5.5))->Execute();
    server.Reply(NewSceneReply());
  }
  test::SceneCmdServer<UsePortalIn, UsePortalOut> server(*factory);
  // Object 1 is the return portal of the new scene, at (2, 2); the player arrived at (2, 3) and
  // steps towards it.
  std::make_shared<UsePortalCmd>(1, BedPlaceAt(2, 2.5))->Execute();
  ASSERT_TRUE(server.Sent());
  UsePortalOut reply;
  reply.Player = json::FromJsonStr<std::shared_ptr<SceneObject>>(
      R"({"i":0,"t":1,"p":{"p":{"x":5,"y":6},"a":0},"x":{"i":7}})");
  reply.Time = kArrival + base::TimeSpan::FromSeconds(5);
  server.Reply(reply);
  EXPECT_THAT(errorService->Reports(), IsEmpty());
  EXPECT_EQ(data->MapData->InSceneState->SceneId, 2);
  EXPECT_EQ(data->SceneData->NextSceneId, 4);
  EXPECT_EQ(data->SceneData->PveGroups->Count(), 1);
  EXPECT_EQ(Scenes().One(EntityId::User(7), 3)->Player(), nullptr);
  // The player does not get its old id 1 back. It is added as a new object and takes scene 2's
  // next id, 5.
  EXPECT_EQ(Scenes().One(EntityId::User(7), 2)->Player()->Id, 5);
}

TEST_F(UsePortalCmdTest, AReplyThatCannotBeAppliedChangesNothingAndAsksForTheWholeState) {
  // The group would need the destination from the server: without it nothing can be resolved.
  test::SceneCmdServer<UsePortalIn, UsePortalOut> server(*factory);
  std::make_shared<UsePortalCmd>(2, BedPlaceAt(5, 5.5))->Execute();
  // Carries neither a scene nor a player. On a first trip there is no group to look the
  // destination up in, so the reply cannot be resolved.
  UsePortalOut reply;
  reply.Time = kArrival;
  server.Reply(reply);
  EXPECT_EQ(Failure(), "0 Scene of node 'II' was not found in group 'DungeonD1'.");
  // The server has accepted the move but the client could not follow it, so the two now differ and
  // the whole state is asked for again.
  EXPECT_TRUE(autoRefresh->ForceRefreshRequired());
  // The player, the group list and the current scene are all as before, so the failure is found
  // before any part of the move is written.
  EXPECT_NE(Scenes().One(EntityId::User(7), 2)->Player(), nullptr);
  EXPECT_FALSE(data->SceneData->PveGroups.has_value());
  EXPECT_EQ(data->MapData->InSceneState->SceneId, 2);
}

TEST_F(UsePortalCmdTest, LeavingTakesTheScenesEffectsOffAndArrivingPutsTheNextOnesOn) {
  // DungeonD1 holds HealthRegen (which cannot start without a duration) and VisibilityReduce;
  // DungeonD2 holds ExperienceIncrease.
  SetPortalStatics(R"({"i":500,"e":{"a":[{"i":3,"p":0.5},{"i":7,"p":2}]}},)"
                   R"({"i":501,"e":{"a":[{"i":1,"p":0.5}]}})");
  const std::string since = std::to_string(test::kSceneCmdNow.ToUnixTimeMilliseconds() - 60000);
  // The player starts with effects of type 3, 7 and 5, begun a minute ago. Types 3 and 7 belong to
  // the scene being left; 5 belongs to neither scene and has to outlast both trips. "n":4 is the
  // id the next effect gets.
  data->EffectData = json::FromJsonStr<std::shared_ptr<UserEffectData>>(
      R"({"n":4,"e":[{"i":1,"p":3,"s":)" + since + R"(},{"i":2,"p":7,"s":)" + since +
      R"(},{"i":3,"p":5,"s":)" + since + "}]}");
  Rebuild();
  {
    test::SceneCmdServer<UsePortalIn, UsePortalOut> server(*factory);
    std::make_shared<UsePortalCmd>(2, BedPlaceAt(5, 5.5))->Execute();
    server.Reply(NewSceneReply());
  }
  // Types 3 and 7 are taken off, 5 stays, and the destination's type 1 is added at the end, which
  // gives 5, 1.
  EXPECT_THAT(errorService->Reports(), IsEmpty());
  // Those the player had before entering went too.
  EXPECT_THAT(EffectTypes(), ElementsAre(5, 1));
  const Effect& experience = *data->EffectData->All->back();
  EXPECT_EQ(experience.Id, 4);
  // A scene's effect has no finish time; it is leaving the scene that takes it off, as the way
  // back shows.
  EXPECT_EQ(experience.FinishTime, std::nullopt);
  ASSERT_NE(experience.Experience, nullptr);
  EXPECT_DOUBLE_EQ(experience.Experience->Multiplier, 0.5);

  test::SceneCmdServer<UsePortalIn, UsePortalOut> server(*factory);
  std::make_shared<UsePortalCmd>(1, BedPlaceAt(2, 2.5))->Execute();
  UsePortalOut back;
  back.Player = json::FromJsonStr<std::shared_ptr<SceneObject>>(
      R"({"i":0,"t":1,"p":{"p":{"x":5,"y":6},"a":0},"x":{"i":7}})");
  back.Time = kArrival + base::TimeSpan::FromSeconds(5);
  server.Reply(back);
  // The skipped effect is written to the log as an error, but it is not reported to the error
  // service, so this list stays empty.
  EXPECT_THAT(errorService->Reports(), IsEmpty());
  EXPECT_EQ(data->MapData->InSceneState->SceneId, 2);
  // The effect that cannot start is skipped; the move and the other effect go on.
  EXPECT_THAT(EffectTypes(), ElementsAre(5, 7));
  // The new effect is the last in the list, and its value 2 is the "p" of type 7 in the scene's
  // row, not the 7 and 3 of the player's old ones.
  ASSERT_NE(data->EffectData->All->back()->Visibility, nullptr);
  EXPECT_DOUBLE_EQ(data->EffectData->All->back()->Visibility->Value, 2);
  EXPECT_TRUE(
      logs.Contains(logging::LoggingLevel::Error, "Scene effect 'HealthRegen' was not applied: "));
}

TEST_F(UsePortalCmdTest, ARejectedUseChangesNothing) {
  // A hash over all the scene data notices a change in any scene or group it covers, without
  // naming each field.
  const int32_t hash = data->SceneData->CalcHash();
  test::SceneCmdServer<UsePortalIn, UsePortalOut> server(*factory);
  // A null place is accepted: the request is still sent, so going through a portal does not need a
  // new position.
  std::make_shared<UsePortalCmd>(2, nullptr)->Execute();
  ASSERT_TRUE(server.Sent());
  server.Reject();
  EXPECT_EQ(data->SceneData->CalcHash(), hash);
  EXPECT_EQ(Failure(), "40 Rejected");
}

// Each refusal happens before a request is sent. Unlike the bed's table, failures are compared in
// full, so the texts have to be complete.
TEST_F(UsePortalCmdTest, PortalChecksRunInTheirOrder) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
    int32_t portal;
    const char* failure;
  };
  const Case cases[] = {
      {"an unknown object", [] {}, 44, "171 Object with '44' was not found."},
      {"not a portal", [] {}, 3, "2 Invalid object type: 'Hog'."},
      {"a busy player",
       [this] {
         Scenes().One(EntityId::User(7), 2)->RequiredPlayer()->StateInfo->CurrentState =
             SceneObjectState::CreateOpening(4);
       },
       2, "3 Invalid object state: must be nothing."},
      {"a sector portal: no group enters there",
       [this] { data->MapData->InSceneState->SceneId = 1; }, kCmdPortal,
       "0 Group with entrance of type 'Homebase' was not found."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.setUp();
    test::SceneCmdServer<UsePortalIn, UsePortalOut> server(*factory);
    std::make_shared<UsePortalCmd>(c.portal, nullptr)->Execute();
    EXPECT_FALSE(server.Sent());
    EXPECT_EQ(Failure(), c.failure);
    // Returns to the dungeon scene and makes its player idle again, undoing the two changes that
    // rows make, so the order of the rows does not matter.
    data->MapData->InSceneState->SceneId = 2;
    Scenes().One(EntityId::User(7), 2)->RequiredPlayer()->StateInfo->Reset();
  }
}

}  // namespace
}  // namespace game
