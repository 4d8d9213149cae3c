// The player's map wrapper: state edits and their undo, travel times and prices, the energy pool
// shared with the active transports, the leaving rules and the traces.

#include "game/models/gameplay/modules/map/sp_map_wrapper.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/effects/user_effect_data.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/stats/user_stats_data.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"
#include "game/models/gameplay/modules/transports/user_transport_data.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/models/gameplay/user_common_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/error_text.h"
#include "support/fake_auto_refresh.h"
#include "support/fake_gameplay_model.h"
#include "support/fake_time_service.h"
#include "support/map_services_bed.h"
#include "support/modules_user.h"
#include "support/recording_event_queue.h"
#include "support/scoped_service.h"

namespace game {
namespace {

const base::DateTime kMapNow(2026, 6, 1, 12, 0, 0);

// Level 1: pool 50, 2 a minute; level 2: pool 60. The horse type: 2 s a cell, 40 energy. The map:
// walking 5 s, running 1 s and 2 energy a cell, a refill for 10 crystals, a cancel for 2, the rules
// "up to 20" (163) and "up to 100" (164, needs object type 5 in the sector).
constexpr const char* kMapStaticData = R"({
  "h":{"li":[{"e":0,"m":50,"y":2},{"e":100,"m":60,"y":2}]},
  "tr":{"t":[{"i":1,"o":2,"e":{"e":40,"p":3}}]},
  "m":{"c":5,"r":1,"e":2,"l":{"g":10},"m":{"g":2},"s":50000000,
       "j":[{"d":20,"e":163,"s":[]},{"d":100,"e":164,"s":[5]}],"q":5}})";

// The player 7: the sector (scene 1) at (100, 100), a forest (scene 9) at (104, 103) and an
// outpost (scene 4) at (130, 100); out of scene at the sector; 30 energy; two active horses with
// 20 and 25 energy and an inactive one with 10; 50 crystals.
constexpr const char* kMapPlayer = R"({
  "cc":{"r":{"g":50}},
  "cd":{"r":1000,"v":1000},
  "ac":{"lv":1,"b":{"hp":5}},
  "md":{"s":{"1":{"p":{"x":100,"y":100}},"9":{"p":{"x":104,"y":103},"k":1},
             "4":{"p":{"x":130,"y":100}}},
        "e":30,"so":{"o":{"i":7,"t":0},"s":1}},
  "sd":{"so":{"i":1,"t":1,"sx":10,"sy":10}},
  "tr":{"t":[{"i":1,"t":1,"e":{"e":20},"a":{"f":0,"u":0},"o":{"f":{"i":7,"t":0},"h":1}},
             {"i":2,"t":1,"e":{"e":25},"a":{"f":0,"u":0}},
             {"i":3,"t":1,"e":{"e":10}}]},
  "st":{"t":{}}})";

// Each test works on a fresh player read from kMapPlayer. Tests change the record through data and
// act through the wrappers, which read the same objects, so an edit shows in the next call.
class SpMapWrapperTest : public ::testing::Test, protected test::MapServicesBed {
 protected:
  SpMapWrapperTest() : MapServicesBed(kMapStaticData, kMapNow) { SignIn(); }
  ~SpMapWrapperTest() override {
    if (user) user->Dispose();
  }

  // The player from kMapPlayer after `edit` changed its record.
  void SignIn(const std::function<void(UserGameData&)>& edit = {}) {
    if (user) user->Dispose();
    auto read = json::FromJsonStr<UserGameData>(kMapPlayer);
    if (!read) throw std::runtime_error("the player did not read");
    data = std::make_shared<UserGameData>(std::move(*read));
    if (edit) edit(*data);
    user = std::make_shared<test::ModulesUser>(model, data);
    model.player = user;
    // Empties the queue of whatever signing in raised, so a test sees only the events of its own
    // edits.
    events->Deliver();
  }

  void PutSettings(const MapSettings& value) {
    // The service gets a copy, so changing the test's own settings object has no effect until it
    // is put again.
    settings->Put(std::make_shared<MapSettings>(value));
  }

  // Looked up on each call because SignIn replaces the player; a reference kept across it would
  // point to the old wrapper.
  SpMapWrapper& Map() { return *user->Map(); }
  Transport& Horse(size_t index) { return *data->TransportData->Transports->at(index); }
  // The whole map part as text, which lets a test show that an undo restored every serialized
  // field.
  std::string Json() { return json::ToJsonStr(*data->MapData); }

  test::FakeGameplayModel model;
  std::shared_ptr<UserGameData> data;
  std::shared_ptr<test::ModulesUser> user;
};

TEST_F(SpMapWrapperTest, TheReadsAnswerFromTheMapPart) {
  const SpMapWrapperReadonly& map = Map();
  EXPECT_TRUE(map.IsOutScene());
  EXPECT_FALSE(map.IsInScene());
  EXPECT_FALSE(map.IsMoving());
  // Require takes the getter of the expected state and returns what it points to, or throws an
  // error naming the state type that is missing.
  EXPECT_EQ(map.Require(&SpMapWrapperReadonly::OutSceneState).SceneId, 1);
  EXPECT_EQ(test_support::ErrorText<core::LogicException>(
                [&] { map.Require(&SpMapWrapperReadonly::MovingState); }),
            "Invalid map state: must be 'UserMapStateMoving'.");
  EXPECT_TRUE(map.Traces().empty());
  EXPECT_EQ(*map.PositionOf(9), Vec2IntRef(104, 103));
  EXPECT_EQ(map.PositionOf(5), nullptr);
  EXPECT_EQ(test_support::ErrorText<core::LogicException>([&] { map.RequiredPositionOf(5); }),
            "Position of a scene with id '5' was not found.");
  EXPECT_EQ(map.SceneId(Vec2IntRef(130, 100)), 4);
  EXPECT_FALSE(map.SceneId(Vec2IntRef(1, 1)).has_value());
  EXPECT_FALSE(map.SceneExists(Vec2IntRef(1, 1)));
  EXPECT_EQ(map.EventGivenTimes(901), 0);
  // No value means the player has no table of creation times at all. Once the table exists, an
  // event missing from it answers with the minimum time instead, so callers have to tell the two
  // apart.
  EXPECT_FALSE(map.EventTimeOf(901).has_value());
  data->MapData->EventsCreationTimes.emplace();
  EXPECT_EQ(map.EventTimeOf(901), base::DateTime::MinValue());
  EXPECT_EQ(map.OnCurrentMapRectChanged.Tag(), "MapWrapper.OnCurrentMapRectChanged");
  EXPECT_FALSE(map.AutoEnteringSceneId().has_value());
  // The edits go through Map() and are read back through the read-only reference, which is the
  // same object.
  Map().SetAutoEnteringSceneId(9);
  Map().SetCurrentMapRect(MapRectStruct(1, 2, 3, 4));
  EXPECT_EQ(map.AutoEnteringSceneId(), 9);
  EXPECT_EQ(map.CurrentMapRect(), MapRectStruct(1, 2, 3, 4));
}

TEST_F(SpMapWrapperTest, StateEditsKeepOneStateAndTheirUndoBringsTheOldOnesBack) {
  const std::string before = Json();
  const auto out = Map().OutSceneState();

  // Entering swaps the out-of-scene state for an in-scene one of the same scene 1, stamped with
  // the given time. A second Enter therefore finds no state to leave and throws.
  auto entered = Map().Enter(kMapNow);
  EXPECT_FALSE(Map().IsOutScene());
  ASSERT_TRUE(Map().IsInScene());
  EXPECT_EQ(Map().InSceneState()->SceneId, 1);
  EXPECT_EQ(Map().InSceneState()->FromTime, kMapNow);
  EXPECT_EQ(test_support::ErrorText<core::LogicException>([&] { Map().Enter(kMapNow); }),
            "The user must be out of scene.");

  auto pending = Map().Set(std::make_shared<UserMapStatePending>(EntityId::Location(3), 2));
  EXPECT_FALSE(Map().IsInScene());
  ASSERT_TRUE(Map().PendingState());
  // A pending state replaces another pending one, and its undo has to bring back that earlier one,
  // with scene 2, not the state before both.
  auto second = Map().Set(std::make_shared<UserMapStatePending>(EntityId::Location(3), 5));
  second->Undo(model);
  EXPECT_EQ(Map().PendingState()->SceneId, 2);
  pending->Undo(model);
  EXPECT_EQ(Map().PendingState(), nullptr);
  EXPECT_TRUE(Map().IsInScene());

  // The undos run in the reverse order of the edits. After the last one the very same out-of-scene
  // object is back and the serialized map part equals the snapshot.
  entered->Undo(model);
  EXPECT_EQ(Map().OutSceneState(), out);
  EXPECT_EQ(Json(), before);
  EXPECT_FALSE(events->Recorded().empty());
  EXPECT_EQ(events->Recorded().front(), "MapWrapper.OnChanged(IGameplayModelReadonly)");
}

TEST_F(SpMapWrapperTest, AJourneyArrivesWithItsPlaceOrReturnsWithout) {
  // The player starts out of scene at the sector, so there is no journey to finish yet.
  EXPECT_EQ(test_support::ErrorText<core::LogicException>([&] { Map().Arrive(); }),
            "The user must be moving.");
  auto journey = std::make_shared<UserMapStateMoving>();
  journey->From(EntityId::User(7), 1).To(EntityId::User(7), 9);
  journey->Place = SceneObjectPlace::Create(3, 4);
  // Setting the journey replaces the out-of-scene state. The wrapper keeps this object itself,
  // which is why the undo below can be checked by pointer.
  Map().Set(journey);
  auto arrived = Map().Arrive();
  EXPECT_EQ(Map().OutSceneState()->SceneId, 9);
  EXPECT_EQ(Map().OutSceneState()->PlayerPlace, journey->Place);
  arrived->Undo(model);
  EXPECT_EQ(Map().MovingState(), journey);
  // Going back ends at the departure scene 1 and drops the place, which was meant for scene 9.
  Map().Return();
  EXPECT_EQ(Map().OutSceneState()->SceneId, 1);
  EXPECT_EQ(Map().OutSceneState()->PlayerPlace, nullptr);
}

TEST_F(SpMapWrapperTest, TravelTimesAreDistanceTimesTheCostInWholeMilliseconds) {
  const Vec2IntRef home(100, 100);
  const Vec2IntRef forest(104, 103);
  // The way from (100, 100) to (104, 103) is the square root of 16 + 9, so 5 cells: 25 s on foot
  // at 5 s a cell, 10 s on the horse at 2 s, and 5 s running at 1 s.
  EXPECT_EQ(Map().WalkTime(home, forest, nullptr), base::TimeSpan::FromSeconds(25));
  EXPECT_EQ(Map().WalkTime(home, forest, &Horse(0)), base::TimeSpan::FromSeconds(10));
  EXPECT_EQ(Map().RunTime(home, forest), base::TimeSpan::FromSeconds(5));
  // √2 × 1.0005 s = 1.41492... s.
  EXPECT_EQ(Map().MoveTime(Vec2IntRef(0, 0), Vec2IntRef(1, 1), 1.0005),
            base::TimeSpan::FromMilliseconds(1415));
  // The form without arguments works on the current journey, and the player is not on one.
  EXPECT_EQ(test_support::ErrorText<core::LogicException>([&] { (void)Map().RunTime(); }),
            "Invalid current state: must be moving.");
}

TEST_F(SpMapWrapperTest, FastTravelPricesCapAtTheFullPoolOnlyForTheWayHomeAndRoundUp) {
  // Home from (200, 100): 100 cells, 200 energy, capped at the full pool of the hero (50) and the
  // two active horses (40 each); the same way to the outpost is not capped.
  EXPECT_EQ(Map().FastMovingEnergyPrice(Vec2IntRef(200, 100), Vec2IntRef(100, 100)), 130);
  EXPECT_EQ(Map().FastMovingEnergyPrice(Vec2IntRef(230, 100), Vec2IntRef(130, 100)), 200);
  // 5 cells of 2 energy less a quarter: 7.5, raised to 8.
  data->EffectData = std::make_shared<UserEffectData>();
  // The list of effects is optional and has to be created before one can be added. The price picks
  // the effect up without a new sign-in.
  data->EffectData->All.emplace();
  auto effect = std::make_shared<Effect>();
  effect->EnergyConsumption = std::make_shared<EnergyConsumptionEffect>();
  effect->EnergyConsumption->Value = 0.25;
  data->EffectData->All->push_back(effect);
  EXPECT_EQ(Map().FastMovingEnergyPrice(Vec2IntRef(100, 100), Vec2IntRef(104, 103)), 8);
}

TEST_F(SpMapWrapperTest, SpeedingUpHalfWayCostsHalfTheWholePriceWithItsFraction) {
  // √26 cells of 2 energy to the outpost moved to (105, 101): 11 whole, half the journey done: 5.5.
  data->MapData->ScenePositions[4]->Position = std::make_shared<Vec2IntRef>(105, 101);
  auto journey = std::make_shared<UserMapStateMoving>();
  journey->From(EntityId::User(7), 1)
      .To(EntityId::User(7), 4)
      .Time(kMapNow - base::TimeSpan::FromSeconds(50), kMapNow + base::TimeSpan::FromSeconds(50));
  Map().Set(journey);
  // The root of 26 is about 5.1 cells, so about 10.2 energy, raised to 11. Only this whole price
  // is rounded.
  const double whole = Map().FastMovingEnergyPrice(Vec2IntRef(100, 100), Vec2IntRef(105, 101));
  EXPECT_EQ(whole, 11);
  // 50 of the 100 seconds are left, so half of 11 is due, and this 5.5 is not rounded again.
  EXPECT_DOUBLE_EQ(Map().FastMovingEnergyPrice(), 5.5);
  // Gives 50 s for this journey, whereas the form with two positions would give about 5.1 s for
  // the same cells.
  EXPECT_EQ(Map().RunTime(), base::TimeSpan::FromSeconds(50));
  // A journey of no length has nothing to speed up.
  journey->Time(kMapNow, kMapNow);
  // Start and arrival coincide, so the share still to travel would be zero divided by zero; the
  // price has to be a plain 0.
  EXPECT_EQ(Map().FastMovingEnergyPrice(), 0);
}

TEST_F(SpMapWrapperTest, TheEnergyCheckUsesThePoolOrWithARefillItsFullSize) {
  // The pool holds 30 + 20 + 25 = 75; its full size is 50 + 40 + 40 = 130.
  EXPECT_NO_THROW(Map().EnsureHasEnoughEnergy(75, false));
  try {
    // The amount may be fractional: half a point above the 75 held is already refused. Both code
    // and text are checked, hence the explicit catch, and ADD_FAILURE reports a call that does not
    // throw.
    Map().EnsureHasEnoughEnergy(75.5, false);
    ADD_FAILURE() << "no refusal";
  } catch (const core::LogicException& e) {
    EXPECT_EQ(e.Code(), 158);
    EXPECT_STREQ(e.what(), "Low energy level.");
  }
  data->MapData->Energy = 0;
  Horse(0).EnergyInfo->Energy = 0;
  Horse(1).EnergyInfo->Energy = 0;
  // With a refill allowed the present levels, all zero here, do not count; the need is held
  // against the full 130, which still passes while 131 does not.
  EXPECT_NO_THROW(Map().EnsureHasEnoughEnergy(130, true));
  EXPECT_THROW(Map().EnsureHasEnoughEnergy(131, true), core::LogicException);
}

TEST_F(SpMapWrapperTest, SpendingTakesFromTheActiveTransportsFirstAndTheUndoGivesItBack) {
  data->MapData->Energy = 50;
  // The first horse gives its 20 and the second the remaining 10 of its 25. The hero's pool is not
  // touched while an active horse still has energy.
  auto undo = Map().ReduceEnergy(30);
  EXPECT_EQ(Horse(0).EnergyInfo->Energy, 0);
  EXPECT_EQ(Horse(1).EnergyInfo->Energy, 15);
  EXPECT_EQ(Horse(2).EnergyInfo->Energy, 10);
  EXPECT_EQ(Map().Energy(), 50);
  // The second horse has 15 left, so the hero pays the last 5 and falls from 50 to 45. The
  // inactive third horse never pays.
  auto more = Map().ReduceEnergy(20);
  EXPECT_EQ(Horse(1).EnergyInfo->Energy, 0);
  EXPECT_EQ(Map().Energy(), 45);
  // The later spending is undone first, since each undo restores the levels its own call started
  // from.
  more->Undo(model);
  undo->Undo(model);
  EXPECT_EQ(Horse(0).EnergyInfo->Energy, 20);
  EXPECT_EQ(Horse(1).EnergyInfo->Energy, 25);
  EXPECT_EQ(Map().Energy(), 50);
}

TEST_F(SpMapWrapperTest, RestoringFillsTheHeroFirstThenTheActiveTransports) {
  data->MapData->Energy = 40;        // 10 below 50
  Horse(0).EnergyInfo->Energy = 45;  // above its 40: comes down, the excess adds to what is left
  Horse(1).EnergyInfo->Energy = 0;
  // The hero takes 10 of the 20, leaving 10. The first horse drops from 45 to 40 and adds its
  // excess of 5, so the second horse gets 15.
  auto undo = Map().RestoreEnergy(20);
  EXPECT_EQ(Map().Energy(), 50);
  EXPECT_EQ(Horse(0).EnergyInfo->Energy, 40);
  EXPECT_EQ(Horse(1).EnergyInfo->Energy, 15);
  EXPECT_EQ(Horse(2).EnergyInfo->Energy, 10);
  undo->Undo(model);
  EXPECT_EQ(Map().Energy(), 40);
  // The undo restores even the level above the limit, so it puts back the old values rather than
  // subtracting what was given.
  EXPECT_EQ(Horse(0).EnergyInfo->Energy, 45);
  EXPECT_EQ(Horse(1).EnergyInfo->Energy, 0);

  // A refill fills the hero and the active horses and takes 10 crystals, from 50 to 40. The
  // inactive horse keeps its 10.
  auto bought = Map().BuyFullEnergy();
  EXPECT_EQ(Map().Energy(), 50);
  EXPECT_EQ(Horse(1).EnergyInfo->Energy, 40);
  EXPECT_EQ(Horse(2).EnergyInfo->Energy, 10);
  EXPECT_EQ(user->Account()->Resources().Crystals, 40);
  // One undo covers both sides of the purchase, the crystals as well as the energy.
  bought->Undo(model);
  EXPECT_EQ(user->Account()->Resources().Crystals, 50);
  EXPECT_EQ(Horse(1).EnergyInfo->Energy, 0);
  EXPECT_EQ(Map().Energy(), 40);
}

TEST_F(SpMapWrapperTest, DistanceRulesRefuseByTheFirstCoveringRule) {
  struct Case {
    const char* name;
    Vec2IntRef to;
    bool withHorse;
    int32_t code;  // 0: reachable
  };
  // A way of 5 cells falls under the first rule, which needs nothing. One of 30 cells falls under
  // the second, whose object type 5 the sector lacks, so code 164. One of 101 cells is beyond both
  // and gets 165.
  const Case cases[] = {
      {"a short way", Vec2IntRef(105, 100), false, 0},
      {"no rule covers 202", Vec2IntRef(201, 100), false, 165},
      {"the rule's 100 beyond the hero's 50", Vec2IntRef(130, 100), false, 164},
      {"and beyond the hero's 50 with the horse's 40", Vec2IntRef(130, 100), true, 164},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A null transport means going on foot, and a null result means that no rule refuses the way.
    const auto refusal = Map().ValidateDistanceRequirements(Vec2IntRef(100, 100), c.to,
                                                            c.withHorse ? &Horse(0) : nullptr);
    EXPECT_EQ(refusal ? refusal->Code() : 0, c.code);
    if (refusal) {
      EXPECT_STREQ(refusal->what(), "Distance is too long.");
    }
    // CanReach has to agree with the detailed check for the same way and transport, so both are
    // asked in each case.
    EXPECT_EQ(Map().CanReach(Vec2IntRef(100, 100), c.to, c.withHorse ? &Horse(0) : nullptr),
              c.code == 0);
  }
}

TEST_F(SpMapWrapperTest, TheSettingsChooseOneOfThreeLeavingRuleSets) {
  struct Case {
    const char* name;
    MapSettings settings;
    bool inSector;
    int32_t level;
    bool died;
    bool signedInBefore;
    bool allowed;
  };
  // Each rule set is chosen by its flag, and with neither flag on the first set applies. The level
  // of 2 is given only to the third and the first, which are the sets that look at it here.
  MapSettings third;
  third.YetAnotherNewRequirementsToLeaveSectorEnabled = true;
  third.MoveOutSceneMinRequiredLevel = 2;
  MapSettings second;
  second.NewRequirementsToLeaveSectorEnabled = true;
  MapSettings first;
  first.MoveOutSceneMinRequiredLevel = 2;
  // The third set asks for the level and the second for a building, both only in the sector, and
  // there a death or an earlier sign-in does not help. The first set applies everywhere and is
  // content with any one of level, death or earlier sign-in.
  const Case cases[] = {
      {"third, sector, low level", third, true, 1, true, true, false},
      {"third, sector, level reached", third, true, 2, false, false, true},
      {"third, elsewhere", third, false, 1, false, false, true},
      {"second, sector without the building", second, true, 2, true, true, false},
      {"second, elsewhere", second, false, 1, false, false, true},
      {"first, nothing holds", first, false, 1, false, false, false},
      {"first, a death", first, false, 1, true, false, true},
      {"first, the level", first, true, 2, false, false, true},
      {"first, signed in before", first, false, 1, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PutSettings(c.settings);
    // The player is signed in anew for each case, so a level, death or sign-in time does not carry
    // over to the next one.
    SignIn([&](UserGameData& d) {
      d.HeroData->Level = c.level;
      if (c.inSector) {
        // The map part holds one state at a time, so the out-of-scene state has to go before the
        // in-scene one is put in.
        d.MapData->OutSceneState = nullptr;
        d.MapData->InSceneState =
            std::make_shared<UserMapStateInScene>(EntityId::User(7), 1, kMapNow);
      }
      if (c.died) d.StatsData->Deaths.Add(1, 1);
      if (c.signedInBefore) d.CommonData->LastSignInTime = kMapNow;
    });
    EXPECT_EQ(Map().CanMoveOut(), c.allowed);
    if (!c.allowed) {
      EXPECT_EQ(test_support::ErrorText<core::LogicException>([&] { Map().EnsureCanMoveOut(); }),
                "Cannot move out scene.");
    }
  }
}

TEST_F(SpMapWrapperTest, TracesByScenesAndByCellsAreAddedCappedAndRemoved) {
  MapSettings settings;
  settings.MaxTracesCount = 2;
  PutSettings(settings);
  UserMapStateMoving toForest;
  toForest.From(EntityId::User(7), 1).To(EntityId::User(7), 9);
  UserMapStateMoving toOutpost;
  toOutpost.From(EntityId::User(7), 1).To(EntityId::User(7), 4);
  Map().AddTrace(toForest);
  Map().AddTrace(toOutpost);
  // This third trace exceeds the limit of 2, so the oldest goes and the one to the outpost becomes
  // the first.
  Map().AddTrace(toForest);
  ASSERT_EQ(Map().Traces().size(), 2u);
  EXPECT_TRUE(Map().Traces()[0]->IsTo(EntityId::User(7), 4));
  // With the positions setting off, a trace names its scenes and leaves the cells empty; with it
  // on, the reverse holds.
  EXPECT_EQ(Map().Traces()[0]->From, nullptr);

  settings.NewTracesPositionsEnabled = true;
  PutSettings(settings);
  // The limit drops the oldest trace again. What stays is the forest trace by scenes at index 0
  // and the new outpost trace by cells at index 1.
  Map().AddTrace(toOutpost);
  ASSERT_EQ(Map().Traces().size(), 2u);
  const auto byCells = Map().Traces()[1];
  EXPECT_FALSE(byCells->FromSceneOwner.has_value());
  EXPECT_EQ(*byCells->To, Vec2IntRef(130, 100));
  // By cells the trace of the forest journey (by scenes) does not match.
  EXPECT_EQ(Map().RemoveTrace(toForest), UndoState::EmptyGameplay());
  // The undo puts the same trace object back at its old index, not just somewhere in the list.
  auto removed = Map().RemoveTrace(toOutpost);
  EXPECT_EQ(Map().Traces().size(), 1u);
  removed->Undo(model);
  ASSERT_EQ(Map().Traces().size(), 2u);
  EXPECT_EQ(Map().Traces()[1], byCells);

  // Removing the forest forgets its position; traces by cells stay.
  Map().SceneRemoving(EntityId::User(7), 9);
  EXPECT_EQ(Map().PositionOf(9), nullptr);
  EXPECT_EQ(Map().Traces().size(), 2u);
  // Switched back to scenes, removing the forest now also removes the trace that names it. The
  // position is already gone by then, so a second removal has to be accepted.
  settings.NewTracesPositionsEnabled = false;
  PutSettings(settings);
  Map().SceneRemoving(EntityId::User(7), 9);
  ASSERT_EQ(Map().Traces().size(), 1u);
  EXPECT_EQ(Map().Traces()[0], byCells);
}

TEST_F(SpMapWrapperTest, ANegativeTraceLimitKeepsNoTrace) {
  MapSettings settings;
  settings.MaxTracesCount = -1;
  PutSettings(settings);
  UserMapStateMoving journey;
  journey.From(EntityId::User(7), 1).To(EntityId::User(7), 9);
  // A limit of -1 has to act like zero; converted to an unsigned size it would be a huge limit
  // instead.
  Map().AddTrace(journey);
  EXPECT_TRUE(Map().Traces().empty());
}

}  // namespace
}  // namespace game
