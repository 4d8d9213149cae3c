// The travel commands: setting out for a cell (walking, with the horse, or to a location the
// server creates), speeding the journey up and cancelling it; each applied at once, completed by
// the server's answer or undone by its rejection.

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventories_wrapper.h"
#include "game/models/gameplay/modules/map/commands/cancel_movement_cmd.h"
#include "game/models/gameplay/modules/map/commands/move_fast_cmd.h"
#include "game/models/gameplay/modules/map/commands/move_to_scene_cmd.h"
#include "game/models/gameplay/modules/map/map_settings.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/stats/user_stats_data.h"
#include "game/models/gameplay/modules/transports/user_transport_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/network/network_cmd_factory.h"
#include "json/json_main.h"
#include "support/fake_network_cmd.h"
#include "support/game_cmd_fixture.h"
#include "support/map_cmd_fixture.h"
#include "support/recording_network_cmd_factory.h"

namespace game {
namespace {

// 2026-06-01 12:00:00 UTC.
constexpr int64_t kTravelNowMs = 1'780'315'200'000;
// The fixture, the player's JSON and the expected times all start from this one instant, so the
// expectations can be exact instead of allowing for a moving clock.
const base::DateTime kTravelNow =
    base::DateTime::UnixEpoch() + base::TimeSpan::FromMilliseconds(kTravelNowMs);

// Seconds become whole milliseconds, cut toward zero: 8.1 gives 8100 ms. Negative seconds give a
// time before kTravelNow, as for a journey already under way.
base::DateTime TravelAt(double seconds) {
  return kTravelNow + base::TimeSpan::FromMilliseconds(static_cast<int64_t>(seconds * 1000));
}
// The same scale as TravelAt, but as Unix milliseconds in text, ready to be spliced into the JSON
// that the player and the answers are read from.
std::string TravelMs(int64_t seconds) { return std::to_string(kTravelNowMs + seconds * 1000); }

// The PvE map repeats every 5 cells across: x mod 5 gives a forest (0, 4), an empty tile (1),
// the homebase (2) and an event tile (3). Walking 5 s a cell, running 7.5 s and 2 energy a cell,
// a refill for 10 crystals, a cancel for 2 while more than 5 s are left; one rule up to 40
// energy. The horse: 2 s a cell, 40 energy.
constexpr const char* kTravelStatic = R"({
  "h":{"li":[{"e":0,"m":50,"y":2}]},
  "tr":{"t":[{"i":1,"s":30,"o":2,"p":6,"e":{"e":40,"p":3}}],"m":1,"d":1},
  "m":{"c":5,"r":7.5,"e":2,"l":{"g":10},"m":{"g":2},"s":50000000,"j":[{"d":40,"e":163,"s":[]}]},
  "p":{"m":{"Size":{"x":5,"y":1},"Origin":{"x":0,"y":0},
            "Tiles":[{"s":{"i":800}},{},{"s":{"i":700}},{"v":{}},{"s":{"i":800}}]}},
  "s":{"s":[],"t":[{"i":700},{"i":800,"p":{}}],"v":[],"b":[]}})";

// The player 7 stands on the map at the sector (scene 1, at (100, 100)) with 40 energy and 50
// crystals; the forest 9 lies at (104, 100), a location 12 at (101, 100) on an empty tile. The
// active horse 1 (30 energy) stands at the sector. One trace by scenes, home to the forest.
std::string TravelPlayer() {
  // The tests lean on several of these numbers. The next scene id is 13, just above the highest
  // location 12, and the next inventory id is 5. The loaded trace runs along the very route that
  // most tests travel. The two times in the horse's record lie one hour before and five hours
  // after kTravelNow.
  return std::string(R"({"t":)") + TravelMs(0) + R"(,
  "cc":{"r":{"g":50}},
  "cd":{"r":1000,"v":1000},
  "ac":{"lv":1,"b":{"hp":5}},
  "st":{"t":{}},
  "ii":{"i":5},
  "md":{"s":{"1":{"p":{"x":100,"y":100}},"9":{"p":{"x":104,"y":100},"k":1},
             "12":{"p":{"x":101,"y":100},"k":1}},
        "e":40,"so":{"o":{"i":7,"t":0},"s":1},
        "t":[{"f":{"i":7,"t":0},"r":1,"t":{"i":7,"t":0},"o":9}]},
  "sd":{"i":13,"so":{"i":1,"t":700,"sx":10,"sy":10},
        "sp":[{"i":9,"t":800,"sx":10,"sy":10},{"i":12,"t":800,"sx":10,"sy":10}]},
  "tr":{"n":2,"t":[{"i":1,"t":1,"s":1,"e":{"e":30},"a":{"f":)" +
         TravelMs(-3600) + R"(,"u":)" + TravelMs(5 * 3600) +
         R"(},"o":{"f":{"i":7,"t":0},"h":1}}]}})";
}

// Each test gets its own fixture and so starts from the same loaded player. The usual path is to
// take a hash, capture the network command, execute, check what was applied locally, then answer
// or reject and compare the hash again.
class TravelCmdsTest : public test::MapCmdFixture {
 protected:
  // The settings go in before the player is loaded. The limit of 10 lies well above the two traces
  // that the longest list here reaches, so trimming plays no part in the counts.
  TravelCmdsTest() : MapCmdFixture(kTravelNow, kTravelStatic) {
    auto mapSettings = std::make_shared<MapSettings>();
    mapSettings->MaxTracesCount = 10;
    settings->Put(mapSettings);
    Load(TravelPlayer());
  }

  // Looks the horse up through the data at each call, so a check made after a rejection reads the
  // record held at that moment and not a reference kept from before.
  Transport& Horse() { return *data->TransportData->Transports->at(0); }
  // A journey home → forest with horse 1, from `departed` to `arrives` seconds from now.
  void Travelling(double departed, double arrives) {
    // Builds the state directly, without running MoveToSceneCmd: nothing is sent, no crystals are
    // spent and no trace is added. The single trace in such tests is therefore the loaded one.
    auto journey = std::make_shared<UserMapStateMoving>();
    journey->From(EntityId::User(7), 1)
        .To(EntityId::User(7), 9)
        .Time(TravelAt(departed), TravelAt(arrives))
        .Transport(1);
    // The hero's journey and the horse's own state are separate records, and both must say moving.
    // Cancelling also returns the horse, which fails if the horse stands.
    Map().Set(journey);
    (void)Horse().Move(EntityId::User(7), 9);
  }
};

TEST_F(TravelCmdsTest, AJourneyToOwnSceneStartsAtOnceWithTheHorseAndIsUndoneOnRejection) {
  const int32_t before = Hash();
  // The reference is bound before Execute because the command fills the slot while it runs. That
  // is why the tests check both the pointer and its input: together they tell a sent command from
  // one that was never sent.
  auto& network = Capture<MoveToSceneIn, MoveToSceneOut>();
  std::make_shared<MoveToSceneCmd>(std::make_shared<Vec2IntRef>(104, 100), false)->Execute();
  ASSERT_TRUE(network && network->input);
  EXPECT_EQ(network->input->ServerMethod, "MapManager.MoveToScene");
  // Comparing the text pins more than the values: it fixes the key order and shows that zero flags
  // are written out and not dropped.
  EXPECT_EQ(json::ToJsonStr(network->input->Value.Value), R"({"p":{"x":104,"y":100},"f":0,"r":0})");
  ASSERT_TRUE(Map().IsMoving());
  const UserMapStateMoving& journey = *Map().MovingState();
  EXPECT_EQ(journey.ToSceneId, 9);
  // The command was given just a target and a flag, so it picked the active horse by itself.
  EXPECT_EQ(journey.TransportId, 1);
  EXPECT_EQ(journey.DepartureTime, kTravelNow);
  EXPECT_EQ(journey.ArriveTime, TravelAt(8));  // 4 cells at the horse's 2 s
  EXPECT_TRUE(Horse().IsMoving());
  EXPECT_EQ(Map().Energy(), 40);  // walking costs nothing

  // The rejection takes the moving state away, and journey refers into that state. From here on
  // the checks must go through Map() again.
  Reject(*network);
  EXPECT_TRUE(Map().IsOutScene());
  EXPECT_TRUE(Horse().IsLocatedAt(EntityId::User(7), 1));
  // The hash catches leftovers that the two checks above don't name, such as an energy or a
  // counter that was not put back.
  EXPECT_EQ(Hash(), before);
}

TEST_F(TravelCmdsTest, AnAcceptedJourneyTakesTheServersTimesCountsTracesAndPlansTheArrival) {
  auto& network = Capture<MoveToSceneIn, MoveToSceneOut>();
  std::make_shared<MoveToSceneCmd>(std::make_shared<Vec2IntRef>(104, 100), true)->Execute();
  ASSERT_TRUE(network && network->input);
  // The loaded 50 less 10 for the refill, already taken while the answer is still outstanding.
  EXPECT_EQ(user->Account()->Resources().Crystals, 40);  // the refill
  MoveToSceneOut out;
  // The server's times are shifted by 0.1 s from the local ones, which are 0 and 8 s. Equal times
  // would let the arrival check pass even if the answer were ignored.
  out.DepartureTime = TravelAt(0.1);
  out.ArrivalTime = TravelAt(8.1);
  network->Ok(Answer(out));
  network->Finished();
  EXPECT_EQ(Map().MovingState()->ArriveTime, TravelAt(8.1));
  // The loaded trace already leads to forest 9. A size of 2 shows that a repeated route gets an
  // entry of its own and is not merged with the old one.
  ASSERT_EQ(Map().Traces().size(), 2u);
  EXPECT_TRUE(Map().Traces()[1]->IsTo(EntityId::User(7), 9));
  // Movements are counted under 800, the type of the target scene, and not under its id 9.
  EXPECT_EQ(data->StatsData->SceneMovements[800], 1);
  const auto planned = pushes->Notifications();
  ASSERT_EQ(planned.size(), 1u);
  // The cancelling test expects a cancel for this same id. The two must stay equal, or a cancelled
  // journey would leave its arrival push behind.
  EXPECT_EQ(planned[0]->Id(), 33554439);
  EXPECT_EQ(planned[0]->TypeId(), LocalNotificationTypeId::UserArrivedOnLocation);
  // Measured from the present to the server's arrival, 8.1 s, and not to the local estimate of 8
  // s.
  EXPECT_EQ(planned[0]->Delay(), base::TimeSpan::FromMilliseconds(8100));
}

TEST_F(TravelCmdsTest, AJourneyToAnUnchartedTileWaitsForTheLocationTheServerAdds) {
  const int32_t before = Hash();
  auto& network = Capture<MoveToSceneIn, MoveToSceneOut>();
  // 110 mod 5 is 0, a forest tile, but no known scene lies there. Without a scene id there is no
  // journey to start locally, so the request goes out alone.
  std::make_shared<MoveToSceneCmd>(std::make_shared<Vec2IntRef>(110, 100), false)->Execute();
  ASSERT_TRUE(network && network->input);
  EXPECT_EQ(Hash(), before);  // nothing local yet
  EXPECT_TRUE(Map().IsOutScene());

  auto out = *json::FromJsonStr<MoveToSceneOut>(
      R"({"d":)" + TravelMs(0) + R"(,"a":)" + TravelMs(20) +
      R"(,"s":{"i":20,"t":800,"sx":10,"sy":10,"ic":{"i":30,"n":1,"g":{}}}})");
  network->Ok(Answer(out));
  network->Finished();
  // The counter moves from 13 to one past the added scene 20, so that a later local id cannot
  // collide with it. The inventory counter does the same with container 30 and goes from 5 to 31.
  EXPECT_EQ(data->SceneData->NextSceneId, 21);
  EXPECT_EQ(user->Inventories()->NextInventoryId(), 31);
  ASSERT_NE(Map().PositionOf(20), nullptr);
  // The answer holds no map position for the scene, so this one comes from the target of the
  // request.
  EXPECT_EQ(*Map().PositionOf(20), Vec2IntRef(110, 100));
  EXPECT_EQ(data->MapData->ScenePositions[20]->Kind, UserScenePositionKind::Virtual);
  ASSERT_TRUE(Map().IsMoving());
  EXPECT_EQ(Map().MovingState()->ToSceneId, 20);
  // The journey starts with the server's arrival time. It agrees with the local rule: 10 cells at
  // 2 s.
  EXPECT_EQ(Map().MovingState()->ArriveTime, TravelAt(20));
}

TEST_F(TravelCmdsTest, AnAddedLocationWithoutItsContainerChangesNothing) {
  const int32_t before = Hash();
  auto& network = Capture<MoveToSceneIn, MoveToSceneOut>();
  std::make_shared<MoveToSceneCmd>(std::make_shared<Vec2IntRef>(110, 100), false)->Execute();
  // Unlike the previous test's answer, this scene comes without its container under ic.
  auto out = *json::FromJsonStr<MoveToSceneOut>(R"({"d":)" + TravelMs(0) + R"(,"a":)" +
                                                TravelMs(20) + R"(,"s":{"i":20,"t":800}})");
  network->Ok(Answer(out));
  network->Finished();
  EXPECT_EQ(Hash(), before);
  // Still 13 and not 21, so scene 20 was not half added before the answer was refused.
  EXPECT_EQ(data->SceneData->NextSceneId, 13);
  EXPECT_FALSE(Map().IsMoving());
  EXPECT_TRUE(autoRefresh->ForceRefreshRequired()) << "the next poll brings the whole state";
}

TEST_F(TravelCmdsTest, AJourneyAnswerWithoutItsTimesChangesNothingAndAsksForTheWholeState) {
  // Each refused answer leaves the model as it was, so the cases run one after the other.
  const int32_t before = Hash();
  // The three cases are a missing arrival, a missing departure and both missing. One time alone is
  // not enough to accept a journey.
  for (const char* answer : {R"({"d":1000})", R"({"a":1000})", "{}"}) {
    SCOPED_TRACE(answer);
    // The flag stays set after a refused answer. Without this reset, later passes would find it
    // true and prove nothing.
    autoRefresh->SetForceRefreshRequired(false);
    auto& network = Capture<MoveToSceneIn, MoveToSceneOut>();
    std::make_shared<MoveToSceneCmd>(std::make_shared<Vec2IntRef>(104, 100), false)->Execute();
    ASSERT_TRUE(network && network->input);
    network->Ok(Answer(*json::FromJsonStr<MoveToSceneOut>(answer)));
    network->Finished();
    // Scene 9 is known locally, so the journey had already begun when the answer came. The equal
    // hash shows that it was taken back and not merely left unconfirmed.
    EXPECT_EQ(Hash(), before);
    EXPECT_TRUE(Map().IsOutScene());
    EXPECT_TRUE(autoRefresh->ForceRefreshRequired());
  }

  Travelling(-40, 60);
  // A new baseline is needed, because Travelling has changed the model since the first hash.
  const int32_t travelling = Hash();
  autoRefresh->SetForceRefreshRequired(false);
  auto& network = Capture<MoveFastIn, MoveFastOut>();
  std::make_shared<MoveFastCmd>(false)->Execute();
  ASSERT_TRUE(network && network->input);
  network->Ok(Answer(*json::FromJsonStr<MoveFastOut>(R"({"d":1000})")));
  network->Finished();
  EXPECT_EQ(Hash(), travelling);
  // The local speed-up had moved the arrival to 18 s. Being back at 60 s shows that it was undone.
  EXPECT_EQ(Map().MovingState()->ArriveTime, TravelAt(60));
  EXPECT_TRUE(autoRefresh->ForceRefreshRequired());
}

TEST_F(TravelCmdsTest, MovesTheRulesRefuseAreNeverSent) {
  struct Case {
    const char* name;
    std::shared_ptr<Vec2IntRef> target;
    const char* failure;
  };
  // The tile follows from x mod 5: 103 gives the event tile, 102 the homebase and 101 the empty
  // tile, where location 12 lies all the same. 300 gives an ordinary forest, so what stands
  // against it is the distance of 200 cells.
  const Case cases[] = {
      {"no target", nullptr, "0 Invalid input: target position is not specified."},
      {"an event tile without a location", std::make_shared<Vec2IntRef>(103, 100),
       "503 Couldn't get a scene at (103; 100)."},
      {"the homebase tile without a scene", std::make_shared<Vec2IntRef>(102, 100),
       "0 Cannot move to nonexistent homebase."},
      {"a scene on an empty tile", std::make_shared<Vec2IntRef>(101, 100),
       "0 Empty tile at (101; 100)."},
      {"beyond every rule", std::make_shared<Vec2IntRef>(300, 100), "165 Distance is too long."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t before = Hash();
    auto& network = Capture<MoveToSceneIn, MoveToSceneOut>();
    std::make_shared<MoveToSceneCmd>(c.target, false)->Execute();
    EXPECT_FALSE(network && network->input);
    // Failure() gives the code and the message in one string, so both are pinned, and with them
    // which rule refused the move.
    EXPECT_EQ(Failure(), c.failure);
    EXPECT_EQ(Hash(), before);
  }
}

TEST_F(TravelCmdsTest, SpeedingUpKeepsTheShareDoneAndIsUndoneOnRejection) {
  // 40 s of a 100 s walk done; the run takes 4 cells at 7.5 s: 30 s.
  Travelling(-40, 60);
  const int32_t before = Hash();
  auto& network = Capture<MoveFastIn, MoveFastOut>();
  std::make_shared<MoveFastCmd>(false)->Execute();
  ASSERT_TRUE(network && network->input);
  EXPECT_EQ(network->input->ServerMethod, "MapManager.MoveFast");
  const UserMapStateMoving& journey = *Map().MovingState();
  // 40 s of 100 s is a share of 0.4, and 0.4 of the 30 s run is 12 s. The departure is therefore
  // moved to 12 s ago and the arrival to 18 s ahead, which keeps the hero at the same point of the
  // route.
  EXPECT_EQ(journey.DepartureTime, TravelAt(-12));
  EXPECT_EQ(journey.ArriveTime, TravelAt(18));
  EXPECT_TRUE(journey.IsMovingFast);
  // 8 energy for the whole route, 60 % of it left: 4.8 from the horse.
  EXPECT_DOUBLE_EQ(Horse().EnergyInfo->Energy, 25.2);
  // The horse pays for the run, so the player's own energy stays at 40.
  EXPECT_EQ(Map().Energy(), 40);

  Reject(*network);
  EXPECT_EQ(Hash(), before);
  EXPECT_FALSE(Map().MovingState()->IsMovingFast);
  EXPECT_EQ(Map().MovingState()->ArriveTime, TravelAt(60));
}

TEST_F(TravelCmdsTest, ASecondSpeedUpAndAJourneyWithNothingLeftAreRefused) {
  Travelling(-40, 60);
  Map().MovingState()->IsMovingFast = true;
  auto& network = Capture<MoveFastIn, MoveFastOut>();
  std::make_shared<MoveFastCmd>(false)->Execute();
  EXPECT_EQ(Failure(), "160 Player already moving fast");
  // Cleared so that the second command gets past the refusal for moving fast and meets the next
  // one.
  Map().MovingState()->IsMovingFast = false;
  // An arrival at the present moment leaves zero time to shorten, which counts as finished.
  Map().MovingState()->ArriveTime = kTravelNow;
  std::make_shared<MoveFastCmd>(false)->Execute();
  EXPECT_EQ(Failure(), "154 Invalid current state");
  // One slot serves both commands, so this covers the two refusals together.
  EXPECT_FALSE(network && network->input);
}

TEST_F(TravelCmdsTest, CancellingNeedsMoreThanTheLeastTimeLeft) {
  // Exactly 5 s are left, which is the limit itself. The comparison is strict, so this is refused,
  // while the 6 s of the next test pass.
  Travelling(-10, 5);
  auto& network = Capture<void, void>();
  std::make_shared<CancelMovementCmd>()->Execute();
  EXPECT_FALSE(network && network->input);
  EXPECT_EQ(Failure(), "501 Arrives in less (or equal) than 00:00:05.");
}

TEST_F(TravelCmdsTest, CancellingTurnsTheHeroAndTheHorseBackAndIsUndoneOnRejection) {
  Travelling(-10, 6);
  const int32_t before = Hash();
  auto& network = Capture<void, void>();
  std::make_shared<CancelMovementCmd>()->Execute();
  ASSERT_TRUE(network && network->input);
  EXPECT_EQ(network->input->ServerMethod, "MapManager.CancelMovement");
  ASSERT_TRUE(Map().IsOutScene());
  // The hero is back at the departure scene at once; there is no journey home.
  EXPECT_EQ(Map().OutSceneState()->SceneId, 1);
  EXPECT_TRUE(Horse().IsLocatedAt(EntityId::User(7), 1));
  // The loaded trace has the same ends as the cancelled journey and is removed along with it.
  EXPECT_TRUE(Map().Traces().empty());
  // The loaded 50 less 2 for the cancel.
  EXPECT_EQ(user->Account()->Resources().Crystals, 48);
  // The push is cancelled through the main thread's queue, so the queue must run before the calls
  // are read.
  mainThreadEvents.Drain();
  EXPECT_EQ(pushes->Calls(), (std::vector<std::string>{"Cancel 33554439"}));

  Reject(*network);
  EXPECT_EQ(Hash(), before);
  EXPECT_TRUE(Map().IsMoving());
  EXPECT_EQ(Map().Traces().size(), 1u);
}

// The journey names a horse that stands already: the crystals were spent and the hero turned
// back before its return fails, and both come back; nothing is sent.
TEST_F(TravelCmdsTest, ACancelFailingAtTheHorseTakesBackTheCrystalsAndTheTurn) {
  Travelling(-10, 6);
  (void)Horse().Return();
  // Taken after the horse's return, so the mismatched state is the baseline that the failed cancel
  // must restore.
  const int32_t before = Hash();
  const double crystals = user->Account()->Resources().Crystals;
  auto& network = Capture<void, void>();
  std::make_shared<CancelMovementCmd>()->Execute();
  EXPECT_FALSE(network && network->input);
  EXPECT_EQ(Failure(), "3 Invalid transport state: must be moving.");
  EXPECT_EQ(Hash(), before);
  EXPECT_TRUE(Map().IsMoving());
  EXPECT_EQ(Map().Traces().size(), 1u);
  EXPECT_EQ(user->Account()->Resources().Crystals, crystals);
  // Draining first gives the empty list its meaning: a cancel still waiting in the queue would not
  // show up in Calls().
  mainThreadEvents.Drain();
  EXPECT_TRUE(pushes->Calls().empty()) << "the arrival push stays";
}

}  // namespace
}  // namespace game
