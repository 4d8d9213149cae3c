// The map's timed events: a journey's arrival, an event destination that expires first, and the
// moment the hero's energy becomes full.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/map/events/n_event_stop_moving.h"
#include "game/models/gameplay/modules/map/events/n_event_user_arrived.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"
#include "game/models/gameplay/modules/transports/user_transport_data.h"
#include "game/models/gameplay/normalization/n_event.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/fake_auto_refresh.h"
#include "support/fake_gameplay_model.h"
#include "support/fake_time_service.h"
#include "support/map_services_bed.h"
#include "support/modules_user.h"
#include "support/recording_event_queue.h"
#include "support/scoped_service.h"

namespace game {
namespace {

// 2026-06-01 12:00:00 UTC.
constexpr int64_t kJourneyStartMs = 1'780'315'200'000;
const base::DateTime kJourneyStart =
    base::DateTime::UnixEpoch() + base::TimeSpan::FromMilliseconds(kJourneyStartMs);

// Turns an offset in whole seconds into an absolute time, so the journey reads as arrival at
// JourneyAt(100) and expiry of location 11 at JourneyAt(200).
base::DateTime JourneyAt(int64_t seconds) {
  return kJourneyStart + base::TimeSpan::FromSeconds(seconds);
}

// Level 1: pool 50, 2 a minute; level 2 restores nothing. Scene type 800 is PvE, 900 an event.
constexpr const char* kJourneyStatic = R"({
  "h":{"li":[{"e":0,"m":50,"y":2},{"e":100,"m":60,"y":0}]},
  "tr":{"t":[{"i":1,"o":2,"e":{"e":40,"p":3}}]},
  "s":{"s":[],"v":[],"b":[],"t":[{"i":700},{"i":800,"p":{}},{"i":900,"p":{"v":{}}}]}})";

// The player 7 rides with horse 1 from the forest (PvE scene 9, no expiry) home to the sector
// (scene 1), arriving at +100 s; an event location 11 expires at +200 s. The hero's energy is
// full at the start.
std::string JourneyPlayer() {
  // The times are spliced in as epoch milliseconds, so they all move with kJourneyStartMs. The
  // journey is stored twice, as the map's "sm" and as the horse's "m", so a test that redirects it
  // has to change both records.
  return std::string(R"({"t":)") + std::to_string(kJourneyStartMs) + R"(,
  "cd":{"r":1000,"v":1000},
  "ac":{"lv":1,"b":{"hp":5}},
  "md":{"s":{"1":{"p":{"x":100,"y":100}},"9":{"p":{"x":104,"y":103},"k":1},
             "11":{"p":{"x":90,"y":100},"k":1}},
        "e":50,"sm":{"f":{"i":7,"t":0},"h":9,"t":{"i":7,"t":0},"x":1,
                     "d":)" +
         std::to_string(kJourneyStartMs) + R"(,"a":)" + std::to_string(kJourneyStartMs + 100'000) +
         R"(,"k":0,"m":{"p":{"x":3,"y":4},"a":0},"p":1}},
  "sd":{"so":{"i":1,"t":700,"sx":10,"sy":10},
        "sp":[{"i":9,"t":800,"sx":10,"sy":10},
              {"i":11,"t":900,"sx":10,"sy":10,"u":)" +
         std::to_string(kJourneyStartMs + 200'000) + R"(}]},
  "tr":{"t":[{"i":1,"t":1,"e":{"e":20},"a":{"f":0,"u":0},
              "m":{"f":{"i":7,"t":0},"h":9,"t":{"i":7,"t":0},"x":1}}]}})";
}

// The services come from a base class and are therefore set up before the members and torn down
// after them. The destructor disposes the player while the model, the data and the services still
// exist.
class MapTimedEventsTest : public ::testing::Test, protected test::MapServicesBed {
 protected:
  MapTimedEventsTest() : MapServicesBed(kJourneyStatic, kJourneyStart) {
    auto read = json::FromJsonStr<UserGameData>(JourneyPlayer());
    // An ASSERT macro returns from its function and cannot be used in a constructor, so an
    // unreadable record is reported by throwing.
    if (!read) throw std::runtime_error("the player did not read");
    data = std::make_shared<UserGameData>(std::move(*read));
    user = std::make_shared<test::ModulesUser>(model, data);
    // PostProcess is given only the model and a time, so the model has to hold the same player
    // whose data the tests inspect.
    model.player = user;
  }
  ~MapTimedEventsTest() override { user->Dispose(); }

  // Asks for the earliest event due up to and including the given time, or null when there is
  // none. With the arrival at +100 s, asking at +99 s gives null and asking at +100 s gives the
  // arrival.
  std::unique_ptr<INEvent<IGameplayModel>> Next(base::DateTime time) {
    return data->MapData->GetNextEvent(model, time);
  }
  SpMapWrapper& Map() { return *user->Map(); }
  Transport& Horse() { return *data->TransportData->Transports->at(0); }

  test::FakeGameplayModel model;
  std::shared_ptr<UserGameData> data;
  std::shared_ptr<test::ModulesUser> user;
};

TEST_F(MapTimedEventsTest, TheMapPartIsOneOfThePlayersNormalizables) {
  INormalizable<IGameplayModel>* normalizable = data->MapData.get();
  EXPECT_NE(normalizable, nullptr);
  EXPECT_EQ(Next(JourneyAt(99)), nullptr);
}

TEST_F(MapTimedEventsTest, ArrivingPlacesTheHeroAndTheHorseAndRemovesThePveDeparture) {
  // Asked at +150 s, the event still carries its own time of +100 s, not the time of the question.
  auto next = Next(JourneyAt(150));
  ASSERT_NE(dynamic_cast<NEventUserArrived*>(next.get()), nullptr);
  EXPECT_EQ(next->Time(), JourneyAt(100));
  EXPECT_EQ(dynamic_cast<NEventUserArrived&>(*next).Destination().Id(), 1);
  // Taken before PostProcess, which ends the journey and with it the moving state that holds the
  // place.
  const auto place = data->MapData->MovingState->Place;

  next->PostProcess(model, JourneyAt(0));

  EXPECT_FALSE(Map().IsMoving());
  ASSERT_TRUE(Map().OutSceneState());
  EXPECT_EQ(Map().OutSceneState()->SceneId, 1);
  // Compares pointers: the place object of the journey is handed on to the new state, not rebuilt.
  EXPECT_EQ(Map().OutSceneState()->PlayerPlace, place);
  EXPECT_TRUE(Horse().IsLocatedAt(EntityId::User(7), 1));
  // Scene 9 has no expiry, so it goes once the hero has left it, and its position on the map goes
  // with it.
  EXPECT_EQ(user->Scenes()->One(EntityId::User(7), 9), nullptr);
  EXPECT_EQ(Map().PositionOf(9), nullptr);
  // The events are searched for by name, so their order and any further events in the queue do not
  // matter here.
  const auto recorded = events->Recorded();
  EXPECT_NE(
      std::find(recorded.begin(), recorded.end(), "MapWrapper.OnChanged(IGameplayModelReadonly)"),
      recorded.end());
  EXPECT_NE(
      std::find(recorded.begin(), recorded.end(), "Transports.OnChanged(IGameplayModelReadonly)"),
      recorded.end());
}

TEST_F(MapTimedEventsTest, ArrivingAtTheRaidedSceneEntersItAndMountsTheHorse) {
  // The old modules are released before the record is changed, and new ones are then built over
  // the changed data, raided scene included.
  user->Dispose();
  data->SceneData->PvpScene =
      json::FromJsonStr<std::shared_ptr<Scene>>(R"({"i":20,"t":700,"sx":10,"sy":10})");
  data->MapData->MovingState->To(EntityId::User(7), 20);
  // The horse keeps its own destination, which has to agree with the hero's for it to end up in
  // scene 20 as well.
  Horse().MovingState->ToSceneId = 20;
  user = std::make_shared<test::ModulesUser>(model, data);
  model.player = user;

  auto next = Next(JourneyAt(150));
  ASSERT_NE(dynamic_cast<NEventUserArrived*>(next.get()), nullptr);
  next->PostProcess(model, JourneyAt(0));

  // Unlike an arrival at the sector, which leaves the hero out of scene, this one goes straight
  // into the scene, at the journey's place (3, 4).
  ASSERT_TRUE(Map().IsInScene());
  EXPECT_EQ(Map().InSceneState()->SceneId, 20);
  const auto player = user->Scenes()->PvpScene()->Player();
  ASSERT_NE(player, nullptr);
  ASSERT_NE(player->Place, nullptr);
  EXPECT_EQ(player->Place->X(), 3);
  EXPECT_EQ(player->Place->Y(), 4);
  EXPECT_TRUE(Horse().IsLocatedAt(EntityId::User(7), 20));
  EXPECT_EQ(data->TransportData->MountedTransportId, 1);
}

TEST_F(MapTimedEventsTest, ADepartureThatStillHasAnExpiryStays) {
  (*data->SceneData->PveScenes)[0]->ActiveUntil = JourneyAt(1000);
  // The bound is inclusive, so asking at exactly +100 s already yields the arrival. Scene 9 now
  // expires only at +1000 s and has to survive it.
  Next(JourneyAt(100))->PostProcess(model, JourneyAt(0));
  EXPECT_NE(user->Scenes()->One(EntityId::User(7), 9), nullptr);
}

TEST_F(MapTimedEventsTest, AnEventDestinationExpiringFirstOrAtTheArrivalEndsTheJourney) {
  data->MapData->MovingState->To(EntityId::User(7), 11);
  Horse().MovingState->ToSceneId = 11;
  // An expiry at 200 lets the hero arrive at 100, one at 100 ties and the stop wins, and one at 60
  // stops the journey at 60.
  for (const int64_t expiry : {200, 100, 60}) {
    SCOPED_TRACE(expiry);
    data->MapData->MovingState->ArriveTime = JourneyAt(100);
    (*data->SceneData->PveScenes)[1]->ActiveUntil = JourneyAt(expiry);
    auto next = Next(JourneyAt(300));
    const bool stops = expiry <= 100;
    EXPECT_EQ(dynamic_cast<NEventStopMoving*>(next.get()) != nullptr, stops);
    EXPECT_EQ(next->Time(), JourneyAt(std::min<int64_t>(expiry, 100)));
  }
  // The loop leaves the expiry at +60 s, so this event is the stop. Hero and horse go back to the
  // departure scene 9, and no place is kept because the one in the journey belonged to the
  // destination.
  Next(JourneyAt(300))->PostProcess(model, JourneyAt(0));
  EXPECT_EQ(Map().OutSceneState()->SceneId, 9);
  EXPECT_EQ(Map().OutSceneState()->PlayerPlace, nullptr);
  EXPECT_TRUE(Horse().IsLocatedAt(EntityId::User(7), 9));
}

TEST_F(MapTimedEventsTest, TheMomentTheEnergyIsFullComesBeforeALaterArrival) {
  // 10 below the pool at 2 a minute: full 5 minutes after the normalization time.
  data->MapData->Energy = 40;
  // The energy would be full at +300 s, but the arrival at +100 s is earlier and is returned
  // first.
  auto next = Next(JourneyAt(400));
  ASSERT_NE(next, nullptr);
  EXPECT_NE(dynamic_cast<NEventUserArrived*>(next.get()), nullptr);
  // With the arrival put off to +400 s, the energy moment at +300 s becomes the earlier of the
  // two.
  data->MapData->MovingState->ArriveTime = JourneyAt(400);
  next = Next(JourneyAt(400));
  ASSERT_NE(next, nullptr);
  EXPECT_NE(dynamic_cast<NEventEmpty*>(next.get()), nullptr);
  EXPECT_EQ(next->Time(), JourneyAt(300));
  // Within 0.001 of full there is no such moment; a level that restores nothing has none either.
  data->MapData->Energy = 49.9995;
  EXPECT_NE(dynamic_cast<NEventUserArrived*>(Next(JourneyAt(400)).get()), nullptr);
  data->MapData->Energy = 10;
  // At level 2 the pool is 60 and nothing is restored, so 10 energy never becomes full and only
  // the arrival is left.
  data->HeroData->Level = 2;
  EXPECT_NE(dynamic_cast<NEventUserArrived*>(Next(JourneyAt(400)).get()), nullptr);
  // With neither a journey nor any restoring there is no event, however far ahead the question
  // reaches.
  data->MapData->MovingState = nullptr;
  EXPECT_EQ(Next(JourneyAt(100'000)), nullptr);
}

}  // namespace
}  // namespace game
