// The world map's root: the cell it opens on per map state, the blocks requests it starts for the
// view's rectangles, the recentring on requests made elsewhere, the four marker maps and the
// scene switch form opened from inside a location.

#include "game/view_models/modules/map/map_view_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "base/executor.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/alliances/alliance_logo.h"
#include "game/models/gameplay/modules/alliances/alliance_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/alliance_notes.h"
#include "game/models/gameplay/modules/alliances/moving_user_note.h"
#include "game/models/gameplay/modules/alliances/moving_user_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/map/commands/get_map_blocks_cmd.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/map/tracked_map_settings.h"
#include "game/models/gameplay/modules/map/tracked_map_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/raids/raids_settings.h"
#include "game/models/gameplay/modules/raids/user_raids_data.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/scenes_group.h"
#include "game/models/gameplay/modules/scenes/static_pve_scene_data.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/map/location_info_view_model.h"
#include "game/view_models/modules/map/scene_info_view_model.h"
#include "json/json_main.h"
#include "logging/log.h"
#include "support/queued_executor.h"
#include "support/static_data_copy.h"
#include "support/view_models/map_event_popup_fixture.h"
#include "support/view_models/test_binder.h"

namespace game {
namespace {

using test::kMapEventId;
using test::kMapEventUserId;

constexpr int32_t kMapForestId = 41;  // one cell east of the event

class MapViewModelTest : public test::MapEventPopupTest {
 protected:
  // The player with its event and forest, every block around the home sector tracked and the map
  // size fresh, so that blocks requests are answered from the notes held once the pool runs.
  void SetUpMap(const std::function<void(UserGameData&)>& adjust = {}) {
    auto limits = std::make_shared<TrackedMapSettings>();
    limits->TrackedBlocksLimitPerUser = 64;
    serverSettings->Put(limits);
    // The player's event location is of an event type.
    auto data = test::CopyStaticData(*statics->Data());
    auto& types = *data->UserScene->Scenes;
    std::erase_if(types, [](const auto& type) { return static_cast<int32_t>(type->Id) == 902; });
    types.push_back(
        json::FromJsonStr<std::shared_ptr<SceneType>>(R"({"i":902,"p":{"h":48,"v":{}}})"));
    statics->Set(data);
    SetUpWorld(902, {}, [&](UserGameData& player) {
      const int32_t sector = player.SceneData->SectorScene->Id;
      home = Vec2Int(player.MapData->ScenePositions[sector]->Position.get());
      if (adjust) adjust(player);
    });
    Edit([&](CompositeModel& model) {
      model.TrackedMap().BuildAndTrack(MapRectStruct(home, 100, 100).GetRect());
      model.TrackedMap().SetMapSize(std::make_shared<MapRect>(0, 0, 999, 999),
                                    std::make_shared<MapRect>(0, 0, 0, 0));
    });
    Frame();
  }

  std::shared_ptr<MapViewModel> Opened() {
    auto map = std::make_shared<MapViewModel>();
    map->Enable();
    Frame();
    return map;
  }
  // The pool's work, then a frame that delivers the callbacks and the model's events.
  void FinishRequests() {
    pool.RunUntilIdle();
    Frame();
  }
  // The camera's rectangle, written from the view side, and the frame that takes it.
  void ViewWrites(MapViewModel& map, const MapRectStruct& rect) {
    core::test::Type(map, "CurrentRect", rect);
    Frame();
  }
  MapRectStruct CurrentMapRect() {
    auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
    return guard.Model()->User().Map()->CurrentMapRect();
  }
  // A request made elsewhere (the HUD's buttons, the coordinates panel).
  void RequestElsewhere(const MapRectStruct& rect) {
    std::make_shared<GetMapBlocksCmd>(rect.GetRect())->Execute();
    FinishRequests();
  }
  void Store(const std::shared_ptr<UserNote>& note) {
    Edit([&](CompositeModel& model) { model.UserNotes().Update(note); });
    Frame();
  }
  void Store(const std::shared_ptr<MovingUserNote>& note) {
    Edit([&](CompositeModel& model) { model.MovingUserNotes().Update(note); });
    Frame();
  }
  std::shared_ptr<UserNote> Camp(int64_t id, Vec2Int cell,
                                 MapStateId state = MapStateId::Active) const {
    auto note = std::make_shared<UserNote>();
    note->Id = id;
    note->Level = 5;
    note->MapState = state;
    note->SectorPosition = std::make_shared<Vec2IntRef>(cell.X(), cell.Y());
    return note;
  }
  std::shared_ptr<MovingUserNote> Journey(int64_t userId, Vec2Int from, Vec2Int to) const {
    auto note = std::make_shared<MovingUserNote>();
    note->UserId = userId;
    note->From = std::make_shared<Vec2IntRef>(from.X(), from.Y());
    note->To = std::make_shared<Vec2IntRef>(to.X(), to.Y());
    note->Departure = clock->UtcNow();
    note->Arrival = clock->UtcNow() + base::TimeSpan::FromSeconds(600);
    return note;
  }
  template <class TViewModel>
  static std::vector<int64_t> Keys(const core::Map<int64_t, TViewModel>& markers) {
    std::vector<int64_t> keys;
    for (const auto& [key, marker] : markers) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    return keys;
  }
  size_t SwitchFormsOpened() const {
    size_t count = 0;
    for (const auto& record : singleForms->Records()) {
      if (record.name == "SwitchSceneForm" && record.op == "Open") ++count;
    }
    return count;
  }

  Vec2Int home;
  core::test::QueuedExecutor pool;

 private:
  Slot<base::IExecutor> _poolSlot{std::shared_ptr<base::IExecutor>(&pool, [](auto*) {})};
};

TEST_F(MapViewModelTest, TheMapOpensOnTheCellOfTheHerosMapStateAndRequestsItsSurroundings) {
  struct Case {
    std::string name;
    std::function<void(UserGameData&)> state;
    std::function<Vec2Int()> cell;
  };
  const Case cases[] = {
      {"outside the home sector", {}, [this] { return home; }},
      {"travelling: the departure, not the destination",
       [](UserGameData& player) {
         player.MapData->OutSceneState = nullptr;
         auto moving = std::make_shared<UserMapStateMoving>();
         moving->From(EntityId::User(kMapEventUserId), kMapForestId)
             .To(EntityId::User(kMapEventUserId), kMapEventId);
         player.MapData->MovingState = moving;
       },
       [this] { return Vec2Int(home.X() + 4, home.Y()); }},
      {"waiting for the server",
       [](UserGameData& player) {
         player.MapData->OutSceneState = nullptr;
         player.MapData->PendingState =
             std::make_shared<UserMapStatePending>(EntityId::User(kMapEventUserId), kMapEventId);
       },
       [this] { return Vec2Int(eventCell); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUpMap(c.state);
    const auto map = Opened();
    const Vec2Int cell = c.cell();
    EXPECT_EQ(map->CurrentPosition.Value(), cell);
    EXPECT_TRUE(map->IsCommandExecuting());
    FinishRequests();
    EXPECT_FALSE(map->IsCommandExecuting());
    EXPECT_EQ(CurrentMapRect(),
              MapRectStruct(cell.X() - 5, cell.X() + 5, cell.Y() - 5, cell.Y() + 5));
    EXPECT_EQ(map->LastRect(), CurrentMapRect());
    EXPECT_EQ(map->CurrentPosition.Value(), cell);  // its own request does not move it
    EXPECT_EQ(map->MapSize.Value(), MapRectStruct(0, 999, 0, 999));
    map->Disable();
  }
}

TEST_F(MapViewModelTest, WithoutAStartingCellTheMapLogsInvalidStateAndRequestsNothing) {
  struct Case {
    std::string name;
    std::function<void(UserGameData&)> state;
  };
  const Case cases[] = {
      {"inside a location",
       [](UserGameData& player) {
         player.MapData->OutSceneState = nullptr;
         player.MapData->InSceneState = std::make_shared<UserMapStateInScene>(
             EntityId::User(kMapEventUserId), kMapForestId, base::DateTime());
       }},
      {"outside a location whose cell the map no longer holds",
       [](UserGameData& player) {
         player.MapData->OutSceneState =
             std::make_shared<UserMapStateOutScene>(EntityId::User(kMapEventUserId), 77);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUpMap(c.state);
    logs.Clear();
    const auto map = Opened();
    EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "Invalid state"));
    EXPECT_FALSE(map->IsCommandExecuting());
    EXPECT_EQ(pool.RunUntilIdle(), 0u);
    map->Disable();
  }
}

TEST_F(MapViewModelTest, InsideALocationTheRefreshOpensTheSceneSwitchFormOnce) {
  SetUpMap([](UserGameData& player) {
    player.MapData->OutSceneState = nullptr;
    player.MapData->InSceneState = std::make_shared<UserMapStateInScene>(
        EntityId::User(kMapEventUserId), kMapForestId, base::DateTime());
  });
  const auto map = Opened();
  Frame();
  EXPECT_EQ(SwitchFormsOpened(), 1u);
  // Later refreshes find the form open.
  Store(Camp(90, home));
  Store(Camp(91, home));
  EXPECT_EQ(SwitchFormsOpened(), 1u);
  EXPECT_EQ(map->UserScenes.Count(), 0);
}

TEST_F(MapViewModelTest, EachDistinctRectangleFromTheViewStartsOneRequest) {
  SetUpMap();
  const auto map = Opened();
  FinishRequests();
  const MapRectStruct first(home, 24, 14);
  ViewWrites(*map, first);
  ViewWrites(*map, first);
  EXPECT_EQ(pool.RunUntilIdle(), 1u);
  Frame();
  EXPECT_EQ(map->LastRect(), first);
  EXPECT_EQ(CurrentMapRect(), first);
}

TEST_F(MapViewModelTest, WhileItsOwnRequestsAreInFlightTheMapDoesNotRecentre) {
  SetUpMap();
  const auto map = Opened();
  FinishRequests();
  const MapRectStruct a(Vec2Int(home.X() + 3, home.Y()), 24, 14);
  const MapRectStruct elsewhere(Vec2Int(home.X() + 30, home.Y()), 24, 14);
  const MapRectStruct b(Vec2Int(home.X() + 6, home.Y()), 24, 14);
  ViewWrites(*map, a);
  std::make_shared<GetMapBlocksCmd>(elsewhere.GetRect())->Execute();
  ViewWrites(*map, b);
  // The view's first request and the one made elsewhere finish; the view's second is under way.
  ASSERT_TRUE(pool.RunOne());
  ASSERT_TRUE(pool.RunOne());
  Frame();
  EXPECT_EQ(CurrentMapRect(), elsewhere);
  EXPECT_TRUE(map->IsCommandExecuting());
  EXPECT_EQ(map->LastRect(), a);
  EXPECT_EQ(map->CurrentPosition.Value(), home);
  // The last to finish is the view's: its rectangle is the last and the map stays.
  FinishRequests();
  EXPECT_FALSE(map->IsCommandExecuting());
  EXPECT_EQ(map->LastRect(), b);
  EXPECT_EQ(CurrentMapRect(), b);
  EXPECT_EQ(map->CurrentPosition.Value(), home);
}

TEST_F(MapViewModelTest, ARequestMadeElsewhereRecentresTheMapOnItsRectangle) {
  SetUpMap();
  const auto map = Opened();
  FinishRequests();
  const Vec2Int target(home.X() + 20, home.Y() - 7);
  RequestElsewhere(MapRectStruct(target, 24, 14));
  EXPECT_EQ(map->CurrentPosition.Value(), target);
  // The view scrolls there and reports the rectangle: its own request keeps the centre.
  ViewWrites(*map, MapRectStruct(target, 24, 14));
  ViewWrites(*map, MapRectStruct(target, 30, 14));
  FinishRequests();
  EXPECT_EQ(map->CurrentPosition.Value(), target);
}

TEST_F(MapViewModelTest, TheMarkerMapsFollowTheNotesInTheCurrentRectangle) {
  SetUpMap();
  int64_t playerId = 0;
  {
    auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
    playerId = guard.Model()->User().Id();
  }
  // The tiles: every even column holds a fixed location.
  auto data = test::CopyStaticData(*statics->Data());
  if (!data->PveScene) data->PveScene.emplace();
  data->PveScene->TiledMap = json::FromJsonStr<std::shared_ptr<PveSceneTiledMap>>(
      R"({"Size":{"x":2,"y":1},"Tiles":[{"s":{"i":1}},{}]})");
  statics->Set(data);
  const Vec2Int odd(home.X() | 1, home.Y());
  const Vec2Int even(odd.X() + 1, home.Y());
  Store(Camp(playerId, home));
  Store(Camp(30, Vec2Int(home.X() + 2, home.Y())));
  Store(Camp(31, Vec2Int(home.X() + 3, home.Y()), MapStateId::Inactive));
  Store(Camp(32, Vec2Int(home.X() + 40, home.Y())));  // outside the rectangle
  Store(Journey(playerId, home, even));
  Store(Journey(40, odd, Vec2Int(odd.X() + 2, odd.Y())));     // both ends off the fixed tiles
  Store(Journey(41, even, Vec2Int(even.X() + 2, even.Y())));  // both on fixed tiles
  const auto map = Opened();
  FinishRequests();
  EXPECT_EQ(Keys(map->UserScenes), (std::vector<int64_t>{playerId, 30}));  // the own camp too
  EXPECT_EQ(Keys(map->MovingUsers), (std::vector<int64_t>{40, 41}));
  ASSERT_EQ(Keys(map->MapMovingTargets), (std::vector<int64_t>{0, 1}));
  for (const auto& [index, target] : map->MapMovingTargets) target->Enable();
  Frame();
  std::map<int64_t, Vec2Int> ends;
  for (const auto& [index, target] : map->MapMovingTargets) ends[index] = target->Position.Value();
  EXPECT_EQ(ends[0], Vec2Int(odd.X() + 2, odd.Y()));  // the journey's end first
  EXPECT_EQ(ends[1], odd);
  EXPECT_EQ(Keys(map->MapEvents), (std::vector<int64_t>{kMapEventId}));
  // A kept key keeps its marker; a note gone from the rectangle takes its marker away.
  const auto kept = map->UserScenes.Item(30);
  Store(Camp(30, Vec2Int(home.X() + 1, home.Y())));
  Store(Camp(playerId, Vec2Int(home.X() + 60, home.Y())));
  EXPECT_EQ(Keys(map->UserScenes), (std::vector<int64_t>{30}));
  EXPECT_EQ(map->UserScenes.Item(30), kept);
  for (const auto& [index, target] : map->MapMovingTargets) target->Disable();
}

// A refresh for camp notes replaced in place updates only their markers; every other change
// the map reads falls back to the full sync. After each step the maps hold what a plain reading
// of the model's rectangle finds, and every camp marker holds its id's current note.
TEST_F(MapViewModelTest, AfterEachKindOfNoteChangeTheMarkersMatchTheNotesInTheRectangle) {
  SetUpMap();
  const auto at = [&](int32_t dx, int32_t dy) { return Vec2Int(home.X() + dx, home.Y() + dy); };
  const auto levelled = [&](int64_t id, Vec2Int cell, int32_t level) {
    auto note = Camp(id, cell);
    note->Level = level;
    return note;
  };
  Store(Camp(30, at(2, 0)));
  Store(Camp(31, at(3, 1)));
  Store(Camp(32, at(40, 0)));  // outside the rectangle
  Store(Camp(33, at(-2, 2)));
  Store(Journey(40, at(1, 1), at(3, 3)));
  const auto map = Opened();
  FinishRequests();
  const auto campMarker = [&](int64_t id) {
    std::shared_ptr<MapUserViewModel> found;
    for (const auto& [key, marker] : map->UserScenes) {
      if (key == id) found = marker;
    }
    return found;
  };
  const auto shown = campMarker(30);
  ASSERT_TRUE(shown);
  shown->Enable();
  Frame();
  const auto houseOf30 = [&] { return campMarker(30)->HouseLvl.Value(); };
  ASSERT_EQ(houseOf30(), static_cast<int32_t>(MapUserViewModel::LvlState::Tent));

  const auto expectPlainReading = [&] {
    const MapRect rect = CurrentMapRect().GetRect();
    auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
    const IGameplayModelReadonly& model = *guard.Model();
    std::vector<int64_t> camps;
    for (const auto& note : model.UserNotes().GetByMapRect(rect)) camps.push_back(note->Id);
    std::sort(camps.begin(), camps.end());
    EXPECT_EQ(Keys(map->UserScenes), camps);
    for (const auto& [id, marker] : map->UserScenes) {
      EXPECT_EQ(marker->Note(), model.UserNotes().Get(id)) << "the marker of " << id;
    }
    std::vector<int64_t> journeys;
    for (const auto& note : model.MovingUserNotes().GetByMapRect(rect)) {
      if (note->UserId != model.User().Id()) journeys.push_back(note->UserId);
    }
    std::sort(journeys.begin(), journeys.end());
    EXPECT_EQ(Keys(map->MovingUsers), journeys);
    for (const auto& [id, marker] : map->MovingUsers) {
      EXPECT_EQ(marker->Note(), model.MovingUserNotes().Get(id)) << "the journey of " << id;
    }
  };
  struct Step {
    const char* name;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"a camp in view levels up", [&] { Store(levelled(30, at(2, 0), 40)); }},
      {"camps in view level in one list",
       [&] {
         Edit([&](CompositeModel& model) {
           model.UserNotes().Update(std::vector{levelled(30, at(2, 0), 20), Camp(31, at(3, 1))});
         });
         Frame();
       }},
      {"a camp in view moves within it", [&] { Store(Camp(31, at(1, -1))); }},
      {"a camp in view leaves it", [&] { Store(Camp(31, at(30, 0))); }},
      {"a camp out of view comes into it", [&] { Store(Camp(32, at(4, 4))); }},
      {"a camp leaves the map", [&] { Store(Camp(33, at(-2, 2), MapStateId::Inactive)); }},
      {"a camp comes onto the map", [&] { Store(Camp(33, at(-2, 2))); }},
      {"a new camp in view", [&] { Store(Camp(34, at(0, 3))); }},
      {"a camp removed",
       [&] {
         Edit([&](CompositeModel& model) { model.UserNotes().Remove(33); });
         Frame();
       }},
      {"one list levels a camp and brings a new one",
       [&] {
         Edit([&](CompositeModel& model) {
           model.UserNotes().Update(std::vector{levelled(30, at(2, 0), 40), Camp(35, at(-1, 0))});
         });
         Frame();
       }},
      {"a journey and a camp change in one frame",
       [&] {
         Edit([&](CompositeModel& model) {
           model.UserNotes().Update(levelled(30, at(2, 0), 5));
           model.MovingUserNotes().Update(Journey(40, at(2, 2), at(4, 4)));
         });
         Frame();
       }},
      {"the rectangle moves, then a camp levels",
       [&] {
         RequestElsewhere(MapRectStruct(at(3, 0), 10, 10));
         Store(levelled(30, at(2, 0), 40));
       }},
      {"a camp levels while the map's own request is under way",
       [&] {
         ViewWrites(*map, MapRectStruct(at(-3, 0), 10, 10));
         Store(levelled(30, at(2, 0), 20));
         FinishRequests();
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    expectPlainReading();
  }
  // The marker shown took each of its levels: the one it has now.
  EXPECT_EQ(houseOf30(), static_cast<int32_t>(MapUserViewModel::LvlState::SmallHouse));
  EXPECT_EQ(campMarker(30), shown);
  shown->Disable();
}

TEST_F(MapViewModelTest, TheJourneysMarkersAreKeptUntilTheJourneysOrTheTilesChange) {
  SetUpMap();
  // Every even column a fixed location, or (`odd`) every odd one.
  const auto tiles = [&](bool odd) {
    auto data = test::CopyStaticData(*statics->Data());
    if (!data->PveScene) data->PveScene.emplace();
    data->PveScene->TiledMap = json::FromJsonStr<std::shared_ptr<PveSceneTiledMap>>(
        odd ? R"({"Size":{"x":2,"y":1},"Tiles":[{},{"s":{"i":1}}]})"
            : R"({"Size":{"x":2,"y":1},"Tiles":[{"s":{"i":1}},{}]})");
    statics->Set(data);
  };
  tiles(false);
  const Vec2Int odd(home.X() | 1, home.Y());
  const Vec2Int even(odd.X() + 1, home.Y());
  Store(Journey(40, odd, Vec2Int(odd.X() + 2, odd.Y())));
  Store(Journey(41, even, Vec2Int(even.X() + 2, even.Y())));
  const auto map = Opened();
  FinishRequests();
  // The ends each map shows, enabled as the view enables them.
  const auto ends = [&](MapViewModel& shown) {
    for (const auto& [index, target] : shown.MapMovingTargets) {
      if (!target->Enabled()) target->Enable();
    }
    Frame();
    std::vector<Vec2Int> cells;
    for (const auto& [index, target] : shown.MapMovingTargets) {
      cells.push_back(target->Position.Value());
    }
    return cells;
  };
  // What a map opened now shows.
  const auto fresh = [&] {
    const auto other = Opened();
    FinishRequests();
    auto cells = ends(*other);
    for (const auto& [index, target] : other->MapMovingTargets) target->Disable();
    other->Disable();
    return cells;
  };
  for (const auto& [userId, marker] : map->MovingUsers) marker->Enable();
  Frame();
  const auto before = ends(*map);
  ASSERT_EQ(before, (std::vector<Vec2Int>{Vec2Int(odd.X() + 2, odd.Y()), odd}));
  const auto journey = map->MovingUsers.Item(40);
  const auto firstEnd = map->MapMovingTargets.Item(0);

  // A camp's change refreshes the map, and no journey's marker or end.
  const uint64_t counted = refreshQueue->RefreshedCount();
  Store(Camp(30, Vec2Int(home.X() + 2, home.Y())));
  EXPECT_EQ(refreshQueue->RefreshedCount() - counted, 1U) << "the map alone";
  EXPECT_EQ(map->MovingUsers.Item(40), journey);
  EXPECT_EQ(map->MapMovingTargets.Item(0), firstEnd);
  EXPECT_EQ(ends(*map), before);

  // Other tiles: the ends follow them at the next refresh, as a fresh map shows them.
  tiles(true);
  Store(Camp(30, Vec2Int(home.X() + 3, home.Y())));
  EXPECT_EQ(ends(*map), fresh());
  EXPECT_EQ(ends(*map), (std::vector<Vec2Int>{Vec2Int(even.X() + 2, even.Y()), even}));

  // A journey's new note: its marker and ends follow it.
  Store(Journey(41, even, Vec2Int(even.X() + 4, even.Y())));
  for (const auto& [userId, marker] : map->MovingUsers) {
    if (userId == 41) {
      EXPECT_EQ(marker->PositionTo.Value(), Vec2Int(even.X() + 4, even.Y()));
    }
  }
  EXPECT_EQ(ends(*map), fresh());
  for (const auto& [index, target] : map->MapMovingTargets) target->Disable();
  for (const auto& [userId, marker] : map->MovingUsers) marker->Disable();
}

TEST_F(MapViewModelTest, OfAGroupsEventScenesOnlyTheEntranceIsAMarker) {
  SetUpMap([](UserGameData& player) {
    auto inner = json::FromJsonStr<std::shared_ptr<Scene>>(R"({"i":42,"t":902,"sx":10,"sy":10})");
    inner->GroupId = 5;
    auto lost = json::FromJsonStr<std::shared_ptr<Scene>>(R"({"i":43,"t":902,"sx":10,"sy":10})");
    lost->GroupId = 6;  // a group the model does not hold
    player.SceneData->PveScenes->Add(inner);
    player.SceneData->PveScenes->Add(lost);
    player.SceneData->PveScenes->Get(kMapEventId)->GroupId = 5;
    auto group = std::make_shared<ScenesGroup>();
    group->Id = 5;
    group->EntranceId = kMapEventId;
    if (!player.SceneData->PveGroups) player.SceneData->PveGroups.emplace();
    player.SceneData->PveGroups->Add(group);
  });
  const auto map = Opened();
  FinishRequests();
  EXPECT_EQ(Keys(map->MapEvents), (std::vector<int64_t>{kMapEventId}));
}

TEST_F(MapViewModelTest, ARequestEndingAfterTheScreenIsGoneTouchesNothing) {
  SetUpMap();
  auto map = Opened();
  ViewWrites(*map, MapRectStruct(home, 24, 14));
  map->Disable();
  map.reset();
  FinishRequests();
  EXPECT_EQ(CurrentMapRect(), MapRectStruct(home, 24, 14));
}

// The camp marker under `id`, or null.
std::shared_ptr<MapUserViewModel> CampMarker(const MapViewModel& map, int64_t id) {
  for (const auto& [key, marker] : map.UserScenes) {
    if (key == id) return marker;
  }
  return nullptr;
}

// Everything a camp marker shows, as one line.
std::string ShownBy(const MapUserViewModel& camp) {
  const auto text = [](const core::StringProperty& property) {
    return property.Value().value_or("-");
  };
  std::ostringstream out;
  out << camp.Position.Value().ToString() << ' ' << camp.IsUserHere.Value()
      << camp.IsCorpseHere.Value() << camp.IsTransportVisiable.Value() << camp.TransportType.Value()
      << " camp " << camp.IsLastAttacker.Value() << camp.IsCurrentUser.Value()
      << camp.HouseLvl.Value() << camp.IsUnderProtection.Value() << camp.IsPvpOff.Value()
      << " raid " << camp.Raided->IsEnabled.Value() << text(camp.Raided->Time);
  const LocationInfoViewModel& location = *camp.LocationInfo;
  out << " location " << text(location.Name) << '|' << text(location.Description) << '|'
      << location.Difficulty.Value() << location.Wood.Value() << location.Stone.Value()
      << location.Iron.Value() << location.Loot.Value() << location.IsAnimalsVisible.Value()
      << location.IsRareItemsVisible.Value() << location.IsDangerous.Value();
  const SceneInfoViewModel& scene = *camp.SceneInfo;
  out << " scene " << text(scene.Name) << '|' << text(scene.Timer) << '|' << text(scene.TimerShort)
      << '|' << scene.IsTimerExpired.Value() << scene.TypeId.Value();
  out << " ratings " << camp.RatingsPlaces->IsEmpty.Value() << camp.RatingsPlaces->Places.Count()
      << " alliance " << camp.IsUserInAlliance.Value() << ' '
      << camp.UserAllianceLogo->LogoBackIndex.Value()
      << camp.UserAllianceLogo->LogoSymbolIndex.Value()
      << camp.UserAllianceLogo->LogoBackColor.Value()
      << camp.UserAllianceLogo->LogoSymbolColor.Value();
  return out.str();
}

// A camp marker that left view is taken again for a camp that comes into view once its view let
// it go, and then shows what a new marker shows for that camp, whatever the camp it showed before
// and whatever changed while it was out of view.
TEST_F(MapViewModelTest, ACampMarkerTakenAgainShowsWhatANewMarkerShows) {
  struct Case {
    const char* name;
    std::function<void(UserNote& leaving, UserNote& entering)> notes;
    std::function<void()> meanwhile;
  };
  constexpr int64_t kLeaving = 30;
  constexpr int64_t kEntering = 32;
  UserGameData* player = nullptr;
  const auto emblem = [&](int64_t id, bool withLogo) {
    auto note = std::make_shared<AllianceNote>();
    note->Id = id;
    if (withLogo) {
      note->Logo = std::make_shared<AllianceLogo>();
      note->Logo->BackgroundType = 3;
      note->Logo->LogoColor = 7;
    }
    Edit([&](CompositeModel& model) { model.AllianceNotes().Update(note); });
    Frame();
  };
  const Case cases[] = {
      {"another owner's level and raid flags",
       [](UserNote& leaving, UserNote& entering) {
         leaving.Level = 40;
         leaving.HasThiefsTable = true;
         leaving.IsPvpEnabled = true;
         entering.Level = 5;
       },
       {}},
      {"the emblem of the leaving camp's alliance, none for the entering one's",
       [](UserNote& leaving, UserNote& entering) {
         leaving.AllianceId = 501;
         entering.AllianceId = 502;
       },
       [&] {
         emblem(501, true);
         emblem(502, false);
       }},
      {"the emblem, then an entering camp outside alliances",
       [](UserNote& leaving, UserNote&) { leaving.AllianceId = 501; }, [&] { emblem(501, true); }},
      {"a raid countdown running, then the player comes under raid",
       [&](UserNote& leaving, UserNote& entering) {
         leaving.CanBeAttackedAt = clock->UtcNow() + base::TimeSpan::FromSeconds(60);
         entering.CanBeAttackedAt = clock->UtcNow() + base::TimeSpan::FromSeconds(30);
       },
       [&] {
         Edit([&](CompositeModel&) {
           player->RaidsData->Income = std::make_shared<IncomeRaid>();
           player->RaidsData->Income->AttackerId = kEntering;
         });
         Frame();
       }},
      {"the same camp comes back after its owner levelled up",
       [](UserNote&, UserNote& entering) { entering.Level = 40; },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto raids = std::make_shared<RaidsSettings>();
    raids->Enabled = true;
    serverSettings->Put(raids);
    SetUpMap([&](UserGameData& data) {
      player = &data;
      data.RaidsData = std::make_shared<UserRaidsData>();
      data.RaidsData->Enabled = true;
    });
    Edit([&](CompositeModel& model) {
      model.UserNotes().Remove(kLeaving);
      model.UserNotes().Remove(kEntering);
    });
    const bool sameCamp = std::string_view(c.name).starts_with("the same camp");
    const int64_t enteringId = sameCamp ? kLeaving : kEntering;
    auto leaving = Camp(kLeaving, Vec2Int(home.X() + 2, home.Y()));
    auto entering = Camp(enteringId, Vec2Int(home.X() + 40, home.Y()));  // out of view
    c.notes(*leaving, *entering);
    if (c.meanwhile && std::string_view(c.name).find("emblem") != std::string_view::npos) {
      c.meanwhile();  // the alliances are known from the start
    }
    Store(leaving);
    if (!sameCamp) Store(entering);
    const auto map = Opened();
    FinishRequests();
    ASSERT_EQ(Keys(map->UserScenes), (std::vector<int64_t>{kLeaving}));
    auto shown = CampMarker(*map, kLeaving);
    ASSERT_TRUE(shown);
    shown->Enable();
    Frame();
    const MapUserViewModel* taken = shown.get();
    // The camp leaves view and its view lets the marker go.
    Store(Camp(kLeaving, Vec2Int(home.X() + 41, home.Y() + 1)));
    ASSERT_TRUE(Keys(map->UserScenes).empty());
    shown->Disable();
    shown.reset();
    if (c.meanwhile && std::string_view(c.name).find("emblem") == std::string_view::npos) {
      c.meanwhile();
    }
    entering->SectorPosition = std::make_shared<Vec2IntRef>(home.X() + 3, home.Y());
    Store(entering);
    ASSERT_EQ(Keys(map->UserScenes), (std::vector<int64_t>{enteringId}));
    const auto again = CampMarker(*map, enteringId);
    ASSERT_TRUE(again);
    EXPECT_EQ(again.get(), taken) << "the marker let go is taken again";
    again->Enable();
    Frame();
    auto fresh = std::make_shared<MapUserViewModel>();
    fresh->Enable();
    fresh->Set(std::shared_ptr<const UserNote>(entering));
    Frame();
    EXPECT_EQ(ShownBy(*again), ShownBy(*fresh));
    again->Disable();
    fresh->Disable();
    map->Disable();
    Frame();
  }
}

// A marker its view still holds stays with the camp it shows: the next camp gets another one.
TEST_F(MapViewModelTest, ACampMarkerStillShownIsNotTakenForAnotherCamp) {
  SetUpMap();
  Store(Camp(30, Vec2Int(home.X() + 2, home.Y())));
  Store(Camp(32, Vec2Int(home.X() + 40, home.Y())));
  const auto map = Opened();
  FinishRequests();
  auto shown = CampMarker(*map, 30);
  ASSERT_TRUE(shown);
  shown->Enable();
  Frame();
  Store(Camp(30, Vec2Int(home.X() + 41, home.Y())));
  Store(Camp(32, Vec2Int(home.X() + 3, home.Y())));
  ASSERT_EQ(Keys(map->UserScenes), (std::vector<int64_t>{32}));
  EXPECT_NE(CampMarker(*map, 32), shown);
  ASSERT_TRUE(shown->Note());
  EXPECT_EQ(shown->Note()->Id, 30);
  // Let go, it serves the next camp that comes into view.
  shown->Disable();
  const MapUserViewModel* letGo = shown.get();
  shown.reset();
  Store(Camp(33, Vec2Int(home.X() + 4, home.Y())));
  EXPECT_EQ(CampMarker(*map, 33).get(), letGo);
  map->Disable();
}

}  // namespace
}  // namespace game
