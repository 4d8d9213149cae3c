/*
 * Turns the stored journeys into the lines drawn on the map. Refresh takes the traces from the
 * player's map and hands them to GetTraces, which walks them from newest to oldest, drops those
 * that no longer apply and passes the rest to TracesList. Scenes, map and tracked map are all
 * subscribed to, as a change in the first two can alter which lines remain or where they end.
 * Expiry is judged against the time service at each refresh, so a line whose location runs out
 * stays until the next one.
 */
#include "game/view_models/modules/map/map_traces_view_model.h"

#include <optional>

#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/map/tracked_map_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/static_pve_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/map/map_static_location.h"

namespace game {
namespace {

// A linear search over all scenes that skips null entries; the first with the id wins, whoever
// owns it.
const ISpSceneWrapperReadonly* FirstScene(const ISpUserWrapperReadonly& user, int32_t id) {
  const ISpScenesWrapperReadonly* scenes = user.Scenes();
  if (!scenes) return nullptr;
  for (const ISpSceneWrapperReadonly* scene : scenes->All()) {
    if (scene && scene->Id() == id) return scene;
  }
  return nullptr;
}

// The scene's cell on the map, else the recorded cell; none without either.
std::optional<Vec2Int> EndOf(const SpMapWrapperReadonly& map, int32_t sceneId,
                             const std::shared_ptr<Vec2IntRef>& recorded) {
  // The map's current cell goes first, so a line follows a scene whose cell differs from the one
  // recorded in the trace.
  if (const auto cell = map.PositionOf(sceneId)) return Vec2Int(cell.get());
  if (recorded) return Vec2Int(recorded.get());
  return std::nullopt;
}

}  // namespace

void TraceItemViewModel::Set(const Data& value) {
  PositionTo.Set(value.ToScenePosition);
  PositionFrom.Set(value.FromScenePosition);
  IsLastTrace.Set(value.IsLast);
}

void MapTracesViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                   core::GuardRef<IGameplayModelReadonly> guard) {
  RootGameplayRefreshableViewModel::Subscribe(subscriber, guard);
  const IGameplayModelReadonly& model = *guard.Model();
  const ISpUserWrapperReadonly& user = model.User();
  if (const ISpScenesWrapperReadonly* scenes = user.Scenes()) subscriber.Enable(scenes->OnChanged);
  if (const SpMapWrapperReadonly* map = user.Map()) subscriber.Enable(map->OnChanged);
  subscriber.Enable(model.TrackedMap().OnChanged);
}

void MapTracesViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const SpMapWrapperReadonly* map = guard.Model()->User().Map();
  // No map is treated as no traces, which empties the list instead of leaving old lines in it.
  const std::vector<std::shared_ptr<UserMapTrace>> traces =
      map ? map->Traces() : std::vector<std::shared_ptr<UserMapTrace>>();
  const std::vector<TraceItemViewModel::Data> lines =
      traces.empty() ? std::vector<TraceItemViewModel::Data>() : GetTraces(guard, traces);
  core::CollectionSetterExtensions::Set(TracesList, lines);
}

std::vector<TraceItemViewModel::Data> MapTracesViewModel::GetTraces(
    core::GuardRef<IGameplayModelReadonly> guard,
    const std::vector<std::shared_ptr<UserMapTrace>>& traces) {
  std::vector<TraceItemViewModel::Data> result;
  const ISpUserWrapperReadonly& user = guard.Model()->User();
  const SpMapWrapperReadonly* map = user.Map();
  if (!map) return result;
  const base::DateTime now = _timeService->UtcNow();
  const auto& moving = map->MovingState();
  // Null when nothing is under way or the destination has no cell; the test by cell below is then
  // skipped.
  const auto destination = moving ? map->PositionOf(moving->ToSceneId) : nullptr;
  const auto& outScene = map->OutSceneState();
  std::optional<Vec2Int> previousTo;
  for (auto it = traces.rbegin(); it != traces.rend(); ++it) {
    if (!*it) continue;
    const UserMapTrace& trace = **it;
    const ISpSceneWrapperReadonly* scene = FirstScene(user, trace.ToSceneId);
    // If the id finds no scene, the one now at the recorded cell stands in for it in the expiry
    // test.
    if (!scene && trace.To) {
      if (const auto atCell = map->SceneId(*trace.To)) scene = FirstScene(user, *atCell);
    }
    // Compares by scene id and also by cell, so a trace to the same cell under another scene id is
    // left out too.
    if (moving && (trace.ToSceneId == moving->ToSceneId ||
                   (destination && trace.To && *destination == *trace.To))) {
      continue;
    }
    if (scene) {
      const auto until = scene->ActiveUntil();
      // A location that ran out is still drawn while the hero stands outside it. A missing scene
      // or end time drops nothing here.
      if (until && *until < now && !(outScene && outScene->SceneId == scene->Id())) continue;
    }
    const std::optional<Vec2Int> to = EndOf(*map, trace.ToSceneId, trace.To);
    const std::optional<Vec2Int> from = EndOf(*map, trace.FromSceneId, trace.From);
    if (!to || !from) continue;
    if (IsPveEventExpire(guard, Vec2IntRef(to->X(), to->Y())) ||
        IsPveEventExpire(guard, Vec2IntRef(from->X(), from->Y()))) {
      continue;
    }
    // Skips a journey that starts where the next newer one ended, so trips to and fro give one
    // line. With A to B newest, B to A and A to B before it, only the newest is drawn. The first
    // trace to get here always passes, since previousTo is empty, and is the one marked as last.
    if (previousTo != from) {
      result.push_back({*from, *to, !previousTo.has_value()});
    }
    // Updated for skipped lines too; otherwise the third trip in the example above would be
    // compared with B and drawn again.
    previousTo = to;
  }
  return result;
}

bool MapTracesViewModel::IsPveEventExpire(core::GuardRef<IGameplayModelReadonly> guard,
                                          const Vec2IntRef& position) {
  const ISpUserWrapperReadonly& user = guard.Model()->User();
  const SpMapWrapperReadonly* map = user.Map();
  if (const auto sceneId = map ? map->SceneId(position) : std::nullopt) {
    if (const ISpSceneWrapperReadonly* scene = FirstScene(user, *sceneId)) {
      const auto until = scene->ActiveUntil();
      // An end time equal to now still counts as active, matching the strict comparison in
      // GetTraces.
      if (until && !(*until < _timeService->UtcNow())) return false;
    }
  }
  // With no running scene found, the tile decides: an event tile is expired, while an ordinary
  // tile or none is not.
  const std::shared_ptr<PveTile> tile = PveTileAt(*_static, position);
  return tile && tile->IsEvent();
}

}  // namespace game
