// Entering the location the hero stands at and leaving the current one for the map: the entry
// applied at once and completed or undone by the server, the exit applied with the server's
// answer (the raid's end, given event locations, the ban status).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "base/date_time.h"
#include "game/models/gameplay/modules/ban/sp_ban_wrapper.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/inventory/sp_inventories_wrapper.h"
#include "game/models/gameplay/modules/map/commands/move_in_scene_cmd.h"
#include "game/models/gameplay/modules/map/commands/move_out_scene_cmd.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"
#include "game/models/gameplay/modules/transports/user_transport_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/map_cmd_fixture.h"

namespace game {
namespace {

// 2026-06-01 12:00:00 UTC.
constexpr int64_t kEntryNowMs = 1'780'315'200'000;
// Every time in these tests is an offset from this moment. EntryPlayer() writes the same one as
// the player's "t", so the record and the fixture's clock start together.
const base::DateTime kEntryNow =
    base::DateTime::UnixEpoch() + base::TimeSpan::FromMilliseconds(kEntryNowMs);

// EntryAt gives the expected model time and EntryMs the same moment as milliseconds for JSON.
// EntryAt(2) is 12:00:02 and EntryMs(2) is "1780315202000", so a time sent in an answer can be
// compared with the one the model holds.
base::DateTime EntryAt(int64_t seconds) {
  return kEntryNow + base::TimeSpan::FromMilliseconds(seconds * 1000);
}
std::string EntryMs(int64_t seconds) { return std::to_string(kEntryNowMs + seconds * 1000); }

constexpr const char* kEntryStatic = R"({
  "h":{"li":[{"e":0,"m":50,"y":2}]},
  "tr":{"t":[{"i":1,"s":30,"o":2,"p":6,"e":{"e":40,"p":3}}],"m":1,"d":1},
  "m":{"c":5,"r":7.5,"e":2,"l":{"g":10},"m":{"g":2},"s":50000000,"j":[{"d":40,"e":163,"s":[]}]},
  "p":{"m":{"Size":{"x":1,"y":1},"Origin":{"x":0,"y":0},"Tiles":[{"s":{"i":800}}]}},
  "s":{"s":[{"i":1,"x":{},"m":{"p":{"h":10,"s":2}}}],"t":[{"i":700},{"i":800,"p":{}}],"v":[],"b":[]}})";

// The player 7 stands on the map at the forest 9 (at (104, 100)); the sector is scene 1 at
// (100, 100); the next scene id is 13 and the next container id 5. Horse 1 stands at the forest,
// horse 2 at the sector. The forest holds no objects yet.
std::string EntryPlayer() {
  // The raw string is cut open only to splice the time in as a bare JSON number; the rest of the
  // record is fixed.
  return std::string(R"({"t":)") + EntryMs(0) + R"(,
  "cc":{"r":{"g":50}},
  "cd":{"r":1000,"v":1000},
  "ac":{"lv":1,"b":{"hp":5}},
  "st":{"t":{}},
  "ii":{"i":5},
  "md":{"s":{"1":{"p":{"x":100,"y":100}},"9":{"p":{"x":104,"y":100},"k":1}},
        "e":40,"so":{"o":{"i":7,"t":0},"s":9}},
  "sd":{"i":13,"so":{"i":1,"t":700,"sx":10,"sy":10},
        "sp":[{"i":9,"t":800,"sx":10,"sy":10}]},
  "tr":{"n":3,"t":[{"i":1,"t":1,"e":{"e":30},"o":{"f":{"i":7,"t":0},"h":9}},
                   {"i":2,"t":1,"e":{"e":30},"o":{"f":{"i":7,"t":0},"h":1}}]}})";
}

// The hero's object as the server places it in a scene.
constexpr const char* kEntryHeroObject = R"({"i":40,"t":1,"p":{"p":{"x":1,"y":1}},"x":{"i":7}})";

// The constructor already signs the default player in, so a test that needs another start calls
// SignIn or Inside again, which loads a fresh record. Hashes and references into the model have to
// be taken after that call.
class LocationEntryCmdsTest : public test::MapCmdFixture {
 protected:
  LocationEntryCmdsTest() : MapCmdFixture(kEntryNow, kEntryStatic) { SignIn(); }

  // The player of EntryPlayer() after `edit` changed its record.
  void SignIn(const std::function<void(UserGameData&)>& edit = {}) {
    // The edit runs on the parsed record before Load, so its changes are part of the starting
    // state and not a change the model sees. The default is an empty function, and calling one
    // would throw, hence the check.
    auto record = ReadPlayer(EntryPlayer());
    if (edit) edit(*record);
    Load(std::move(record));
  }
  // Inside the scene (owned by `owner`) with the hero's object, horse 1 standing there.
  void Inside(EntityId owner, int32_t sceneId,
              const std::function<void(UserGameData&)>& edit = {}) {
    // Capturing the caller's edit by reference works because SignIn runs this lambda before it
    // returns.
    SignIn([owner, sceneId, &edit](UserGameData& d) {
      // The edit comes first because it may add the very scene that is looked up below, as the
      // raid test does with scene 50.
      if (edit) edit(d);
      // The player is either on the map or in a scene, so the one state is cleared when the other
      // is set.
      d.MapData->OutSceneState = nullptr;
      d.MapData->InSceneState = std::make_shared<UserMapStateInScene>(owner, sceneId, kEntryNow);
      // The id is searched among the raid scene, the PveScenes and the sector, which is kept apart
      // from both and has id 1. The sceneId passed in must belong to one of them, because the
      // result is used at once.
      game::Scene* scene = d.SceneData->PvpScene && d.SceneData->PvpScene->Id == sceneId
                               ? d.SceneData->PvpScene.get()
                               : nullptr;
      for (const auto& pve : *d.SceneData->PveScenes) {
        if (pve->Id == sceneId) scene = pve.get();
      }
      if (sceneId == 1) scene = d.SceneData->SectorScene.get();
      // The forest comes without an object table, so one has to be created before the hero can be
      // put into it.
      if (!scene->SceneObjects) scene->SceneObjects.emplace();
      // The key repeats the object's own "i" of 40, and its "x" carries the player id 7.
      scene->SceneObjects->Set(40,
                               json::FromJsonStr<std::shared_ptr<SceneObject>>(kEntryHeroObject));
    });
  }

  // EntryPlace(1, 1) parses {"p":{"x":1,"y":1}}, a cell within the 10 by 10 scenes of this player.
  static std::shared_ptr<SceneObjectPlace> EntryPlace(int32_t x, int32_t y) {
    return json::FromJsonStr<std::shared_ptr<SceneObjectPlace>>(
        R"({"p":{"x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + "}}");
  }
  SpSceneWrapper& Location(int32_t id) { return user->Scenes()->Required(EntityId::User(7), id); }
  Transport& Horse(size_t index) { return *data->TransportData->Transports->at(index); }
};

// The hero is inside and mounted before any answer arrives. The rejection has to bring back both
// the map state and the horse, which the equal hash confirms for the whole model.
TEST_F(LocationEntryCmdsTest, EnteringMountsTheHorseStandingThereAndIsUndoneOnRejection) {
  const int32_t before = Hash();
  // Capture must come before Execute. It returns a reference that is filled when the command sends
  // its request, so the same variable is read afterwards.
  auto& network = Capture<void, MoveInSceneOut>();
  std::make_shared<MoveInSceneCmd>()->Execute();
  ASSERT_TRUE(network && network->input);
  EXPECT_EQ(network->input->ServerMethod, "MapManager.MoveInScene");
  ASSERT_TRUE(Map().IsInScene());
  EXPECT_EQ(Map().InSceneState()->SceneId, 9);
  EXPECT_EQ(Map().InSceneState()->FromTime, kEntryNow);  // the normalization time
  ASSERT_TRUE(user->Transports()->IsMounted());
  EXPECT_EQ(user->Transports()->MountedTransport()->Id, 1);

  Reject(*network);
  EXPECT_TRUE(Map().IsOutScene());
  EXPECT_FALSE(user->Transports()->IsMounted());
  EXPECT_EQ(Hash(), before);
}

// The counterpart of the forest case: a horse stands at the entered scene here too, but the sector
// is the player's own and the hero stays on foot.
TEST_F(LocationEntryCmdsTest, EnteringTheOwnSectorMountsNothing) {
  SignIn([](UserGameData& d) { d.MapData->OutSceneState->SceneId = 1; });
  auto& network = Capture<void, MoveInSceneOut>();
  std::make_shared<MoveInSceneCmd>()->Execute();
  ASSERT_TRUE(network && network->input);
  EXPECT_EQ(Map().InSceneState()->SceneId, 1);
  EXPECT_FALSE(user->Transports()->IsMounted());  // horse 2 stands at the sector
  // Ends the pending command.
  Reject(*network);
}

// The local entry is first stamped with the model's own time. The answer then replaces that stamp,
// adds the hero's object and, if it has an "a", sets the end of the location's activity and plans
// a notification for it.
TEST_F(LocationEntryCmdsTest, AnAcceptedEntryTakesTheServersTimesAndPlacesTheHero) {
  struct Case {
    const char* name;
    const char* activeUntil;  // the answer's "a", or null
    bool refreshPlanned;
  };
  const Case cases[] = {
      {"with the location's activity", "3600", true},
      {"without it", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Signing in again puts the player back on the map, without the activity time or the hero's
    // object left by the case before.
    SignIn();
    // Only the growth of the list is checked, so notifications planned earlier do not matter.
    const size_t plannedBefore = pushes->Notifications().size();
    auto& network = Capture<void, MoveInSceneOut>();
    std::make_shared<MoveInSceneCmd>()->Execute();
    ASSERT_TRUE(network && network->input);
    // The object is left open so that "a" can be appended when the case has one; the closing brace
    // is added when the answer is parsed. For "3600" the value is 1780318800000.
    std::string answer = std::string(R"({"p":)") + kEntryHeroObject + R"(,"f":)" + EntryMs(2);
    if (c.activeUntil) answer += std::string(R"(,"a":)") + EntryMs(std::stoll(c.activeUntil));
    network->Ok(Answer(*json::FromJsonStr<MoveInSceneOut>(answer + "}")));
    network->Finished();
    EXPECT_EQ(Failure(), "failures: 0");
    // Two seconds after kEntryNow, so this can only be the time from the answer and not the one
    // set by the local entry.
    EXPECT_EQ(Map().InSceneState()->FromTime, EntryAt(2));
    ASSERT_NE(Location(9).Player(), nullptr);
    EXPECT_EQ(Location(9).Player()->Id, 40);
    EXPECT_EQ(Location(9).Data()->NextObjectId, 41) << "the counter moves past the hero's id";
    EXPECT_TRUE(user->Transports()->IsMounted());
    if (c.refreshPlanned) {
      EXPECT_EQ(Location(9).ActiveUntil(), EntryAt(3600));
    } else {
      EXPECT_FALSE(Location(9).ActiveUntil().has_value());
    }
    // The list is read after the main-thread queue has been drained, so that work posted there is
    // counted.
    mainThreadEvents.Drain();
    const auto planned = pushes->Notifications();
    ASSERT_EQ(planned.size(), plannedBefore + (c.refreshPlanned ? 1u : 0u));
    if (c.refreshPlanned) {
      EXPECT_EQ(planned.back()->TypeId(), LocalNotificationTypeId::LocationRefreshed);
      // The delay runs from the model clock, still at kEntryNow, to the activity's end at 3600 s.
      // Counted from the entry time of 2 s it would be 3598 s.
      EXPECT_EQ(planned.back()->Delay(), base::TimeSpan::FromHours(1));
    }
  }
}

// The answer has both times but no "p". Neither time may stay behind: the entry made locally is
// undone too, and a forced refresh is requested instead.
TEST_F(LocationEntryCmdsTest, AnEntryAnswerWithoutTheHerosObjectIsTakenBackWhole) {
  const int32_t before = Hash();
  auto& network = Capture<void, MoveInSceneOut>();
  std::make_shared<MoveInSceneCmd>()->Execute();
  ASSERT_TRUE(network && network->input);
  network->Ok(Answer(*json::FromJsonStr<MoveInSceneOut>(R"({"f":)" + EntryMs(2) + R"(,"a":)" +
                                                        EntryMs(3600) + "}")));
  network->Finished();
  EXPECT_EQ(Hash(), before);
  EXPECT_TRUE(Map().IsOutScene());
  EXPECT_FALSE(Location(9).ActiveUntil().has_value());
  EXPECT_TRUE(autoRefresh->ForceRefreshRequired()) << "the next poll brings the whole state";
}

// Each refusal must leave three traces: no request captured, the exact failure text, and an
// unchanged hash.
TEST_F(LocationEntryCmdsTest, EntriesAndExitsTheRulesRefuseAreNeverSent) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::function<void()> execute;
    bool leaving;
    const char* failure;
  };
  const auto enter = [] { std::make_shared<MoveInSceneCmd>()->Execute(); };
  // The returned lambda runs later, in the loop, so it copies x and y instead of referring to
  // parameters that are gone by then.
  const auto leaveTo = [](int32_t x, int32_t y) {
    return [x, y] { std::make_shared<MoveOutSceneCmd>(EntryPlace(x, y))->Execute(); };
  };
  const Case cases[] = {
      {"entering from inside", [&] { Inside(EntityId::User(7), 9); }, enter, false,
       "154 The user must be out of scene."},
      {"leaving from the map", [&] { SignIn(); }, leaveTo(1, 1), true,
       "154 The user must be in scene."},
      {"leaving while dead",
       [&] {
         // Inside loads a new record, so the hero can be marked dead only after it.
         Inside(EntityId::User(7), 9);
         data->HeroData->BattleParameters->IsDead = true;
       },
       leaveTo(1, 1), true, "351 The hero is dead."},
      {"leaving from outside the scene", [&] { Inside(EntityId::User(7), 9); }, leaveTo(20, 20),
       true, "0 Invalid place, outside scene X:20,Y:20"},
      {"leaving without a place", [&] { Inside(EntityId::User(7), 9); },
       [] { std::make_shared<MoveOutSceneCmd>(nullptr)->Execute(); }, true,
       "0 Invalid input: player place is not specified."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    // Taken after the arrangement, so the hash covers only what the command itself changes.
    const int32_t before = Hash();
    // The branches differ because Capture is typed by request and answer: entering sends no input,
    // leaving sends a MoveOutSceneIn.
    if (c.leaving) {
      auto& exit = Capture<MoveOutSceneIn, MoveOutSceneOut>();
      c.execute();
      EXPECT_FALSE(exit && exit->input);
    } else {
      auto& entry = Capture<void, MoveInSceneOut>();
      c.execute();
      EXPECT_FALSE(entry && entry->input);
    }
    EXPECT_EQ(Failure(), c.failure);
    EXPECT_EQ(Hash(), before);
  }
}

// Unlike entering, leaving changes nothing until the answer is in, because the new locations and
// their containers come with it.
TEST_F(LocationEntryCmdsTest, LeavingWaitsForTheAnswerWhichGivesEventLocationsAndTheBanStatus) {
  Inside(EntityId::User(7), 9);
  const int32_t before = Hash();
  auto& network = Capture<MoveOutSceneIn, MoveOutSceneOut>();
  std::make_shared<MoveOutSceneCmd>(EntryPlace(1, 1))->Execute();
  ASSERT_TRUE(network && network->input) << Failure();
  EXPECT_EQ(network->input->ServerMethod, "MapManager.MoveOutScene");
  // The place was built without "a"; writing it out adds the default 0.
  EXPECT_EQ(json::ToJsonStr(network->input->Value.Value), R"({"p":{"p":{"x":1,"y":1},"a":0}})");
  EXPECT_EQ(Hash(), before);  // nothing before the answer
  EXPECT_TRUE(Map().IsInScene());

  // The locations are listed with the higher id first, so the counters below must follow the
  // largest id and not the last one read. Positions in "s" are matched by scene id.
  network->Ok(Answer(*json::FromJsonStr<MoveOutSceneOut>(
      R"({"e":[{"i":42,"t":800,"sx":10,"sy":10,"ic":{"i":91,"n":1,"g":{}}},
               {"i":40,"t":800,"sx":10,"sy":10,"ic":{"i":90,"n":1,"g":{}}}],
          "s":{"40":{"x":90,"y":90},"42":{"x":92,"y":90}},"b":2})")));
  network->Finished();
  EXPECT_EQ(Failure(), "failures: 0");
  ASSERT_TRUE(Map().IsOutScene());
  EXPECT_EQ(Map().OutSceneState()->SceneId, 9);
  EXPECT_EQ(Location(9).Player(), nullptr);
  // One past the largest new scene id: 42 + 1, up from 13. The container counter goes the same
  // way, from 5 to 91 + 1 = 92.
  EXPECT_EQ(data->SceneData->NextSceneId, 43);
  EXPECT_EQ(user->Inventories()->NextInventoryId(), 92);
  // Pairs of scene id and expected x; y is 90 for both.
  for (const auto& [id, x] : {std::pair{40, 90}, std::pair{42, 92}}) {
    SCOPED_TRACE(id);
    ASSERT_NE(Map().PositionOf(id), nullptr);
    EXPECT_EQ(*Map().PositionOf(id), Vec2IntRef(x, 90));
    EXPECT_EQ(data->MapData->ScenePositions[id]->Kind, UserScenePositionKind::Virtual);
    EXPECT_NE(user->Scenes()->One(EntityId::User(7), id), nullptr);
  }
  EXPECT_EQ(user->Ban()->Status(), UserBanStatus::Approved);
}

// An event location needs both its container and its position. The first answer lacks the "ic" of
// location 40, the second lacks the "s" entry, and either gap drops the whole exit, not just that
// location.
TEST_F(LocationEntryCmdsTest, AnExitAnswerWithAnIncompleteEventLocationChangesNothing) {
  const char* answers[] = {
      R"({"e":[{"i":40,"t":800,"sx":10,"sy":10}],"s":{"40":{"x":90,"y":90}}})",
      R"({"e":[{"i":40,"t":800,"sx":10,"sy":10,"ic":{"i":90,"n":1,"g":{}}}]})",
  };
  for (const char* answer : answers) {
    SCOPED_TRACE(answer);
    // Each answer starts from a newly loaded player inside the forest.
    Inside(EntityId::User(7), 9);
    const int32_t before = Hash();
    auto& network = Capture<MoveOutSceneIn, MoveOutSceneOut>();
    std::make_shared<MoveOutSceneCmd>(EntryPlace(1, 1))->Execute();
    ASSERT_TRUE(network && network->input);
    network->Ok(Answer(*json::FromJsonStr<MoveOutSceneOut>(answer)));
    network->Finished();
    EXPECT_EQ(Hash(), before);
    EXPECT_TRUE(Map().IsInScene());
    // Had location 40 been taken in, the counter would now be 41.
    EXPECT_EQ(data->SceneData->NextSceneId, 13);
  }
  EXPECT_TRUE(autoRefresh->ForceRefreshRequired()) << "the next poll brings the whole state";
}

// The raid scene has no place on the map to come out at, so the hero appears at scene 1, and the
// raid scene itself is dropped from the model.
TEST_F(LocationEntryCmdsTest, LeavingThePvpSceneEndsTheRaidAndComesOutAtTheSector) {
  Inside(EntityId::User(7), 50, [](UserGameData& d) {
    d.SceneData->PvpScene =
        json::FromJsonStr<std::shared_ptr<game::Scene>>(R"({"i":50,"t":800,"sx":10,"sy":10})");
  });
  // Confirms the setup: the exit takes the raid path only if scene 50 counts as the current raid.
  ASSERT_TRUE(user->Scenes()->IsPvpCurrent());
  auto& network = Capture<MoveOutSceneIn, MoveOutSceneOut>();
  std::make_shared<MoveOutSceneCmd>(EntryPlace(1, 1))->Execute();
  ASSERT_TRUE(network && network->input);
  network->Ok(Answer(MoveOutSceneOut{}));  // no raid finish time: the model clock's
  network->Finished();
  EXPECT_EQ(Failure(), "failures: 0");
  ASSERT_TRUE(Map().IsOutScene());
  EXPECT_EQ(Map().OutSceneState()->SceneId, 1);
  EXPECT_EQ(user->Scenes()->PvpScene(), nullptr);
}

}  // namespace
}  // namespace game
