#include "game/view_models/modules/map/map_view_model.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <utility>

#include "game/models/gameplay/modules/alliances/alliance_logo.h"
#include "game/models/gameplay/modules/alliances/moving_user_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/map/commands/get_map_blocks_cmd.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/map/tracked_map_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/static_pve_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/loading/navigation/switch_scene_popup_navigation.h"
#include "game/view_models/modules/map/map_static_location.h"
#include "game/view_models/modules/map_events/map_event_scenes.h"
#include "logging/log.h"

namespace game {
namespace {

logging::ILog& MapLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("MapViewModel");
  return log;
}

// The map cell the map opens on: the location the hero stands outside, the one a journey left or
// the one a pending answer is about; none in any other state or where the map holds no cell.
std::shared_ptr<Vec2IntRef> StartCell(const SpMapWrapperReadonly& map) {
  if (const auto& out = map.OutSceneState()) return map.PositionOf(out->SceneId);
  if (const auto& moving = map.MovingState()) return map.PositionOf(moving->FromSceneId);
  if (const auto& pending = map.PendingState()) return map.PositionOf(pending->SceneId);
  return nullptr;
}

template <class TViewModel, class TKey, class TData>
void SetMarkers(
    core::Map<TKey, TViewModel>& map, const std::vector<TData>& items,
    std::function<TKey(const TData&)> key,
    std::function<std::shared_ptr<TViewModel>()> create = [] {
      return std::make_shared<TViewModel>();
    }) {
  core::MapSetterExtensions::GetSetter(map, items, std::move(key))
      .template Set<TViewModel>(create,
                                [](const std::shared_ptr<TViewModel>& marker, const TData& item) {
                                  marker->Set(item);
                                  return marker;
                                });
}

}  // namespace

void MapViewModel::OnEnabled() {
  RootGameplayRefreshableViewModel::OnEnabled();
  _fullDue = true;
  _campsSynced = false;
  _changedCamps.clear();
  _syncedCampNotes.clear();
  _syncedJourneys.clear();
  _targetsKnown = false;
  _targetJourneys.clear();
  _targetStatics.reset();
  std::shared_ptr<Vec2IntRef> start;
  {
    auto guard = _modelService->ReadOrUseCurrent();
    const ISpUserWrapperReadonly& user = guard.Model()->User();
    _currentUserId = user.Id();
    if (const SpMapWrapperReadonly* map = user.Map()) start = StartCell(*map);
  }
  if (!start) {
    MapLog().Error("Invalid state");
    return;
  }
  CurrentPosition.Set(start.get());
  UpdateMapBlocks(MapRectStruct(Vec2Int(start.get()), DefaultRectSize, DefaultRectSize));
}

void MapViewModel::OnDisabled() {
  _campChanges.Unsubscribe();
  _spareCamps.clear();
  RootGameplayRefreshableViewModel::OnDisabled();
}

void MapViewModel::MarkAllDirty() {
  _fullDue = true;
  MarkAsDirty();
}

void MapViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                             core::GuardRef<IGameplayModelReadonly> guard) {
  RootGameplayRefreshableViewModel::Subscribe(subscriber, guard);
  // A first refresh (after an enable or a resubscription) reads everything.
  _fullDue = true;
  _changedCamps.clear();
  _campChanges.Unsubscribe();
  const auto markAll = [this](const core::GuardRef<IGameplayModelReadonly>&) { MarkAllDirty(); };
  const IGameplayModelReadonly& model = *guard.Model();
  subscriber.EnableCustom(model.TrackedMap().OnChanged, markAll);
  // A camp note replaced in place is recorded by its id; the list's change asks for the refresh.
  _campChanges.Subscribe(model.UserNotes().NoteChanged,
                         [this](const core::GuardRef<IGameplayModelReadonly>&, const int64_t& id) {
                           _changedCamps.push_back(id);
                         });
  subscriber.EnableCustom(model.UserNotes().NotesChanged,
                          [this](const core::GuardRef<IGameplayModelReadonly>&) { MarkAsDirty(); });
  subscriber.EnableCustom(model.MovingUserNotes().NotesChanged, markAll);
  const ISpUserWrapperReadonly& user = model.User();
  if (const SpMapWrapperReadonly* map = user.Map()) {
    subscriber.EnableCustom(map->OnChanged, markAll);
    subscriber.EnableCustom(map->OnCurrentMapRectChanged, markAll);
  }
  if (const ISpScenesWrapperReadonly* scenes = user.Scenes()) {
    subscriber.EnableCustom(scenes->OnChanged, markAll);
  }
}

bool MapViewModel::RefreshChangedCamps(const IGameplayModelReadonly& model,
                                       const MapRectStruct& rect) {
  if (!_campsSynced || !(rect == _syncedRect) ||
      model.UserNotes().PlacementRevision() != _syncedPlacement) {
    return false;
  }
  // The journeys' ends read the static tiles, which change without an event of the map's.
  if ((_staticData ? _staticData->Data() : nullptr) != _targetStatics) return false;
  // Every note in the rectangle is where the sync found it: a changed one in view takes its new
  // note, one out of view stays out.
  if (_changedCamps.empty()) return true;
  std::sort(_changedCamps.begin(), _changedCamps.end());
  for (const auto& [id, marker] : UserScenes) {
    if (!std::binary_search(_changedCamps.begin(), _changedCamps.end(), id)) continue;
    if (auto note = model.UserNotes().Get(id)) {
      marker->Set(std::move(note));
      _syncedCampNotes.clear();
    }
  }
  return true;
}

void MapViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const ISpUserWrapperReadonly& user = model.User();
  const SpMapWrapperReadonly* map = user.Map();
  const bool fullDue = std::exchange(_fullDue, false);
  if (map && map->IsInScene()) {
    _changedCamps.clear();
    _campsSynced = false;
    OpenSwitchScene();
    return;
  }
  const MapRectStruct rect = map ? map->CurrentMapRect() : MapRectStruct();
  if (!fullDue && RefreshChangedCamps(model, rect)) {
    _changedCamps.clear();
    Recentre(rect);
    return;
  }
  _changedCamps.clear();
  const TrackedMapWrapperReadonly& tracked = model.TrackedMap();
  MapSize.Set(tracked.MapSize().get());
  MissingRect.Set(tracked.Missing().get());

  const MapRect modelRect = rect.GetRect();
  RefreshUsers(model.UserNotes().GetByMapRect(modelRect));
  _campsSynced = true;
  _syncedRect = rect;
  _syncedPlacement = model.UserNotes().PlacementRevision();
  const auto moving = model.MovingUserNotes().GetByMapRect(modelRect);
  RefreshMovingUsers(moving);
  RefreshMovingTargets(moving);

  std::vector<int32_t> events;
  for (const ISpSceneWrapperReadonly* scene : ListedMapEvents(model)) events.push_back(scene->Id());
  RefreshEvents(events);
  Recentre(rect);
}

void MapViewModel::Recentre(const MapRectStruct& rect) {
  if (_commandExecutingCount > 0) return;
  const Vec2Int lastCentre = _lastRect.Center();
  const Vec2Int centre = rect.Center();
  if (lastCentre == centre) return;
  CurrentPosition.Set(centre);
  MapLog().DebugFormat("CurrentPositionChanged oldRect: {0} newRect: {1}", _lastRect.ToString(),
                       rect.ToString());
  MapLog().DebugFormat("CurrentPositionChanged old {0}, new {1}", lastCentre.ToString(),
                       centre.ToString());
}

void MapViewModel::OnChangedRectFromView(const MapRectStruct& oldValue,
                                         const MapRectStruct& newValue) {
  if (oldValue == newValue) return;
  MapLog().DebugFormat("ChangedRect old: {0} new: {1}", oldValue.ToString(), newValue.ToString());
  UpdateMapBlocks(newValue);
}

void MapViewModel::UpdateMapBlocks(const MapRectStruct& rect) {
  ++_commandExecutingCount;
  auto cmd = std::make_shared<GetMapBlocksCmd>(rect.GetRect());
  // A view model gone by the time the request ends is not touched; a disabled one takes the
  // results.
  cmd->IfOk([weak = WeakFrom(this)](auto& done) {
    auto self = weak.lock();
    if (!self) return;
    const GetMapBlocksCmdOut& out = done.Output();
    self->MapSize.Set(out.MapSize.get());
    self->MissingRect.Set(out.MissingRect.get());
    self->RefreshUsers(out.UserNotes);
    self->RefreshMovingUsers(out.MovingUserNotes);
  });
  cmd->IfFinished([weak = WeakFrom(this), rect](auto&) {
    auto self = weak.lock();
    if (!self) return;
    --self->_commandExecutingCount;
    self->_lastRect = rect;
    if (self->_commandExecutingCount == 0) self->MarkAllDirty();
  });
  cmd->Execute();
  MarkAllDirty();
}

void MapViewModel::RefreshUsers(const std::vector<std::shared_ptr<const UserNote>>& userNotes) {
  std::vector<std::shared_ptr<const UserNote>> notes;
  notes.reserve(userNotes.size());
  for (const auto& note : userNotes) {
    if (note) notes.push_back(note);
  }
  // The camps are these notes now, whatever the last refresh's sync read.
  _campsSynced = false;
  // The very notes of the last sync (the blocks answer's, then the refresh's of the same
  // rectangle) leave every marker as it is.
  if (notes == _syncedCampNotes && UserScenes.Count() == static_cast<int32_t>(notes.size())) {
    return;
  }
  SetMarkers<MapUserViewModel, int64_t, std::shared_ptr<const UserNote>>(
      UserScenes, notes, [](const std::shared_ptr<const UserNote>& note) { return note->Id; },
      [this] { return TakeCampMarker(); });
  _syncedCampNotes = std::move(notes);
  KeepDroppedCamps();
}

std::shared_ptr<MapUserViewModel> MapViewModel::TakeCampMarker() {
  for (auto spare = _spareCamps.rbegin(); spare != _spareCamps.rend(); ++spare) {
    // Still bound by a view (or its enter under way): not yet free to show another camp.
    if (spare->use_count() > 1 || (*spare)->Enabled() || (*spare)->IsBusy()) continue;
    std::shared_ptr<MapUserViewModel> marker = std::move(*spare);
    _spareCamps.erase(std::next(spare).base());
    // What a refresh may leave as it was goes back to a new marker's state; the rest the
    // first refresh after the view enables it sets from the new note.
    marker->Raided->Stop();
    marker->UserAllianceLogo->Set(AllianceLogo{});
    _madeCamps.push_back(marker);
    return marker;
  }
  _madeCamps.push_back(std::make_shared<MapUserViewModel>());
  return _madeCamps.back();
}

void MapViewModel::KeepDroppedCamps() {
  // Nothing made and as many held as before: nothing dropped.
  if (_madeCamps.empty() && static_cast<size_t>(UserScenes.Count()) == _heldCamps.size()) return;
  std::vector<const MapUserViewModel*> held;
  held.reserve(static_cast<size_t>(UserScenes.Count()));
  for (const auto& [id, marker] : UserScenes) held.push_back(marker.get());
  std::sort(held.begin(), held.end());
  std::vector<std::shared_ptr<MapUserViewModel>> kept;
  kept.reserve(held.size());
  for (auto& before : _heldCamps) {
    if (std::binary_search(held.begin(), held.end(), before.get())) {
      kept.push_back(std::move(before));
    } else if (_spareCamps.size() < MaxSpareCamps) {
      _spareCamps.push_back(std::move(before));
    }
  }
  for (auto& made : _madeCamps) {
    if (std::binary_search(held.begin(), held.end(), made.get())) kept.push_back(std::move(made));
  }
  _madeCamps.clear();
  _heldCamps = std::move(kept);
}

void MapViewModel::RefreshMovingUsers(
    const std::vector<std::shared_ptr<const MovingUserNote>>& movingUserNotes) {
  std::vector<std::shared_ptr<const MovingUserNote>> notes;
  notes.reserve(movingUserNotes.size());
  for (const auto& note : movingUserNotes) {
    if (note && note->UserId != _currentUserId) notes.push_back(note);
  }
  // The very notes of the last sync leave every marker as it is.
  if (notes == _syncedJourneys && MovingUsers.Count() == static_cast<int32_t>(notes.size())) {
    return;
  }
  SetMarkers<MapMovingUserViewModel, int64_t, std::shared_ptr<const MovingUserNote>>(
      MovingUsers, notes,
      [](const std::shared_ptr<const MovingUserNote>& note) { return note->UserId; });
  _syncedJourneys = std::move(notes);
}

void MapViewModel::RefreshMovingTargets(
    const std::vector<std::shared_ptr<const MovingUserNote>>& movingUserNotes) {
  // The ends depend on the journeys and the static tiles only: the very notes over the same
  // static data give the targets of the last refresh.
  std::vector<std::shared_ptr<const MovingUserNote>> journeys;
  journeys.reserve(movingUserNotes.size());
  for (const auto& note : movingUserNotes) {
    if (note && note->UserId != _currentUserId) journeys.push_back(note);
  }
  std::shared_ptr<const StaticData> statics = _staticData ? _staticData->Data() : nullptr;
  if (_targetsKnown && journeys == _targetJourneys && statics == _targetStatics) return;
  _targetsKnown = true;
  _targetJourneys = std::move(journeys);
  _targetStatics = std::move(statics);

  std::vector<std::shared_ptr<const MapMovingTarget>> targets;
  int32_t index = 0;
  const auto add = [&](const std::shared_ptr<Vec2IntRef>& cell) {
    if (!cell || IsStaticTile(*cell)) return;
    auto target = std::make_shared<MapMovingTarget>();
    target->Index = index++;
    target->Position = cell;
    targets.push_back(std::move(target));
  };
  for (const auto& note : _targetJourneys) {
    add(note->To);
    add(note->From);
  }
  SetMarkers<MapMovingTargetViewModel, int64_t, std::shared_ptr<const MapMovingTarget>>(
      MapMovingTargets, targets,
      [](const std::shared_ptr<const MapMovingTarget>& target) { return target->Index; });
}

void MapViewModel::RefreshEvents(const std::vector<int32_t>& activeEvents) {
  SetMarkers<MapEventViewModel, int64_t, int32_t>(MapEvents, activeEvents,
                                                  [](const int32_t& id) { return int64_t{id}; });
}

bool MapViewModel::IsStaticTile(const Vec2IntRef& cell) const {
  if (!_staticData) return false;
  const std::shared_ptr<PveTile> tile = PveTileAt(*_staticData, cell);
  return tile && tile->IsStatic();
}

void MapViewModel::OpenSwitchScene() {
  if (const auto open = _switchScene.lock(); open && !open->IsClosed() && !open->IsCancelled()) {
    return;
  }
  if (_singleForms) {
    if (const auto current = _singleForms->Current();
        current && current->Name() == "SwitchSceneForm") {
      return;
    }
  }
  auto navigation = std::make_shared<SwitchScenePopupNavigation>();
  _switchScene = navigation;
  navigation->Open();
}

}  // namespace game
