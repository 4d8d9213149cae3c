// The world map's frames over a full tracked map: the stand-in's new player out of its home
// sector, 64 tracked blocks (8 by 8 blocks of 20 by 20 cells around the sector's cell) holding
// 6,400 camp notes (one in four cells), 800 journeys crossing the area and 40 event scenes of the
// player, over the stand-in's tiled map (its tile markers are not made: the map's tile layer is a
// view of its own). `MapViewModel` is enabled over the light view-model
// application's composite model, guard service, queues and frame; its markers are enabled and
// disabled as their views would (each frame, after the map's refresh, by a walk of each keyed map
// against the keys shown). The camera's rectangle is 48 by 27 cells. The timed loops run as the
// client does, without the tests' guard validation (the bed's start and its check run with it).
//
// BM_WorldMapPan: untimed, the view writes the rectangle moved one cell on (back and forth over a
// path of 200 steps) and the blocks request's pool work runs on the test executor (every block
// tracked: answered from the notes held); timed, the frame after it (the callbacks, the map's
// refresh with its rectangle queries and its four keyed syncs, the markers that came into view
// enabled and refreshed, those that left dropped, the to-view dispatch).
// BM_WorldMapPanPlainLoop: the same rectangle queries over the same notes, a hash-set difference
// of the keys against the previous rectangle's, and for each new key a plain record of what its
// marker shows, from the same model reads; nothing else.
//
// BM_WorldMapNotesChanged: untimed, 100 of the camps in view changed (one note-changed event
// each); timed, the frame after it. Its plain loop recomputes those 100 records.
//
// Checked once before timing: after a frame the four maps' keys equal the plain loop's and every
// camp marker's Position is its note's sector cell.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/date_time.h"
#include "base/executor.h"
#include "core/models/guards/guard_config.h"
#include "core/models/guards/guard_service.h"
#include "game/models/common/vec2_int.h"
#include "game/models/gameplay/auto_refresh.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/alliances/moving_user_note.h"
#include "game/models/gameplay/modules/alliances/moving_user_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/map/map_rect.h"
#include "game/models/gameplay/modules/map/map_rect_struct.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/map/tracked_map_settings.h"
#include "game/models/gameplay/modules/map/tracked_map_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/static_pve_scene_data.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/map/map_static_location.h"
#include "game/view_models/modules/map/map_user_view_model.h"
#include "game/view_models/modules/map/map_view_model.h"
#include "game/view_models/modules/map_events/map_event_scenes.h"
#include "json/json_main.h"
#include "support/queued_executor.h"
#include "support/static_data_copy.h"
#include "support/view_models/map_event_popup_fixture.h"
#include "support/view_models/test_binder.h"

namespace {

using namespace game;

constexpr int32_t kBlock = 20;
constexpr int32_t kArea = 8 * kBlock;
constexpr int32_t kCampsPerRow = kArea / 2;
constexpr int64_t kFirstCamp = 100000;
constexpr int64_t kFirstTraveller = 200000;
constexpr int32_t kJourneys = 800;
constexpr int32_t kEventScenes = 40;
constexpr int32_t kFirstEventScene = 5000;
constexpr int32_t kEventType = 902;
constexpr int32_t kViewWidth = 48;
constexpr int32_t kViewHeight = 27;
constexpr int32_t kPathSteps = 200;
constexpr int32_t kChangedNotes = 100;

// What a camp marker shows, read plainly.
struct CampRecord {
  Vec2Int cell;
  bool heroHere = false;
  int32_t houseLevel = 0;
  bool pvpOff = false;
  bool raidable = false;
};

// What a journey marker shows, read plainly.
struct JourneyRecord {
  Vec2Int from;
  Vec2Int to;
  bool fromOnTile = false;
  bool toOnTile = false;
};

class WorldMapBed final : public test::MapEventPopupTest {
 public:
  void TestBody() override {}

  // Empty when the map stands; else what it lacks.
  std::string Start() {
    SetUp();
    auto limits = std::make_shared<TrackedMapSettings>();
    limits->TrackedBlocksLimitPerUser = 64;
    serverSettings->Put(limits);
    auto data = test::CopyStaticData(*statics->Data());
    auto& types = *data->UserScene->Scenes;
    std::erase_if(types,
                  [](const auto& type) { return static_cast<int32_t>(type->Id) == kEventType; });
    types.push_back(json::FromJsonStr<std::shared_ptr<SceneType>>(
        R"({"i":)" + std::to_string(kEventType) + R"(,"p":{"h":48,"v":{}}})"));
    statics->Set(data);
    const base::DateTime now = clock->UtcNow();
    SetUpWorld(kEventType, {}, [&](UserGameData& player) {
      const int32_t sector = player.SceneData->SectorScene->Id;
      const auto& home = player.MapData->ScenePositions[sector]->Position;
      origin = Vec2Int(std::max(0, (home->X / kBlock - 4) * kBlock),
                       std::max(0, (home->Y / kBlock - 4) * kBlock));
      const auto event = player.SceneData->PveScenes->Get(test::kMapEventId);
      for (int32_t i = 1; i < kEventScenes; ++i) {
        auto copy = std::make_shared<Scene>(*event);
        copy->Id = kFirstEventScene + i;
        copy->ActiveUntil = now + base::TimeSpan::FromSeconds(3600);
        player.SceneData->PveScenes->Add(copy);
        player.MapData->ScenePositions.Set(
            copy->Id, UserScenePosition::Make(
                          std::make_shared<Vec2IntRef>(origin.X() + 4 * i, origin.Y() + 1),
                          UserScenePositionKind::Normal));
      }
    });
    {
      auto guard = Read();
      playerId = guard.Model()->User().Id();
    }
    Edit([&](CompositeModel& model) {
      model.TrackedMap().BuildAndTrack(
          MapRect(origin.X(), origin.Y(), origin.X() + kArea - 1, origin.Y() + kArea - 1));
      model.TrackedMap().SetMapSize(std::make_shared<MapRect>(0, 0, 999, 999),
                                    std::make_shared<MapRect>(0, 0, 0, 0));
      for (int32_t i = 0; i < kCampsPerRow * kCampsPerRow; ++i) {
        model.UserNotes().Update(Camp(kFirstCamp + i, 5));
      }
      for (int32_t i = 0; i < kJourneys; ++i) {
        // Twenty cells east and ten south of a start spread over the area.
        auto note = std::make_shared<MovingUserNote>();
        note->UserId = kFirstTraveller + i;
        const int32_t x = (i * 37) % (kArea - 20);
        const int32_t y = (i * 53) % (kArea - 10);
        note->From = std::make_shared<Vec2IntRef>(origin.X() + x, origin.Y() + y);
        note->To = std::make_shared<Vec2IntRef>(origin.X() + x + 20, origin.Y() + y + 10);
        note->Departure = now;
        note->Arrival = now + base::TimeSpan::FromSeconds(600);
        model.MovingUserNotes().Update(note);
      }
    });
    Frame();
    map = std::make_shared<MapViewModel>();
    map->Enable();
    Frame();
    Look(0);
    if (map->UserScenes.Count() == 0) return "no camp in view";
    if (map->MovingUsers.Count() == 0) return "no journey in view";
    return {};
  }

  void Stop() {
    for (auto* shown : {&camps, &travellers, &events, &targets}) {
      for (const auto& [key, entry] : *shown) entry.marker->Disable();
      shown->clear();
    }
    if (map) map->Disable();
    Frame();
    map.reset();
    TearDown();
  }

  // The camera's rectangle at step `step` of the path, as the view writes it, its blocks request
  // answered by the pool; the frame after it is the caller's.
  void WriteRect(int32_t step) {
    core::test::Type(*map, "CurrentRect", RectAt(step));
    Frame();
    pool.RunUntilIdle();
  }
  // The frame after a model change, with the markers' views following the maps.
  void MapFrame() {
    Frame();
    FollowMarkers();
    Frame();
  }
  // The camera moved to `step` and everything settled.
  void Look(int32_t step) {
    WriteRect(step);
    MapFrame();
  }

  // The plain loop's reads for the rectangle at `step`: the keys against the previous
  // rectangle's, a record for each new one. Returns how many records it made.
  int32_t PlainPan(int32_t step) {
    const MapRect rect = RectAt(step).GetRect();
    int32_t made = 0;
    auto guard = Read();
    const IGameplayModelReadonly& model = *guard.Model();
    std::unordered_set<int64_t> campKeys;
    for (const auto& note : model.UserNotes().GetByMapRect(rect)) {
      if (!note) continue;
      campKeys.insert(note->Id);
      if (!_plainCamps.contains(note->Id)) {
        benchmark::DoNotOptimize(CampOf(model, *note));
        ++made;
      }
    }
    std::unordered_set<int64_t> journeyKeys;
    for (const auto& note : model.MovingUserNotes().GetByMapRect(rect)) {
      if (!note || note->UserId == playerId) continue;
      journeyKeys.insert(note->UserId);
      if (!_plainJourneys.contains(note->UserId)) {
        benchmark::DoNotOptimize(JourneyOf(*note));
        ++made;
      }
    }
    _plainCamps = std::move(campKeys);
    _plainJourneys = std::move(journeyKeys);
    return made;
  }

  // `kChangedNotes` camps in view get a new note (their level up or down, in turn).
  void ChangeNotes() {
    _levelUp = !_levelUp;
    std::vector<int64_t> ids = ChangedIds();
    const int32_t level = _levelUp ? 40 : 5;
    Edit([&](CompositeModel& model) {
      for (const int64_t id : ids) model.UserNotes().Update(Camp(id, level));
    });
  }
  // The plain loop's records of the changed camps.
  int32_t PlainNotesChanged() {
    auto guard = Read();
    const IGameplayModelReadonly& model = *guard.Model();
    int32_t made = 0;
    for (const int64_t id : ChangedIds()) {
      if (const auto note = model.UserNotes().Get(id)) {
        benchmark::DoNotOptimize(CampOf(model, *note));
        ++made;
      }
    }
    return made;
  }

  // Empty when the maps hold what the plain loop reads for the current rectangle.
  std::string CheckMaps() {
    auto guard = Read();
    const IGameplayModelReadonly& model = *guard.Model();
    const MapRect rect = model.User().Map()->CurrentMapRect().GetRect();
    std::set<int64_t> plainCamps, plainJourneys, mapCamps, mapJourneys, mapEvents, plainEvents;
    int64_t plainTargets = 0;
    for (const auto& note : model.UserNotes().GetByMapRect(rect)) {
      if (note) plainCamps.insert(note->Id);
    }
    for (const auto& note : model.MovingUserNotes().GetByMapRect(rect)) {
      if (!note || note->UserId == playerId) continue;
      plainJourneys.insert(note->UserId);
      const JourneyRecord record = JourneyOf(*note);
      plainTargets += (record.fromOnTile ? 0 : 1) + (record.toOnTile ? 0 : 1);
    }
    for (const auto* scene : ListedMapEvents(model)) plainEvents.insert(scene->Id());
    for (const auto& [key, marker] : map->UserScenes) {
      mapCamps.insert(key);
      const auto note = model.UserNotes().Get(key);
      if (!note || !note->SectorPosition ||
          marker->Position.Value() != Vec2Int(note->SectorPosition.get())) {
        return "the camp marker " + std::to_string(key) + " stands off its note's cell";
      }
    }
    for (const auto& [key, marker] : map->MovingUsers) mapJourneys.insert(key);
    for (const auto& [key, marker] : map->MapEvents) mapEvents.insert(key);
    if (mapCamps != plainCamps) return "the camps differ from the plain loop's";
    if (mapJourneys != plainJourneys) return "the journeys differ from the plain loop's";
    if (mapEvents != plainEvents) return "the events differ from the plain loop's";
    if (map->MapMovingTargets.Count() != plainTargets) {
      return "the journeys' ends differ from the plain loop's";
    }
    return {};
  }

  std::shared_ptr<MapViewModel> map;

 private:
  core::Guard<IGameplayModelReadonly> Read() {
    return static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
  }

  MapRectStruct RectAt(int32_t step) const {
    const int32_t phase = step % kPathSteps;
    const int32_t offset = phase < kPathSteps / 2 ? phase : kPathSteps - phase;
    const int32_t x1 = origin.X() + 10 + offset;
    const int32_t y1 = origin.Y() + (kArea - kViewHeight) / 2;
    return MapRectStruct(x1, x1 + kViewWidth - 1, y1, y1 + kViewHeight - 1);
  }

  // The camp of note `id` in the area: one in four cells, row by row.
  std::shared_ptr<UserNote> Camp(int64_t id, int32_t level) const {
    const auto index = static_cast<int32_t>(id - kFirstCamp);
    auto note = std::make_shared<UserNote>();
    note->Id = id;
    note->Level = level;
    note->MapState = MapStateId::Active;
    note->SectorPosition = std::make_shared<Vec2IntRef>(origin.X() + 2 * (index % kCampsPerRow),
                                                        origin.Y() + 2 * (index / kCampsPerRow));
    return note;
  }

  // The first camps of the current rectangle, by id.
  std::vector<int64_t> ChangedIds() {
    std::vector<int64_t> ids;
    for (const auto& [key, marker] : map->UserScenes) {
      if (key >= kFirstCamp) ids.push_back(key);
    }
    std::sort(ids.begin(), ids.end());
    if (ids.size() > static_cast<size_t>(kChangedNotes)) ids.resize(kChangedNotes);
    return ids;
  }

  CampRecord CampOf(const IGameplayModelReadonly& model, const UserNote& note) const {
    CampRecord record;
    if (note.SectorPosition) record.cell = Vec2Int(note.SectorPosition.get());
    const auto* heroMap = model.User().Map();
    std::shared_ptr<Vec2IntRef> here;
    if (heroMap && heroMap->IsOutScene() && heroMap->OutSceneState()) {
      here = heroMap->PositionOf(heroMap->OutSceneState()->SceneId);
    }
    record.heroHere = here && note.SectorPosition && *here == *note.SectorPosition;
    record.houseLevel = static_cast<int32_t>(MapUserViewModel::GetHouseLvl(note.Level));
    record.pvpOff = !note.IsPvpEnabled;
    record.raidable = !note.CanBeAttackedAt || *note.CanBeAttackedAt <= clock->UtcNow();
    return record;
  }

  JourneyRecord JourneyOf(const MovingUserNote& note) const {
    JourneyRecord record;
    if (note.From) {
      record.from = Vec2Int(note.From.get());
      const auto tile = PveTileAt(*statics, *note.From);
      record.fromOnTile = tile && tile->IsStatic();
    }
    if (note.To) {
      record.to = Vec2Int(note.To.get());
      const auto tile = PveTileAt(*statics, *note.To);
      record.toOnTile = tile && tile->IsStatic();
    }
    return record;
  }

  // The markers a view shows, by key, with the frame that last found each in its map.
  struct Shown {
    std::shared_ptr<core::IActivatable> marker;
    uint64_t frame = 0;
  };
  using ShownMarkers = std::unordered_map<int64_t, Shown>;

  // Enables the markers that came into the map and disables those that left, as a view bound to
  // the keyed map would: a walk of the map and of the keys shown, nothing rebuilt.
  template <class TMap>
  void Follow(TMap& markers, ShownMarkers& shown) const {
    for (const auto& [key, marker] : markers) {
      auto [entry, added] = shown.try_emplace(key, Shown{marker, _followFrame});
      if (!added && entry->second.marker != marker) {
        entry->second.marker->Disable();
        entry->second.marker = marker;
      }
      entry->second.frame = _followFrame;
      if (!marker->Enabled()) marker->Enable();
    }
    std::erase_if(shown, [&](auto& entry) {
      if (entry.second.frame == _followFrame) return false;
      entry.second.marker->Disable();
      return true;
    });
  }
  void FollowMarkers() {
    ++_followFrame;
    Follow(map->UserScenes, camps);
    Follow(map->MovingUsers, travellers);
    Follow(map->MapEvents, events);
    Follow(map->MapMovingTargets, targets);
  }

  Vec2Int origin;
  int64_t playerId = 0;
  bool _levelUp = false;
  std::unordered_set<int64_t> _plainCamps;
  std::unordered_set<int64_t> _plainJourneys;
  ShownMarkers camps, travellers, events, targets;
  uint64_t _followFrame = 0;
  core::test::QueuedExecutor pool;
  Slot<base::IExecutor> _poolSlot{std::shared_ptr<base::IExecutor>(&pool, [](auto*) {})};
};

// Timed as the client runs, without the tests' guard validation (the model hashed at every read
// guard, the holder's call stack recorded), which the bed's start and check run under.
class ClientGuards {
 public:
  ClientGuards() : _wasOff(core::GuardConfig::DisableValidation.exchange(true)) {}
  ClientGuards(const ClientGuards&) = delete;
  ClientGuards& operator=(const ClientGuards&) = delete;
  ~ClientGuards() { core::GuardConfig::DisableValidation = _wasOff; }

 private:
  bool _wasOff;
};

// Starts the bed and checks it; false (the benchmark skipped) when either fails.
bool StartMapBed(WorldMapBed& bed, benchmark::State& state) {
  std::string failure = bed.Start();
  if (failure.empty()) failure = bed.CheckMaps();
  if (failure.empty()) {
    state.counters["camps_in_view"] = static_cast<double>(bed.map->UserScenes.Count());
    state.counters["journeys_in_view"] = static_cast<double>(bed.map->MovingUsers.Count());
    return true;
  }
  state.SkipWithError(failure.c_str());
  bed.Stop();
  return false;
}

// One step of the camera a timed iteration: the frame after it, or the plain loop's reads.
void RunPans(benchmark::State& state, bool plain) {
  WorldMapBed bed;
  if (!StartMapBed(bed, state)) return;
  int32_t step = 0;
  if (plain) bed.PlainPan(step);
  const ClientGuards guards;
  for (auto _ : state) {
    ++step;
    if (plain) {
      benchmark::DoNotOptimize(bed.PlainPan(step));
      continue;
    }
    state.PauseTiming();
    bed.WriteRect(step);
    state.ResumeTiming();
    bed.MapFrame();
  }
  bed.Stop();
}

// One change of 100 camps a timed iteration: the frames after it, or the plain loop's reads
// (the frames then untimed).
void RunNoteChanges(benchmark::State& state, bool plain) {
  WorldMapBed bed;
  if (!StartMapBed(bed, state)) return;
  const ClientGuards guards;
  for (auto _ : state) {
    state.PauseTiming();
    bed.ChangeNotes();
    state.ResumeTiming();
    if (!plain) {
      bed.MapFrame();
      continue;
    }
    benchmark::DoNotOptimize(bed.PlainNotesChanged());
    state.PauseTiming();
    bed.MapFrame();
    state.ResumeTiming();
  }
  bed.Stop();
}

void BM_WorldMapPan(benchmark::State& state) { RunPans(state, false); }
BENCHMARK(BM_WorldMapPan)->Unit(benchmark::kMicrosecond);

void BM_WorldMapPanPlainLoop(benchmark::State& state) { RunPans(state, true); }
BENCHMARK(BM_WorldMapPanPlainLoop)->Unit(benchmark::kMicrosecond);

void BM_WorldMapNotesChanged(benchmark::State& state) { RunNoteChanges(state, false); }
BENCHMARK(BM_WorldMapNotesChanged)->Unit(benchmark::kMicrosecond);

void BM_WorldMapNotesChangedPlainLoop(benchmark::State& state) { RunNoteChanges(state, true); }
BENCHMARK(BM_WorldMapNotesChangedPlainLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
