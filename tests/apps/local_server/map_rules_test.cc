#include "apps/local_server/map_rules.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "apps/local_server/alliance_rules.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/scene_rules.h"
#include "apps/local_server/static_set.h"
#include "apps/local_server/time_rules.h"
#include "apps/local_server/world.h"
#include "base/dictionary.h"
#include "json/json_main.h"
#include "support/stand_in_player_fixture.h"

namespace local_server {
namespace {

constexpr int64_t kMapRulesAccount = 7;
constexpr int64_t kMapRulesSignIn = 1'800'000'000'000;
constexpr int64_t kMapRulesMinuteMs = 60 * 1000;

// What MoveToScene and MoveFast answer. AddedScene is filled when the journey had to create its
// target location, and it stays raw text so that a test can parse it as a Scene of its own.
struct JourneyAnswer {
  int64_t ArrivalTime = 0;
  int64_t DepartureTime = 0;
  std::optional<RawJson> AddedScene;
  JSON_RECORD(JourneyAnswer, JF(ArrivalTime, "a"), JF(DepartureTime, "d"), JF(AddedScene, "s"));
};

// What MoveInScene answers. The player object stays raw because the tests search it for fragments,
// and ActiveUntil is absent for a place without an end, such as the home sector.
struct EntryAnswer {
  RawJson Player;
  std::optional<int64_t> ActiveUntil;
  int64_t FromTime = 0;
  JSON_RECORD(EntryAnswer, JF(Player, "p"), JF(ActiveUntil, "a"), JF(FromTime, "f"));
};

// A new player's state brought to its sign-in.
PlayerState SignedInMapState() {
  PlayerState state = NewPlayerState(kMapRulesAccount, kMapRulesSignIn);
  AdvanceTo(state, kMapRulesAccount, kMapRulesSignIn);
  return state;
}

// Changes the given state in place. A refused command shows as a thrown RuleFault and not in the
// answer, so a test that expects success needs no check for it: the exception fails the test.
CommandAnswer MapCommand(PlayerState& state, std::string_view method, std::string input,
                         int64_t now) {
  return ApplyMapCommand(state, kMapRulesAccount, method, RawJson{std::move(input)}, now);
}

// A new player's first transport is the horse, whose id is 1. The list must not be empty, and the
// reference is good only as long as that state keeps its transports.
const Transport& Horse(const PlayerState& state) { return state.Transports.Transports.front(); }

TEST(MapRulesTest, ANewPlayersMapHoldsTheSectorInsideTwoCellsAndOneTraceByCells) {
  const PlayerState state = NewPlayerState(kMapRulesAccount, kMapRulesSignIn);
  const MapSection& map = state.Map;
  // The sector is scene 1 at (100, 100) and the forest is scene 3 at (104, 100). The four cells
  // between them are the distance behind most of the times and costs in the later tests.
  EXPECT_EQ(json::ToJsonStr(map.ScenePositions),
            R"({"1":{"p":{"x":100,"y":100},"k":0},"3":{"p":{"x":104,"y":100},"k":1}})");
  EXPECT_DOUBLE_EQ(map.Energy, 40);
  ASSERT_TRUE(map.InScene);
  EXPECT_EQ(map.InScene->SceneId, state.Scenes.Sector.Id);
  EXPECT_FALSE(map.OutScene || map.Moving || map.Pending);
  ASSERT_TRUE(map.Traces);
  EXPECT_EQ(json::ToJsonStr(*map.Traces),
            R"([{"r":0,"o":0,"fr":{"x":104,"y":100},"to":{"x":100,"y":100}}])");

  // The section reads back as it was written, every state record included.
  MapSection travelling = map;
  // The copy is turned from a stay into a journey, so that the optional records left empty in a
  // new state are written and read too.
  travelling.InScene.reset();
  MovingState journey;
  journey.FromSceneOwner = PlayerState::OwnerOf(kMapRulesAccount);
  journey.FromSceneId = 1;
  journey.ToSceneOwner = journey.FromSceneOwner;
  journey.ToSceneId = 3;
  journey.DepartureTime = 10;
  journey.ArriveTime = 20;
  journey.IsMovingFast = true;
  journey.TransportId = 1;
  travelling.Moving = journey;
  travelling.Pending = PendingState{journey.FromSceneOwner, 3};
  travelling.EventsGivenTimes = base::Dictionary<int32_t, int32_t>{{901, 2}};
  // Writing, reading and writing again must give the same text. That catches a field lost on
  // reading, but not one missing from both texts, so the fragment below is also compared
  // literally.
  const std::string text = json::ToJsonStr(travelling);
  std::optional<MapSection> back = json::FromJsonStr<MapSection>(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(json::ToJsonStr(*back), text);
  // Pins the short keys of a journey: f and h are the owner and id of the scene left, t and x
  // those of the target, d and a the two times, k the fast flag written as 1, and p the transport.
  EXPECT_NE(
      text.find(
          R"("sm":{"f":{"i":7,"t":0},"h":1,"t":{"i":7,"t":0},"x":3,"d":10,"a":20,"k":1,"p":1})"),
      std::string::npos)
      << text;
}

TEST(MapRulesTest, TheHeroRidesOutToTheForestOnItsHorseAndBackHome) {
  PlayerState state = SignedInMapState();
  const OwnerId own = PlayerState::OwnerOf(kMapRulesAccount);
  int64_t now = kMapRulesSignIn;

  const CommandAnswer left =
      MapCommand(state, "MapManager.MoveOutScene", R"({"p":{"p":{"x":10,"y":10},"a":0}})", now);
  // Leaving the sector also hands out an event location. It takes scene id 4, the next free one in
  // a new state.
  EXPECT_NE(left.output->find(R"("e":[{"i":4,"t":901)"), std::string::npos) << *left.output;
  ASSERT_TRUE(state.Map.OutScene);
  EXPECT_EQ(state.Map.OutScene->SceneId, 1);
  EXPECT_FALSE(state.Map.InScene);
  // The hero's object must be gone from the sector while the hero stands outside on the map.
  for (const auto& [id, object] : state.Scenes.Sector.Objects) EXPECT_FALSE(object.Player) << id;

  // Four cells on the horse at half a second a cell.
  const double energy = state.Map.Energy;
  CommandAnswer out =
      MapCommand(state, "MapManager.MoveToScene", R"({"p":{"x":104,"y":100}})", now);
  std::optional<JourneyAnswer> journey = json::FromJsonStr<JourneyAnswer>(*out.output);
  ASSERT_TRUE(journey);
  EXPECT_EQ(journey->DepartureTime, now);
  EXPECT_EQ(journey->ArrivalTime, now + 2000);
  // The forest was already among the player's scenes, so the answer carries no new one.
  EXPECT_FALSE(journey->AddedScene);
  ASSERT_TRUE(state.Map.Moving);
  EXPECT_EQ(state.Map.Moving->TransportId, 1);
  // The horse is either at a scene or moving: setting out clears the one record and fills the
  // other, and the arrival below turns this round.
  EXPECT_FALSE(Horse(state).AtSceneState);
  ASSERT_TRUE(Horse(state).MovingState);
  EXPECT_EQ(Horse(state).MovingState->ToSceneId, 3);
  // The journey adds its trace after the one that a new player starts with.
  ASSERT_EQ(state.Map.Traces->size(), 2u);
  EXPECT_EQ(state.Map.Traces->back().From, (Cell{100, 100}));
  EXPECT_EQ(state.Map.Traces->back().To, (Cell{104, 100}));
  EXPECT_DOUBLE_EQ(state.Map.Energy, energy);  // a walk costs no energy

  // The journey is still open 100 ms before its end, and a moment equal to the arrival time
  // already counts as arrived.
  AdvanceTo(state, kMapRulesAccount, now + 1900);
  EXPECT_TRUE(state.Map.Moving);
  now += 2000;
  AdvanceTo(state, kMapRulesAccount, now);
  ASSERT_TRUE(state.Map.OutScene);
  EXPECT_EQ(state.Map.OutScene->SceneId, 3);
  ASSERT_TRUE(Horse(state).AtSceneState);
  EXPECT_EQ(Horse(state).AtSceneState->SceneId, 3);

  // Arriving leaves the hero outside the location; entering is a command of its own and needs no
  // input.
  out = MapCommand(state, "MapManager.MoveInScene", "", now);
  std::optional<EntryAnswer> entry = json::FromJsonStr<EntryAnswer>(*out.output);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->FromTime, now);
  // Entry starts the location's hour: 60 times 60,000 ms after `now`. This end is what keeps the
  // forest in place when the hero later rides away.
  EXPECT_EQ(entry->ActiveUntil, now + 60 * kMapRulesMinuteMs);
  EXPECT_NE(entry->Player.Text.find(R"("x":{"i":7})"), std::string::npos) << entry->Player.Text;
  EXPECT_EQ(state.Transports.MountedTransportId, 1);
  ASSERT_TRUE(state.Map.InScene);
  EXPECT_EQ(state.Map.InScene->SceneId, 3);

  // Leaving the location dismounts the hero, yet the horse still carries the way back, as the 2000
  // ms below show.
  MapCommand(state, "MapManager.MoveOutScene", R"({"p":{"p":{"x":16,"y":16},"a":0}})", now);
  EXPECT_FALSE(state.Transports.MountedTransportId);
  out = MapCommand(state, "MapManager.MoveToScene", R"({"p":{"x":100,"y":100}})", now);
  journey = json::FromJsonStr<JourneyAnswer>(*out.output);
  EXPECT_EQ(journey->ArrivalTime, now + 2000);
  AdvanceTo(state, kMapRulesAccount, now + 2000);
  ASSERT_TRUE(state.Map.OutScene);
  EXPECT_EQ(state.Map.OutScene->SceneOwner, own);
  EXPECT_EQ(state.Map.OutScene->SceneId, 1);
  // The forest has an end of its own since the entry: it stays.
  EXPECT_TRUE(state.Scenes.FindScene(3));
  EXPECT_TRUE(state.Map.PositionOf(3));

  out = MapCommand(state, "MapManager.MoveInScene", "", now + 2000);
  entry = json::FromJsonStr<EntryAnswer>(*out.output);
  // The home sector has no end, so the answer leaves the time out.
  EXPECT_FALSE(entry->ActiveUntil);
  // The hero stands at (10, 10) again, the position sent with the exit from the sector, and not at
  // the (16, 16) of the forest exit.
  EXPECT_NE(entry->Player.Text.find(R"("p":{"p":{"x":10,"y":10})"), std::string::npos)
      << entry->Player.Text;
  // At home the hero is on foot and the horse is recorded as standing in scene 1.
  EXPECT_FALSE(state.Transports.MountedTransportId);
  EXPECT_EQ(Horse(state).AtSceneState->SceneId, 1);
}

// The event part of what MoveOutScene answers. Both fields are absent when no event is given, and
// the positions are keyed by scene id.
struct LeavingAnswer {
  std::optional<std::vector<Scene>> EventScenes;
  std::optional<base::Dictionary<int32_t, Cell>> EventScenePositions;
  JSON_RECORD(LeavingAnswer, JF(EventScenes, "e"), JF(EventScenePositions, "s"));
};

TEST(MapRulesTest, LeavingTheSectorGivesOneEventLocationWhileThePlayerHoldsNone) {
  PlayerState state = SignedInMapState();
  const int64_t now = kMapRulesSignIn;
  // Both counters are read before leaving, because the new event takes one scene id and one
  // container id from them.
  const int32_t nextScene = state.Scenes.NextSceneId;
  const int32_t nextContainer = state.Inventories.NextInventoryId;
  const auto leave = [&state](int64_t at) {
    const CommandAnswer out =
        MapCommand(state, "MapManager.MoveOutScene", R"({"p":{"p":{"x":10,"y":10},"a":0}})", at);
    // The answer is parsed into a value of its own, so it does not depend on the state that the
    // next command changes.
    return *json::FromJsonStr<LeavingAnswer>(*out.output);
  };
  LeavingAnswer given = leave(now);
  ASSERT_TRUE(given.EventScenes && given.EventScenePositions);
  ASSERT_EQ(given.EventScenes->size(), 1u);
  const Scene& event = given.EventScenes->front();
  const auto eventId = event.Id;  // `given` is answered anew below
  EXPECT_EQ(event.Id, nextScene);
  EXPECT_EQ(event.TypeId, 901);
  EXPECT_EQ(event.Inventory.Id, nextContainer);
  EXPECT_EQ(event.ActiveUntil, now + 24 * 60 * kMapRulesMinuteMs);  // active for a day
  // The free event tile nearest the sector, recorded as a location the map was told of.
  const Cell cell = (*given.EventScenePositions)[event.Id];
  EXPECT_EQ(cell, (Cell{101, 102}));
  // The position is checked from both sides: the cell sent to the client must lead back to the
  // same scene in the state.
  EXPECT_EQ(state.Map.SceneAt(cell), event.Id);
  EXPECT_EQ(state.Map.ScenePositions[event.Id].Kind, static_cast<int32_t>(PositionKind::Virtual));
  EXPECT_EQ(state.Scenes.NextSceneId, nextScene + 1);
  EXPECT_EQ(state.Inventories.NextInventoryId, nextContainer + 1);
  // Count and time are kept per event type, here 901, and not per scene. The count must still be 1
  // after the second exit below.
  EXPECT_EQ((*state.Map.EventsGivenTimes)[901], 1);
  EXPECT_EQ((*state.Map.EventsCreationTimes)[901], now);

  // Back in the sector and out again: the event held, nothing more.
  const size_t locations = state.Scenes.PveScenes.size();
  MapCommand(state, "MapManager.MoveInScene", "", now + 100);
  given = leave(now + 200);
  EXPECT_FALSE(given.EventScenes || given.EventScenePositions);
  EXPECT_EQ(state.Scenes.PveScenes.size(), locations);
  EXPECT_EQ((*state.Map.EventsGivenTimes)[901], 1);

  // Without it, leaving a forest location gives none either.
  std::erase_if(state.Scenes.PveScenes, [&](const Scene& scene) { return scene.Id == eventId; });
  // The event is named both in the scene list and among the map positions, so the test drops it
  // from both.
  state.Map.ScenePositions.Remove(eventId);
  state.Map.Reset();
  // The hero is put straight into the forest, so the exit below starts from a location other than
  // the sector, at a time when the player holds no event.
  state.Map.InScene = InSceneState{PlayerState::OwnerOf(kMapRulesAccount), 3, now + 200};
  given = leave(now + 300);
  EXPECT_FALSE(given.EventScenes);
  EXPECT_EQ(state.Map.OutScene->SceneId, 3);
}

TEST(MapRulesTest, AnArrivalFromALocationWithoutAnEndRemovesItAndAnUnchartedTileGetsOne) {
  PlayerState state = SignedInMapState();
  const int64_t now = kMapRulesSignIn;
  state.Map.Reset();
  state.Map.OutScene = OutSceneState{PlayerState::OwnerOf(kMapRulesAccount), 3, std::nullopt};
  // The horse has to stand where the hero does to be ridden. Two cells at half a second make the
  // 1000 ms expected below; on foot, at 5 s a cell, it would be 10 s.
  state.Transports.Transports.front().AtSceneState->SceneId = 3;
  // (102, 100) lies on a forest tile that holds no scene of the player yet.
  CommandAnswer out =
      MapCommand(state, "MapManager.MoveToScene", R"({"p":{"x":102,"y":100}})", now);
  std::optional<JourneyAnswer> journey = json::FromJsonStr<JourneyAnswer>(*out.output);
  ASSERT_TRUE(journey && journey->AddedScene);
  std::optional<Scene> added = json::FromJsonStr<Scene>(journey->AddedScene->Text);
  ASSERT_TRUE(added);
  // The new location takes the next free scene id, 4, and moves the counter on to 5. Its container
  // likewise takes the inventory id just below the next free one.
  EXPECT_EQ(added->Id, 4);
  EXPECT_EQ(added->TypeId, 1);
  EXPECT_EQ(state.Scenes.NextSceneId, 5);
  EXPECT_EQ(added->Inventory.Id, state.Inventories.NextInventoryId - 1);
  EXPECT_EQ(json::ToJsonStr(state.Map.ScenePositions[4]), R"({"p":{"x":102,"y":100},"k":1})");
  EXPECT_EQ(journey->ArrivalTime, now + 1000);

  AdvanceTo(state, kMapRulesAccount, now + 1000);
  EXPECT_EQ(state.Map.OutScene->SceneId, 4);
  // Scene 3 was set as the starting point without being entered, so it has no end, and the arrival
  // elsewhere removes both the scene and its map position. In the ride above, the entry had given
  // it an end and it stayed.
  EXPECT_FALSE(state.Scenes.FindScene(3));
  EXPECT_FALSE(state.Map.PositionOf(3));
}

TEST(MapRulesTest, TheMapRefusesWhatItsRulesDoNotAllow) {
  struct Case {
    std::string name;
    std::function<void(PlayerState&)> prepare;
    std::string method;
    std::string input;
    int32_t code;
    std::string message;
  };
  // A signed-in player starts inside the sector, so the map state is reset before the record for
  // standing outside is written.
  const auto standOutside = [](PlayerState& state) {
    state.Map.Reset();
    state.Map.OutScene = OutSceneState{PlayerState::OwnerOf(kMapRulesAccount), 1, std::nullopt};
  };
  // The ride set up here takes 2 s, which is under the 5 s limit that the refused cancel reports.
  const auto travel = [standOutside](PlayerState& state) {
    standOutside(state);
    MapCommand(state, "MapManager.MoveToScene", R"({"p":{"x":104,"y":100}})", kMapRulesSignIn);
  };
  // A null `prepare` leaves the hero inside the sector, as after sign-in. Code 154 stands for
  // several refusals, so each case names its message as well as its code.
  const std::vector<Case> cases = {
      {"a journey from inside", nullptr, "MapManager.MoveToScene", R"({"p":{"x":104,"y":100}})",
       154, "The user must be out of scene."},
      {"no target", standOutside, "MapManager.MoveToScene", "{}", 0,
       "Invalid input: target position is not specified."},
      {"an empty tile", standOutside, "MapManager.MoveToScene", R"({"p":{"x":101,"y":100}})", 503,
       "Couldn't get a scene at (101, 100)."},
      {"too far for any rule", standOutside, "MapManager.MoveToScene", R"({"p":{"x":200,"y":100}})",
       165, "Distance is too long."},
      {"a quarry without a large campfire in the sector", standOutside, "MapManager.MoveToScene",
       R"({"p":{"x":100,"y":97}})", 166, "Object 'Campfire2' is not present on sector."},
      {"a speed-up without a journey", standOutside, "MapManager.MoveFast", "{}", 154,
       "Invalid current state"},
      {"a cancel without a journey", standOutside, "MapManager.CancelMovement", "{}", 154,
       "The user must be moving."},
      {"a speed-up of a fast journey",
       [standOutside](PlayerState& state) {
         // The journey is started fast with "f":1, so the speed-up finds nothing left to change.
         standOutside(state);
         MapCommand(state, "MapManager.MoveToScene", R"({"p":{"x":104,"y":100},"f":1})",
                    kMapRulesSignIn);
       },
       "MapManager.MoveFast", "{}", 160, "Player already moving fast"},
      {"a cancel with two seconds left", travel, "MapManager.CancelMovement", "{}", 501,
       "Arrives in less (or equal) than 00:00:05."},
      {"an entry from inside", nullptr, "MapManager.MoveInScene", "", 154,
       "The user must be out of scene."},
      {"an exit from outside", standOutside, "MapManager.MoveOutScene", "{}", 154,
       "The user must be in scene."},
      {"an exit of a dead hero",
       [](PlayerState& state) { state.Hero.BattleParameters.IsDead = true; },
       "MapManager.MoveOutScene", "{}", 351, "The hero is dead."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerState state = SignedInMapState();
    if (c.prepare) c.prepare(state);
    // Taken after `prepare`, so that the comparison at the end covers the refused command alone.
    const std::string before = json::ToJsonStr(state);
    try {
      MapCommand(state, c.method, c.input, kMapRulesSignIn);
      // Reached only when the command did not throw. The failure is not fatal, so the remaining
      // cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const RuleFault& fault) {
      EXPECT_EQ(fault.Code(), c.code);
      EXPECT_EQ(std::string(fault.what()), c.message);
    }
    // A refusal must leave no trace: costs, ids and new scenes may be written only once all the
    // checks have passed.
    EXPECT_EQ(json::ToJsonStr(state), before);
  }
}

TEST(MapRulesTest, TheQuarryNearTheSectorOpensOnceTheSectorHoldsALargeCampfire) {
  // The tiles around the sector: the Tower, and a quarry whose visit needs a large campfire.
  const TiledMapRow& tiles = Rows().Pve.TiledMap;
  // The tile pointer and its optional Static part are asserted before use, since a failed
  // expectation alone would let the test run on into a null.
  ASSERT_NE(tiles.Tile(Cell{97, 100}), nullptr);
  ASSERT_TRUE(tiles.Tile(Cell{97, 100})->Static);
  EXPECT_EQ(tiles.Tile(Cell{97, 100})->Static->SceneTypeId, 600);
  ASSERT_TRUE(tiles.Tile(Cell{100, 97})->Static);
  EXPECT_EQ(tiles.Tile(Cell{100, 97})->Static->SceneTypeId, 502);

  PlayerState state = SignedInMapState();
  state.Map.Reset();
  state.Map.OutScene = OutSceneState{PlayerState::OwnerOf(kMapRulesAccount), 1, std::nullopt};
  // This object meets the condition that refuses the same journey with code 166 in the table
  // above. It has to be in the sector before the command is sent.
  AddObject(state.Scenes.Sector, *Rows().Object(50031), Place{Position{40, 40}, 0},
            kMapRulesSignIn);
  const CommandAnswer out =
      MapCommand(state, "MapManager.MoveToScene", R"({"p":{"x":100,"y":97}})", kMapRulesSignIn);
  ASSERT_TRUE(out.output);
  ASSERT_TRUE(state.Map.Moving);
  // The journey names its target by scene id, so the scene must already exist while the hero is
  // still on the way.
  EXPECT_EQ(state.Scenes.FindScene(state.Map.Moving->ToSceneId)->TypeId, 502);
}

TEST(MapRulesTest, AFastJourneySpendsTheTransportsEnergyFirstAndASpeedUpKeepsTheShareDone) {
  PlayerState state = SignedInMapState();
  state.Map.Reset();
  state.Map.OutScene = OutSceneState{PlayerState::OwnerOf(kMapRulesAccount), 1, std::nullopt};
  Transport& horse = state.Transports.Transports.front();
  const double horseEnergy = horse.EnergyInfo->Energy;
  const double heroEnergy = state.Map.Energy;
  // 4 cells at 2 energy a cell, run at 1 s a cell.
  CommandAnswer out = MapCommand(state, "MapManager.MoveToScene",
                                 R"({"p":{"x":104,"y":100},"f":1})", kMapRulesSignIn);
  EXPECT_EQ(json::FromJsonStr<JourneyAnswer>(*out.output)->ArrivalTime, kMapRulesSignIn + 4000);
  EXPECT_DOUBLE_EQ(horse.EnergyInfo->Energy, horseEnergy - 8);
  // The horse's own pool covers all 8, so the hero's energy stays as it was.
  EXPECT_DOUBLE_EQ(state.Map.Energy, heroEnergy);

  // A walk of 20 s, sped up when 40 % is done: a 4 s run with 2.4 s left, 1.6 s done.
  state = SignedInMapState();
  // The new state replaces the transports that `horse` refers to, so the reference is not used
  // from here on.
  state.Map.Reset();
  state.Map.OutScene = OutSceneState{PlayerState::OwnerOf(kMapRulesAccount), 1, std::nullopt};
  state.Transports.Transports.front().ActivityInfo.reset();  // an inactive horse stays home
  out = MapCommand(state, "MapManager.MoveToScene", R"({"p":{"x":104,"y":100}})", kMapRulesSignIn);
  // Four cells on foot at 5 s a cell.
  EXPECT_EQ(json::FromJsonStr<JourneyAnswer>(*out.output)->ArrivalTime, kMapRulesSignIn + 20000);
  EXPECT_FALSE(state.Map.Moving->TransportId);
  out = MapCommand(state, "MapManager.MoveFast", "{}", kMapRulesSignIn + 8000);
  const std::optional<JourneyAnswer> fast = json::FromJsonStr<JourneyAnswer>(*out.output);
  // 8 s of 20 s are 40 %, and 40 % of the 4 s run are 1.6 s. The departure is moved back to 6.4 s
  // and the arrival set to 10.4 s, so the two stay one full run apart and the share done can still
  // be read from them.
  EXPECT_EQ(fast->DepartureTime, kMapRulesSignIn + 8000 - 1600);
  EXPECT_EQ(fast->ArrivalTime, kMapRulesSignIn + 8000 + 2400);
  EXPECT_TRUE(state.Map.Moving->IsMovingFast);
  // Only the 60 % still ahead is charged, 4.8 of the 8 energy. The hero pays it because no
  // transport is on this journey.
  EXPECT_DOUBLE_EQ(state.Map.Energy, heroEnergy - 8 * 0.6);
}

TEST(MapRulesTest, ACancelAndABoughtRefillAreChargedToTheAccount) {
  PlayerState state = SignedInMapState();
  state.Map.Reset();
  state.Map.OutScene = OutSceneState{PlayerState::OwnerOf(kMapRulesAccount), 1, std::nullopt};
  state.Transports.Transports.front().ActivityInfo.reset();  // a 20 s walk without the horse
  MapCommand(state, "MapManager.MoveToScene", R"({"p":{"x":104,"y":100}})", kMapRulesSignIn);
  // After 1 s of the 20 s walk 19 s remain, well over the 5 s limit. The cancel costs 2 crystals
  // and puts the hero back outside the scene they left.
  MapCommand(state, "MapManager.CancelMovement", "{}", kMapRulesSignIn + 1000);
  EXPECT_DOUBLE_EQ(state.Account.Resources.Crystals, 100 - 2);
  EXPECT_FALSE(state.Map.Moving);
  ASSERT_TRUE(state.Map.OutScene);
  EXPECT_EQ(state.Map.OutScene->SceneId, 1);

  // A run of 8 energy with a full pool bought first: the horse pays from its full 60.
  state = SignedInMapState();
  state.Map.Reset();
  state.Map.OutScene = OutSceneState{PlayerState::OwnerOf(kMapRulesAccount), 1, std::nullopt};
  // A low value makes the refill visible. The purchase comes before the charge: both pools are
  // filled to 60, then the horse pays 8 and the hero keeps all 60.
  state.Map.Energy = 3;
  MapCommand(state, "MapManager.MoveToScene", R"({"p":{"x":104,"y":100},"f":1,"r":1})",
             kMapRulesSignIn);
  EXPECT_DOUBLE_EQ(state.Account.Resources.Crystals, 100 - 10);
  EXPECT_DOUBLE_EQ(state.Map.Energy, 60);
  EXPECT_DOUBLE_EQ(Horse(state).EnergyInfo->Energy, 60 - 8);

  // Without the crystals nothing is bought and nothing moves.
  state = SignedInMapState();
  state.Map.Reset();
  state.Map.OutScene = OutSceneState{PlayerState::OwnerOf(kMapRulesAccount), 1, std::nullopt};
  // One crystal short of the refill's price of 10.
  state.Account.Resources.Crystals = 9;
  const std::string before = json::ToJsonStr(state);
  try {
    MapCommand(state, "MapManager.MoveToScene", R"({"p":{"x":104,"y":100},"f":1,"r":1})",
               kMapRulesSignIn);
    ADD_FAILURE() << "accepted";
  } catch (const RuleFault& fault) {
    EXPECT_EQ(fault.Code(), 5);
    EXPECT_EQ(
        std::string(fault.what()),
        R"(User doesn't have enough resources.Required [ {"g":10,"t":0} ] but has [ {"g":9,"t":500} ].)");
  }
  // The refused purchase must not leave a filled pool or a started journey behind.
  EXPECT_EQ(json::ToJsonStr(state), before);
}

TEST(MapRulesTest, TheHeroRefillsFirstAndTheTransportsOnlyOnceItIsFull) {
  PlayerState state = SignedInMapState();
  state.Map.Energy = 55;  // 5 below level 2's 60, at 1 a minute
  Transport& horse = state.Transports.Transports.front();
  horse.EnergyInfo->Energy = 30;  // recovers 2 a minute up to 60
  // Each call covers a span of its own, counted from 0, and builds on the energy left by the call
  // before. In these 3 minutes the hero goes from 55 to 58 and the horse gets nothing.
  RefillEnergy(state, 0, 3 * kMapRulesMinuteMs);
  EXPECT_DOUBLE_EQ(state.Map.Energy, 58);
  EXPECT_DOUBLE_EQ(horse.EnergyInfo->Energy, 30);
  // The hero needs 2 of the 12 minutes to reach 60. The 10 minutes left go to the horse at 2 a
  // minute, which makes 50.
  RefillEnergy(state, 0, 12 * kMapRulesMinuteMs);
  EXPECT_DOUBLE_EQ(state.Map.Energy, 60);
  EXPECT_DOUBLE_EQ(horse.EnergyInfo->Energy, 30 + 2 * 10);
  RefillEnergy(state, 0, 60 * kMapRulesMinuteMs);
  // An hour would give 120 more, but the pool stops at 60.
  EXPECT_DOUBLE_EQ(horse.EnergyInfo->Energy, 60);
}

// Reads just the ids of the notes, which is enough to tell which ones came. Block holds both
// hashes and is also written back as part of a request, so its keys must fit both directions.
struct BlocksAnswerRecord {
  struct Block {
    int32_t Id = 0;
    int64_t MapHash = 0;
    int64_t MovingUsersHash = 0;
    JSON_RECORD(Block, JF(Id, "i"), JF(MapHash, "m"), JF(MovingUsersHash, "u"));
  };
  struct Note {
    int64_t Id = 0;
    JSON_RECORD(Note, JF(Id, "i"));
  };
  struct Traveller {
    int64_t UserId = 0;
    JSON_RECORD(Traveller, JF(UserId, "u"));
  };
  std::vector<Block> Blocks;
  std::vector<Note> Camps;
  std::vector<Note> Locations;
  std::vector<Traveller> Travellers;
  JSON_RECORD(BlocksAnswerRecord, JF(Blocks, "b"), JF(Camps, "n"), JF(Locations, "l"),
              JF(Travellers, "m"));
};

TEST(MapRulesTest, BlocksAnswerTheNotesInThemOnlyWhenTheirHashesChanged) {
  const std::vector<Neighbour> neighbours = SeededNeighbours();
  // A block is 20 by 20 cells, with the x block in the high 16 bits of the id and the y block in
  // the low 16. Negative cells round down: (-20, 0) is block (-1, 0), or -65536, and (0, -21) is
  // block (0, -2), whose low bits alone give 65534.
  EXPECT_EQ(BlockIdOf(Cell{-1, -1}), -1);
  EXPECT_EQ(BlockIdOf(Cell{-20, 0}), -65536);
  EXPECT_EQ(BlockIdOf(Cell{0, -21}), 65534);
  EXPECT_EQ(BlockIdOf(Cell{19, 19}), 0);
  const int32_t sector = BlockIdOf(Cell{100, 100});
  // 95 over 20 rounds down to 4, so this is the neighbouring block (4, 5).
  const int32_t west = BlockIdOf(Cell{95, 100});
  EXPECT_EQ(sector, (5 << 16) | 5);

  const std::string request = R"({"b":[{"i":)" + std::to_string(sector) + R"(,"m":0,"u":0},{"i":)" +
                              std::to_string(west) + R"(,"m":0,"u":0}]})";
  const std::optional<BlocksAnswerRecord> first = json::FromJsonStr<BlocksAnswerRecord>(
      MapBlocksAnswer(neighbours, {}, request, kMapRulesSignIn));
  ASSERT_TRUE(first);
  ASSERT_EQ(first->Blocks.size(), 2u);
  std::vector<int64_t> camps;
  for (const auto& camp : first->Camps) camps.push_back(camp.Id);
  EXPECT_EQ(camps, (std::vector<int64_t>{9002, 9001}));  // (110, 105) and (95, 100)
  EXPECT_TRUE(first->Locations.empty());                 // the mill lies a block north
  ASSERT_EQ(first->Travellers.size(), 1u);               // once, though it crosses both
  EXPECT_EQ(first->Travellers[0].UserId, 9004);
  // The traveller is listed once, but counts in the hash of each block that the route crosses.
  for (const auto& block : first->Blocks) EXPECT_NE(block.MovingUsersHash, 0);

  // With the hashes it was given, the client learns nothing new.
  std::string again = R"({"b":[)";
  for (const auto& block : first->Blocks) {
    // The opening text is 6 characters long, so a comma is put before every block but the first.
    if (again.size() > 6) again += ",";
    again += json::ToJsonStr(block);
  }
  again += "]}";
  const std::optional<BlocksAnswerRecord> second = json::FromJsonStr<BlocksAnswerRecord>(
      MapBlocksAnswer(neighbours, {}, again, kMapRulesSignIn));
  ASSERT_TRUE(second);
  // A block whose two hashes both match is left out whole, along with its notes.
  EXPECT_TRUE(second->Blocks.empty());
  EXPECT_TRUE(second->Camps.empty());
  EXPECT_TRUE(second->Travellers.empty());

  // A block without notes has nothing to answer either.
  EXPECT_EQ(MapBlocksAnswer(neighbours, {}, R"({"b":[{"i":0,"m":0,"u":0}]})", kMapRulesSignIn),
            R"({"b":[],"n":[],"l":[],"m":[]})");
  EXPECT_EQ(MapSizeAnswer(),
            R"({"m":{"x":0,"y":0,"v":399,"u":399},"s":{"x":0,"y":0,"v":0,"u":0}})");
}

TEST(MapRulesTest, AllianceNotesAnswerTheAskedAlliancesOfTheWorldOnce) {
  const std::vector<AllianceRecord> alliances = NewWorld().Alliances;
  // 77 is asked twice and 5 is not an alliance of this world, so a single note comes back and no
  // fault.
  EXPECT_EQ(AllianceNotesAnswer(alliances, R"({"i":[77,5,77]})"),
            R"({"a":[)" + AllianceNoteJson(alliances.front()) + "]}");
  EXPECT_EQ(AllianceNoteJson(alliances.front()),
            R"({"i":77,"g":0,"v":1,"o":9002,"a":"Birchwood","n":"BRW",)"
            R"("f":{"b":1,"n":1,"v":1,"q":1},"m":2,"r":0})");
  // A request without the list counts as an empty one, while text that cannot be parsed, as below,
  // is refused with a RuleFault.
  EXPECT_EQ(AllianceNotesAnswer(alliances, "{}"), R"({"a":[]})");
  EXPECT_THROW(AllianceNotesAnswer(alliances, "[1"), RuleFault);
}

TEST(MapRulesTest, NotesQueriesAnswerTheWorldsRecordsOfTheAskedIdsOnceInTheOrderAsked) {
  const std::vector<Neighbour> neighbours = SeededNeighbours();
  const std::vector<AllianceRecord> alliances = NewWorld().Alliances;
  const std::string notes =
      NotesAnswer(neighbours, alliances, R"({"u":[9002,5,9001,9002],"l":[9101,1],"a":[77]})");
  // 9002 is asked first and must come first. This also proves that both are present, which the
  // next check needs: find and rfind agree for a note that occurs once, but also for one that is
  // missing.
  EXPECT_LT(notes.find(R"("i":9002)"), notes.find(R"("i":9001)"));
  EXPECT_EQ(notes.find(R"("i":9002)"), notes.rfind(R"("i":9002)"));
  EXPECT_NE(notes.find(R"("l":[{"i":9101)"), std::string::npos);
  EXPECT_NE(notes.find(R"("a":[{"i":77,"g":0,)"), std::string::npos);
  EXPECT_EQ(NotesAnswer(neighbours, alliances, "{}"), R"({"u":[],"l":[],"a":[]})");

  // By user id, then by account id; a player asked both ways comes once.
  const std::string users =
      UserNotesAnswer(neighbours, R"({"u":[9003],"s":["um9001","um9003","nobody"]})");
  // rfind with position 0 looks only at the start of the text, so this is a check of the prefix.
  EXPECT_EQ(users.rfind(R"({"z":[{"i":9003)", 0), 0u);
  // 9001 comes second, found by account id. "um9003" is the player already given by user id, and
  // "nobody" is passed over.
  EXPECT_NE(users.find(R"(,{"i":9001)"), std::string::npos);
  EXPECT_EQ(users.find(R"("i":9003)"), users.rfind(R"("i":9003)"));
  EXPECT_EQ(UserNotesAnswer(neighbours, R"({"s":["um9002"]})").rfind(R"({"z":[{"i":9002)", 0), 0u);
  EXPECT_EQ(UserNotesAnswer(neighbours, "{}"), R"({"z":[]})");
  EXPECT_THROW(UserNotesAnswer(neighbours, "[1"), RuleFault);
}

// The block answers of the stand-in's own handlers, for the signed-in guest.
class MapBlocksStandInTest : public test::StandInPlayerFixture {
 protected:
  // Holds more of a camp than the note above, so that the test can compare it with the player's
  // kept state.
  struct CampRecord {
    int64_t Id = 0;
    std::optional<Cell> SectorPosition;
    int32_t MapState = 0;
    std::string Name;
    int32_t Level = 0;
    JSON_RECORD(CampRecord, JF(Id, "i"), JF(SectorPosition, "m"), JF(MapState, "p"), JF(Name, "a"),
                JF(Level, "l"));
  };
  struct TravellerRecord {
    int64_t UserId = 0;
    Cell From;
    Cell To;
    int64_t Departure = 0;
    int64_t Arrival = 0;
    JSON_RECORD(TravellerRecord, JF(UserId, "u"), JF(From, "f"), JF(To, "t"), JF(Departure, "d"),
                JF(Arrival, "a"));
  };
  struct Answer {
    std::vector<BlocksAnswerRecord::Block> Blocks;
    std::vector<CampRecord> Camps;
    std::vector<TravellerRecord> Travellers;
    JSON_RECORD(Answer, JF(Blocks, "b"), JF(Camps, "n"), JF(Travellers, "m"));
  };

  // "GetMapBlocks" for the sector's block with the hashes the client holds.
  Answer SectorBlock(int64_t mapHash, int64_t movingHash) {
    const GameReply reply = handlers.Handle(
        Request("GetMapBlocks", R"({"b":[{"i":)" + std::to_string(BlockIdOf(Cell{100, 100})) +
                                    R"(,"m":)" + std::to_string(mapHash) + R"(,"u":)" +
                                    std::to_string(movingHash) + "}]}"));
    // A reply that cannot be parsed becomes an empty Answer, so the tests assert the number of
    // blocks or travellers before they take the first one.
    EXPECT_FALSE(reply.isFault) << reply.json;
    return json::FromJsonStr<Answer>(reply.json).value_or(Answer{});
  }
  // Returns null when the camp is absent. The pointer leads into `answer`, so the caller must keep
  // that answer in a variable while using it.
  const CampRecord* Camp(const Answer& answer, int64_t id) {
    for (const CampRecord& camp : answer.Camps) {
      if (camp.Id == id) return &camp;
    }
    return nullptr;
  }
};

TEST_F(MapBlocksStandInTest, TheSectorsBlockHoldsThePlayersOwnCampAndItsHashFollowsTheCamp) {
  const Answer first = SectorBlock(0, 0);
  ASSERT_EQ(first.Blocks.size(), 1u);
  const CampRecord* own = Camp(first, account.Id);
  ASSERT_NE(own, nullptr);
  // A copy from before the level is raised, which is why the last check expects its level plus
  // one.
  const PlayerState kept = Kept();
  EXPECT_EQ(own->Name, kept.Hero.Name);
  EXPECT_EQ(own->Level, kept.Hero.Level);
  EXPECT_EQ(own->MapState, kept.Map.MapState);
  EXPECT_EQ(own->SectorPosition, (Cell{100, 100}));
  EXPECT_NE(Camp(first, 9002), nullptr);  // the neighbour at (110, 105) shares the block

  // The hashes answered: nothing new until the camp changes, then only the camps' hash moves.
  const BlocksAnswerRecord::Block held = first.Blocks.front();
  EXPECT_TRUE(SectorBlock(held.MapHash, held.MovingUsersHash).Blocks.empty());
  // The world is changed directly and no command is sent, so a moved hash must come from the
  // camp's content.
  world.Change([](World& w) { ++w.Accounts.front().Player->Hero.Level; });
  const Answer raised = SectorBlock(held.MapHash, held.MovingUsersHash);
  ASSERT_EQ(raised.Blocks.size(), 1u);
  EXPECT_NE(raised.Blocks.front().MapHash, held.MapHash);
  // The two hashes are independent: a changed camp must not make the client load the journeys
  // again.
  EXPECT_EQ(raised.Blocks.front().MovingUsersHash, held.MovingUsersHash);
  ASSERT_NE(Camp(raised, account.Id), nullptr);
  EXPECT_EQ(Camp(raised, account.Id)->Level, kept.Hero.Level + 1);
}

TEST_F(MapBlocksStandInTest, TheTravellerIsUnderWayAtEveryReadingAndShuttlesBackLegByLeg) {
  const Answer first = SectorBlock(0, 0);
  ASSERT_EQ(first.Travellers.size(), 1u);
  const TravellerRecord out = first.Travellers.front();
  EXPECT_EQ(out.UserId, 9004);
  // A leg includes its departure and excludes its arrival, so at each moment exactly one leg is
  // under way.
  EXPECT_LE(out.Departure, kStartMs);
  EXPECT_GT(out.Arrival, kStartMs);
  EXPECT_EQ(out.Arrival - out.Departure, kTravellerLegMs);

  // One leg on, the traveller rides back from where the last leg ended: only the journeys'
  // hash moves.
  clock.Advance(std::chrono::milliseconds(kTravellerLegMs));
  // The hashes from before the clock moved are sent again, so the block comes back only because
  // the journey changed.
  const BlocksAnswerRecord::Block held = first.Blocks.front();
  const Answer back = SectorBlock(held.MapHash, held.MovingUsersHash);
  ASSERT_EQ(back.Blocks.size(), 1u);
  EXPECT_EQ(back.Blocks.front().MapHash, held.MapHash);
  EXPECT_NE(back.Blocks.front().MovingUsersHash, held.MovingUsersHash);
  ASSERT_EQ(back.Travellers.size(), 1u);
  const TravellerRecord& leg = back.Travellers.front();
  EXPECT_EQ(leg.From, out.To);
  EXPECT_EQ(leg.To, out.From);
  // The legs join without a gap: the way back starts at the moment and the place where the way out
  // ended.
  EXPECT_EQ(leg.Departure, out.Arrival);
  EXPECT_LE(leg.Departure, kStartMs + kTravellerLegMs);
  EXPECT_GT(leg.Arrival, kStartMs + kTravellerLegMs);
}

TEST(MapRulesTest, ATravellersLegsAlternateOnTheirGridBeforeAndAfterTheEpoch) {
  // The two scene types, 700 and 1, belong to the ends of the route and must swap with them on the
  // way back. The two zero times are replaced by those of the leg.
  const NeighbourJourney route{Cell{1, 2}, Cell{3, 4}, 700, 1, 0, 0};
  // Legs are counted from 0, even ones going out and odd ones coming back, and the count rounds
  // down. So -1 lies in leg -1, which starts one leg length before 0 and rides back; rounding
  // towards zero would put it in leg 0. One millisecond before that start, leg -2 goes out.
  const struct {
    int64_t now;
    int64_t departure;
    bool back;
  } cases[] = {
      {0, 0, false},
      {kTravellerLegMs - 1, 0, false},
      {kTravellerLegMs, kTravellerLegMs, true},
      {-1, -kTravellerLegMs, true},
      {-kTravellerLegMs, -kTravellerLegMs, true},
      {-kTravellerLegMs - 1, -2 * kTravellerLegMs, false},
  };
  for (const auto& c : cases) {
    const NeighbourJourney leg = TravellerLegAt(route, c.now);
    EXPECT_EQ(leg.Departure, c.departure) << c.now;
    EXPECT_EQ(leg.Arrival, c.departure + kTravellerLegMs) << c.now;
    EXPECT_EQ(leg.From, c.back ? route.To : route.From) << c.now;
    EXPECT_EQ(leg.FromSceneTypeId, c.back ? 1 : 700) << c.now;
  }
}

}  // namespace
}  // namespace local_server
