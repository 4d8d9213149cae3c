// The world map's markers of players: camps (look, raid flags and countdown, taps), other
// players' journeys (ends, times, the tap window before departure), the player's own journey and
// the marks at journeys' ends.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/alliances/alliance_logo.h"
#include "game/models/gameplay/modules/alliances/alliance_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/alliance_notes.h"
#include "game/models/gameplay/modules/alliances/moving_user_note.h"
#include "game/models/gameplay/modules/alliances/moving_user_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/rating_place.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/raids/raids_settings.h"
#include "game/models/gameplay/modules/raids/user_raids_data.h"
#include "game/models/gameplay/modules/rating/rating_settings.h"
#include "game/models/gameplay/modules/rating/ratings_output.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/transports/transport.h"
#include "game/models/gameplay/modules/transports/user_transport_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/map/map_moving_current_user_view_model.h"
#include "game/view_models/modules/map/map_moving_target_view_model.h"
#include "game/view_models/modules/map/map_moving_user_view_model.h"
#include "game/view_models/modules/map/map_user_view_model.h"
#include "game/view_models/modules/map/navigation/location_popup_navigation.h"
#include "game/view_models/modules/popups/navigation/player_interaction_popup_navigation.h"
#include "json/json_main.h"
#include "support/view_models/map_event_popup_fixture.h"

namespace game {
namespace {

using test::kMapEventUserId;

constexpr int64_t kOtherPlayerId = 21;
constexpr int32_t kJourneyForestId = 41;
base::TimeSpan SpanOf(double seconds) {
  return base::TimeSpan::FromSeconds(static_cast<int64_t>(seconds));
}

struct MarkersWorld {
  bool raidsOn = true;        // the server's switch
  bool playerPvp = true;      // the player's own raids
  int32_t heroLevel = 1;      // the novice protection ends at 2
  bool thiefsTable = false;   // in the player's sector
  bool underRaid = false;     // by kOtherPlayerId
  bool raiding = false;       // the player's own raid runs
  bool lastAttacker = false;  // kOtherPlayerId, with the player's protection running
  bool inScene = false;       // the hero inside the home sector, else outside it
};

class MapUserMarkersTest : public test::MapEventPopupTest {
 protected:
  void SetUpPlayers(const MarkersWorld& world,
                    const std::function<void(UserGameData&)>& adjust = {}) {
    auto raids = std::make_shared<RaidsSettings>();
    raids->Enabled = world.raidsOn;
    serverSettings->Put(raids);
    SetUpWorld(902, {.outScene = !world.inScene}, [&](UserGameData& player) {
      _player = &player;
      player.HeroData->Level = world.heroLevel;
      if (world.inScene) {
        player.MapData->InSceneState = std::make_shared<UserMapStateInScene>(
            EntityId::User(kMapEventUserId), 1, clock->UtcNow());
      }
      auto raidsData = std::make_shared<UserRaidsData>();
      raidsData->Enabled = world.playerPvp;
      if (world.underRaid) {
        raidsData->Income = std::make_shared<IncomeRaid>();
        raidsData->Income->AttackerId = kOtherPlayerId;
      }
      if (world.raiding) {
        raidsData->Outcome = std::make_shared<OutcomeRaid>();
        raidsData->Outcome->DefenderId = 99;
      }
      if (world.lastAttacker) {
        raidsData->LastAttackerId = kOtherPlayerId;
        raidsData->CanBeAttackedAt = clock->UtcNow() + SpanOf(600);
      }
      player.RaidsData = raidsData;
      // The new player's sector stands its thief's table; a world without one takes it away.
      auto& objects = *player.SceneData->SectorScene->SceneObjects;
      std::vector<int32_t> tables;
      for (const auto& [id, object] : objects) {
        if (object->TypeId == SceneObjectTypeId::ThiefsTable) tables.push_back(id);
      }
      for (const int32_t id : tables) objects.Remove(id);
      if (world.thiefsTable) {
        objects.Set(999, json::FromJsonStr<std::shared_ptr<SceneObject>>(R"({"i":999,"t":50030})"));
      }
      if (adjust) adjust(player);
    });
  }

  std::shared_ptr<UserNote> Camp(int64_t id, int32_t level = 40, bool table = true) {
    auto note = std::make_shared<UserNote>();
    note->Id = id;
    note->Level = level;
    note->HasThiefsTable = table;
    note->IsPvpEnabled = true;
    note->SectorPosition = std::make_shared<Vec2IntRef>(120 + static_cast<int32_t>(id), 100);
    return note;
  }
  void Store(const std::shared_ptr<UserNote>& note) {
    Edit([&](CompositeModel& model) { model.UserNotes().Update(note); });
    Frame();
  }
  void Store(const std::shared_ptr<MovingUserNote>& note) {
    Edit([&](CompositeModel& model) { model.MovingUserNotes().Update(note); });
    Frame();
  }
  template <class TMarker, class TNote>
  std::shared_ptr<TMarker> Shown(const std::shared_ptr<TNote>& note) {
    auto marker = std::make_shared<TMarker>();
    marker->Enable();
    marker->Set(note);
    Frame();
    return marker;
  }
  std::shared_ptr<MapUserViewModel> CampMarker(const std::shared_ptr<UserNote>& note) {
    Store(note);
    return Shown<MapUserViewModel>(std::shared_ptr<const UserNote>(note));
  }
  void EditPlayer(const std::function<void(UserGameData&)>& edit) {
    Edit([&](CompositeModel&) { edit(*_player); });
    Frame();
  }

 private:
  UserGameData* _player = nullptr;  // held by the model
};

TEST_F(MapUserMarkersTest, TheCampsLookFollowsItsOwnersLevel) {
  using Lvl = MapUserViewModel::LvlState;
  const std::pair<int32_t, Lvl> levels[] = {{10, Lvl::Tent},
                                            {11, Lvl::SmallHouse},
                                            {30, Lvl::SmallHouse},
                                            {31, Lvl::MiddleHouse},
                                            {100, Lvl::MiddleHouse}};
  for (const auto& [level, look] : levels) {
    EXPECT_EQ(MapUserViewModel::GetHouseLvl(level), look) << level;
  }
  SetUpPlayers({.heroLevel = 5});
  auto own = CampMarker(Camp(kMapEventUserId, 31));
  auto other = CampMarker(Camp(kOtherPlayerId, 31));
  EXPECT_TRUE(own->IsCurrentUser.Value());
  EXPECT_EQ(own->HouseLvl.Value(), static_cast<int32_t>(Lvl::Tent)) << "the hero's live level";
  EXPECT_FALSE(other->IsCurrentUser.Value());
  EXPECT_EQ(other->HouseLvl.Value(), static_cast<int32_t>(Lvl::MiddleHouse));
  EXPECT_EQ(other->Position.Value(), Vec2Int(141, 100));
  EXPECT_EQ(other->RatingsPlaces->ShownUserId(), kOtherPlayerId);

  Store(Camp(kOtherPlayerId, 5));
  EXPECT_EQ(other->HouseLvl.Value(), static_cast<int32_t>(Lvl::Tent)) << "the note's change";
}

TEST_F(MapUserMarkersTest, ACampsBadgesFollowEachCopyOfItsNoteThatChangesItsPlaces) {
  auto ratings = std::make_shared<RatingSettings>();
  ratings->Enabled = true;
  serverSettings->Put(ratings);
  SetUpPlayers({});
  const auto withPlaces = [&](const std::vector<RatingPlace>& wood) {
    auto note = Camp(kOtherPlayerId);
    if (!wood.empty()) note->RatingPlaces.Set(static_cast<int64_t>(RatingType::UserWood), wood);
    return note;
  };
  const base::DateTime yesterday = clock->UtcNow() - base::TimeSpan::FromDays(1);
  auto marker = CampMarker(withPlaces({}));
  marker->RatingsPlaces->Enable();
  Frame();
  EXPECT_TRUE(marker->RatingsPlaces->IsEmpty.Value());
  // A first place, a copy with the same place, a second place, then none.
  const std::pair<std::vector<RatingPlace>, bool> copies[] = {
      {{{yesterday, 1}}, true}, {{{yesterday, 1}}, true}, {{{yesterday, 4}}, false}, {{}, false}};
  for (const auto& [wood, badge] : copies) {
    Store(withPlaces(wood));
    Frame();
    EXPECT_EQ(marker->RatingsPlaces->Places.Count(), badge ? 1 : 0);
    EXPECT_EQ(marker->RatingsPlaces->IsEmpty.Value(), !badge);
  }
  marker->RatingsPlaces->Disable();
}

struct RaidCase {
  const char* name;
  MarkersWorld world;
  bool own;
  int32_t level;
  bool table;
  bool lastAttacker;
  bool underProtection;
  bool pvpOff;
};

TEST_F(MapUserMarkersTest, TheRaidFlagsFollowTheServersSwitchTheNoviceLevelAndTheThiefsTable) {
  const RaidCase cases[] = {
      {"raids off", {.raidsOn = false, .lastAttacker = true}, false, 1, false, false, false, false},
      {"another camp without a table", {}, false, 40, false, false, true, false},
      {"another camp below the novice level", {}, false, 1, true, false, true, false},
      {"another camp open to raids", {}, false, 40, true, false, false, false},
      {"the last attacker under the player's protection",
       {.lastAttacker = true},
       false,
       40,
       true,
       true,
       false,
       false},
      {"the own camp of a novice", {.thiefsTable = true}, true, 0, true, false, true, false},
      {"the own camp without a table", {.heroLevel = 5}, true, 0, true, false, true, false},
      {"the own camp with a table",
       {.heroLevel = 5, .thiefsTable = true},
       true,
       0,
       true,
       false,
       false,
       false},
      {"the own camp with the player's raids off",
       {.playerPvp = false, .heroLevel = 5},
       true,
       0,
       true,
       false,
       true,
       true},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    SetUpPlayers(row.world);
    auto marker =
        CampMarker(Camp(row.own ? kMapEventUserId : kOtherPlayerId, row.level, row.table));
    EXPECT_EQ(marker->IsLastAttacker.Value(), row.lastAttacker);
    EXPECT_EQ(marker->IsUnderProtection.Value(), row.underProtection);
    EXPECT_EQ(marker->IsPvpOff.Value(), row.pvpOff);
    marker->Disable();
  }
}

TEST_F(MapUserMarkersTest, TheRaidCountdownRunsToTheCooldownElseTheNotesTimeAndNotUnderRaid) {
  for (const bool underRaid : {false, true}) {
    SCOPED_TRACE(underRaid ? "under raid" : "no raid");
    SetUpPlayers({.underRaid = underRaid}, [this](UserGameData& player) {
      player.RaidsData->CooldownsByUserId.emplace();
      player.RaidsData->CooldownsByUserId->Set(kOtherPlayerId, clock->UtcNow() + SpanOf(90));
    });
    auto cooled = Camp(kOtherPlayerId);
    cooled->CanBeAttackedAt = clock->UtcNow() + SpanOf(30);
    auto byNote = Camp(kOtherPlayerId + 1);
    byNote->CanBeAttackedAt = clock->UtcNow() + SpanOf(30);
    auto past = Camp(kOtherPlayerId + 2);
    past->CanBeAttackedAt = clock->UtcNow() - SpanOf(1);
    auto cooledMarker = CampMarker(cooled);
    auto byNoteMarker = CampMarker(byNote);
    auto pastMarker = CampMarker(past);
    Frame();
    EXPECT_EQ(cooledMarker->Raided->IsEnabled.Value(), !underRaid);
    EXPECT_EQ(byNoteMarker->Raided->IsEnabled.Value(), !underRaid);
    EXPECT_FALSE(pastMarker->Raided->IsEnabled.Value());
    if (!underRaid) {
      EXPECT_EQ(cooledMarker->Raided->Time.Value(), "91s") << "the player's cooldown first";
      EXPECT_EQ(byNoteMarker->Raided->Time.Value(), "31s");
    }
  }
}

TEST_F(MapUserMarkersTest, ACampTapOpensTheInteractionOrTheOwnLocationPopupButNotInsideOrRaiding) {
  struct Tap {
    const char* name;
    MarkersWorld world;
    bool opens;
  };
  const Tap taps[] = {
      {"on the map", {}, true},
      {"inside a location", {.inScene = true}, false},
      {"while raiding", {.raiding = true}, false},
      {"raiding with raids off", {.raidsOn = false, .raiding = true}, true},
  };
  for (const auto& tap : taps) {
    SCOPED_TRACE(tap.name);
    SetUpPlayers(tap.world);
    auto other = CampMarker(Camp(kOtherPlayerId));
    auto own = CampMarker(Camp(kMapEventUserId));
    other->Click(Vec2Int(0, 0));
    own->Click(Vec2Int(0, 0));
    Frame();
    const auto interaction = OpenOf<PlayerInteractionPopupNavigation>(*popups);
    const auto location = OpenOf<LocationPopupNavigation>(*popups);
    ASSERT_EQ(interaction != nullptr, tap.opens);
    ASSERT_EQ(location != nullptr, tap.opens);
    if (tap.opens) {
      EXPECT_EQ(interaction->UserId(), kOtherPlayerId);
      EXPECT_EQ(location->LocationPosition, Vec2Int(120 + kMapEventUserId, 100));
      EXPECT_EQ(location->SceneId, std::nullopt);
    }
    for (const auto& request : popups->Chain()) popups->Close(request);
    Frame();
  }
}

TEST_F(MapUserMarkersTest, AJourneyShowsItsEndsAndOpensTheMenuOnlyUntilTwoSecondsBeforeDeparture) {
  struct Tap {
    double departsIn;
    bool attackerIsTraveller;
    bool opens;
  };
  const Tap taps[] = {{1, false, false}, {3, false, true}, {3, true, false}, {-5, false, false}};
  for (const auto& tap : taps) {
    SCOPED_TRACE(tap.departsIn);
    SetUpPlayers({.underRaid = tap.attackerIsTraveller});
    auto note = std::make_shared<MovingUserNote>();
    note->UserId = kOtherPlayerId;
    note->From = std::make_shared<Vec2IntRef>(110, 100);
    note->To = std::make_shared<Vec2IntRef>(115, 104);
    note->Departure =
        clock->UtcNow() + base::TimeSpan::FromSeconds(static_cast<int64_t>(tap.departsIn));
    note->Arrival = note->Departure + SpanOf(60);
    Store(note);
    auto marker = Shown<MapMovingUserViewModel>(std::shared_ptr<const MovingUserNote>(note));
    EXPECT_EQ(marker->Position.Value(), Vec2Int(110, 100));
    EXPECT_EQ(marker->PositionTo.Value(), Vec2Int(115, 104));
    EXPECT_DOUBLE_EQ(marker->DepartureTime.Value(),
                     static_cast<double>(note->Departure.Ticks()) / 1e7);
    EXPECT_DOUBLE_EQ(marker->ArriveTime.Value() - marker->DepartureTime.Value(), 60);
    EXPECT_FALSE(marker->IsUserHere.Value());
    marker->Click(Vec2Int(0, 0));
    Frame();
    const auto interaction = OpenOf<PlayerInteractionPopupNavigation>(*popups);
    EXPECT_EQ(interaction != nullptr, tap.opens);
    for (const auto& request : popups->Chain()) popups->Close(request);
    Frame();
  }
}

TEST_F(MapUserMarkersTest, ThePlayersJourneyStandsAtItsStartAndStopsTickingWhenItEnds) {
  SetUpPlayers({}, [this](UserGameData& player) {
    player.MapData->OutSceneState = nullptr;
    auto moving = std::make_shared<UserMapStateMoving>();
    moving->From(EntityId::User(kMapEventUserId), 1)
        .To(EntityId::User(kMapEventUserId), kJourneyForestId)
        .Time(clock->UtcNow() - SpanOf(10), clock->UtcNow() + SpanOf(50))
        .Transport(1);
    player.MapData->MovingState = moving;
    for (auto& transport : *player.TransportData->Transports) {
      transport->AtSceneState = nullptr;
      transport->MovingState = std::make_shared<TransportMovingState>();
    }
  });
  auto marker = std::make_shared<MapMovingCurrentUserViewModel>();
  marker->Enable();
  Frame();
  EXPECT_TRUE(marker->IsMoving.Value());
  EXPECT_EQ(marker->Position.Value(), Vec2Int(100, 100));
  EXPECT_EQ(marker->PositionTo.Value(), Vec2Int(104, 100));
  EXPECT_TRUE(marker->Countdown->IsEnabled.Value());
  EXPECT_TRUE(marker->IsOnTransport.Value());
  EXPECT_TRUE(marker->IsUserHere.Value());
  EXPECT_TRUE(marker->IsTransportVisiable.Value()) << "the horse that goes along";

  EditPlayer([](UserGameData& player) {
    player.MapData->MovingState = nullptr;
    player.MapData->OutSceneState =
        std::make_shared<UserMapStateOutScene>(EntityId::User(kMapEventUserId), kJourneyForestId);
  });
  TickAfter(1);
  EXPECT_FALSE(marker->IsMoving.Value());
  EXPECT_EQ(marker->PositionTo.Value(), Vec2Int(104, 100)) << "no cell keeps the last";
}

TEST_F(MapUserMarkersTest, ThePlayersJourneyFromACellTheMapLostKeepsItsLastPosition) {
  SetUpPlayers({}, [this](UserGameData& player) {
    player.MapData->OutSceneState = nullptr;
    auto moving = std::make_shared<UserMapStateMoving>();
    moving
        ->From(EntityId::User(kMapEventUserId), 2)  // a scene without a cell
        .To(EntityId::User(kMapEventUserId), kJourneyForestId)
        .Time(clock->UtcNow(), clock->UtcNow() + SpanOf(50));
    player.MapData->MovingState = moving;
  });
  auto marker = std::make_shared<MapMovingCurrentUserViewModel>();
  marker->Enable();
  Frame();
  EXPECT_EQ(marker->Position.Value(), Vec2Int());
  EXPECT_TRUE(marker->IsMoving.Value());
  EXPECT_EQ(marker->PositionTo.Value(), Vec2Int(104, 100)) << "the refresh went on";
}

TEST_F(MapUserMarkersTest, AMovingTargetIsRefreshedOnlyWhenItsCellChanges) {
  SetUpPlayers({});
  const auto target = [](int32_t index, int32_t x, int32_t y) {
    return std::make_shared<MapMovingTarget>(
        MapMovingTarget{index, std::make_shared<Vec2IntRef>(x, y)});
  };
  auto marker = std::make_shared<MapMovingTargetViewModel>();
  marker->Enable();
  marker->Set(target(0, 3, 4));
  Frame();
  EXPECT_EQ(marker->Position.Value(), Vec2Int(3, 4));
  struct Case {
    const char* what;
    std::shared_ptr<MapMovingTarget> given;
    bool refreshed;
    Vec2Int shown;
  };
  const std::vector<Case> cases = {
      {"a new object at the same cell", target(0, 3, 4), false, Vec2Int(3, 4)},
      {"another index at the same cell", target(5, 3, 4), false, Vec2Int(3, 4)},
      {"another cell", target(0, 5, 6), true, Vec2Int(5, 6)},
      {"the first cell again", target(0, 3, 4), true, Vec2Int(3, 4)},
  };
  for (const Case& c : cases) {
    const uint64_t before = refreshQueue->RefreshedCount();
    marker->Set(c.given);
    Frame();
    EXPECT_EQ(refreshQueue->RefreshedCount() - before, c.refreshed ? 1U : 0U) << c.what;
    EXPECT_EQ(marker->Position.Value(), c.shown) << c.what;
    // A fresh marker given the same target shows what the kept one shows.
    auto fresh = std::make_shared<MapMovingTargetViewModel>();
    fresh->Enable();
    fresh->Set(c.given);
    Frame();
    EXPECT_EQ(fresh->Position.Value(), marker->Position.Value()) << c.what;
    EXPECT_EQ(fresh->IsUserHere.Value(), marker->IsUserHere.Value()) << c.what;
    fresh->Disable();
  }
  // The object held is the last one given: a later change of its cell is its own.
  auto held = target(0, 3, 4);
  marker->Set(held);
  Frame();
  held->Position = std::make_shared<Vec2IntRef>(9, 9);
  marker->Set(held);
  Frame();
  EXPECT_EQ(marker->Position.Value(), Vec2Int(3, 4)) << "the same object asks for nothing";
  marker->Disable();
}

TEST_F(MapUserMarkersTest, ACampFollowsTheNoteOfItsOwnersCurrentAllianceOnly) {
  SetUpPlayers({});
  const auto alliance = [&](int64_t id, int32_t background) {
    auto note = std::make_shared<AllianceNote>();
    note->Id = id;
    note->Logo = std::make_shared<AllianceLogo>();
    note->Logo->BackgroundType = background;
    Edit([&](CompositeModel& model) { model.AllianceNotes().Update(note); });
    Frame();
  };
  alliance(501, 1);
  alliance(502, 2);
  auto member = Camp(kOtherPlayerId);
  member->AllianceId = 501;
  Store(member);
  const auto marker = Shown<MapUserViewModel>(member);
  EXPECT_EQ(marker->UserAllianceLogo->LogoBackIndex.Value(), 1);
  // Another alliance's change reaches no camp of 501.
  const uint64_t before = refreshQueue->RefreshedCount();
  alliance(502, 3);
  EXPECT_EQ(refreshQueue->RefreshedCount() - before, 0U);
  alliance(501, 4);
  EXPECT_EQ(marker->UserAllianceLogo->LogoBackIndex.Value(), 4);
  // The owner moves to 502 (the camp's own note event): the emblem and its changes follow 502.
  auto moved = Camp(kOtherPlayerId);
  moved->AllianceId = 502;
  Store(moved);
  Frame();
  EXPECT_EQ(marker->UserAllianceLogo->LogoBackIndex.Value(), 3);
  alliance(502, 5);
  EXPECT_EQ(marker->UserAllianceLogo->LogoBackIndex.Value(), 5);
  const uint64_t after = refreshQueue->RefreshedCount();
  alliance(501, 6);
  EXPECT_EQ(refreshQueue->RefreshedCount() - after, 0U) << "the old alliance is not followed";
  marker->Disable();
}

}  // namespace
}  // namespace game
