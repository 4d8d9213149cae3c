#pragma once

// The root view model of the world-map screen. It keeps the model's tracked blocks in step with
// the rectangle the view's camera covers (one blocks request per distinct rectangle the view
// writes), publishes four keyed marker maps (the players' camps, other players' journeys, the
// player's event locations and the journeys' ends off the static tiles) and moves the map's
// centre whenever a blocks request made elsewhere changes the map's current rectangle. The view
// enables the markers it shows. Main thread; the blocks command works on the pool and calls back
// on the main thread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/app/services.h"
#include "core/models/events/event_subscriber.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/map.h"
#include "core/view_models/navigation/window_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/moving_user_note.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/map/map_rect.h"
#include "game/models/gameplay/modules/map/map_rect_struct.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/common/map_rect_property.h"
#include "game/view_models/common/vec2_int_property.h"
#include "game/view_models/modules/map/map_event_view_model.h"
#include "game/view_models/modules/map/map_moving_target_view_model.h"
#include "game/view_models/modules/map/map_moving_user_view_model.h"
#include "game/view_models/modules/map/map_user_view_model.h"

namespace game {

class SwitchScenePopupNavigation;

class MapViewModel final : public RootGameplayRefreshableViewModel {
 public:
  // Width and height, in cells, of the rectangle first requested.
  static constexpr int32_t DefaultRectSize = 10;

  MapViewModel() = default;

  MapRectProperty MapSize;
  MapRectProperty MissingRect;
  Vec2IntProperty CurrentPosition;
  MapRectProperty CurrentRect{[this](const MapRectStruct& oldValue, const MapRectStruct& newValue) {
    OnChangedRectFromView(oldValue, newValue);
  }};
  core::Map<int64_t, MapUserViewModel> UserScenes;
  core::Map<int64_t, MapMovingUserViewModel> MovingUsers;
  core::Map<int64_t, MapEventViewModel> MapEvents;
  core::Map<int64_t, MapMovingTargetViewModel> MapMovingTargets;

  VIEW_MODEL(MapViewModel, RootGameplayRefreshableViewModel, VM_FIELD(MapSize),
             VM_FIELD(MissingRect), VM_FIELD(CurrentPosition), VM_FIELD(CurrentRect),
             VM_FIELD(UserScenes), VM_FIELD(MovingUsers), VM_FIELD(MapEvents),
             VM_FIELD(MapMovingTargets))

  // Blocks requests of this view model started and not finished yet.
  bool IsCommandExecuting() const noexcept { return _commandExecutingCount > 0; }
  // The rectangle of this view model's last finished blocks request (all corners 0 before).
  const MapRectStruct& LastRect() const noexcept { return _lastRect; }

  // The from-view callback of CurrentRect: a rectangle other than the last starts a request.
  void OnChangedRectFromView(const MapRectStruct& oldValue, const MapRectStruct& newValue);
  // Starts one blocks request for the rectangle; its answer fills the size, the missing
  // rectangle, the camps and the journeys, and its end lowers the request count.
  void UpdateMapBlocks(const MapRectStruct& rect);

  void RefreshUsers(const std::vector<std::shared_ptr<const UserNote>>& userNotes);
  // Other players' journeys only.
  void RefreshMovingUsers(const std::vector<std::shared_ptr<const MovingUserNote>>& notes);
  // The ends of other players' journeys that lie on no static tile, each journey's end before
  // its start, keyed by their place in that list.
  void RefreshMovingTargets(const std::vector<std::shared_ptr<const MovingUserNote>>& notes);
  void RefreshEvents(const std::vector<int32_t>& activeEvents);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  // The tile of the PvE tiled map at the cell has a fixed location; a cell without a tile, or
  // static data without a whole tiled map, has none.
  bool IsStaticTile(const Vec2IntRef& cell) const;
  // Opens the scene switch form unless it is open or being opened already.
  void OpenSwitchScene();
  // Asks for a refresh that reads everything again.
  void MarkAllDirty();
  // A refresh for nothing but camp notes replaced in place: the camps the last full sync left
  // take their new notes, the rest of the map stands. False, doing nothing, when anything else
  // the full refresh reads may have changed.
  bool RefreshChangedCamps(const IGameplayModelReadonly& model, const MapRectStruct& rect);
  // Moves the centre to the map's current rectangle once no request of this map is in flight.
  void Recentre(const MapRectStruct& rect);
  // A camp marker for a camp that came into view: a spare one that no view holds any more,
  // cleared of what it showed, else a new one.
  std::shared_ptr<MapUserViewModel> TakeCampMarker();
  // Keeps the camp markers the last sync dropped as spares (up to `MaxSpareCamps`).
  void KeepDroppedCamps();

  int64_t _currentUserId = 0;
  MapRectStruct _lastRect;
  int32_t _commandExecutingCount = 0;
  std::weak_ptr<SwitchScenePopupNavigation> _switchScene;
  // The notes of the last sync of UserScenes (none once a camp took a note of its own).
  std::vector<std::shared_ptr<const UserNote>> _syncedCampNotes;
  // The journeys of the last sync of MovingUsers, and those and the static data the last
  // targets were made from.
  std::vector<std::shared_ptr<const MovingUserNote>> _syncedJourneys;
  bool _targetsKnown = false;
  std::vector<std::shared_ptr<const MovingUserNote>> _targetJourneys;
  std::shared_ptr<const StaticData> _targetStatics;
  // What the last full refresh read, which a refresh for changed camps relies on: anything but
  // the camp notes asks for a full one (`_fullDue`); the camps' sync holds for the rectangle and
  // the notes' placement it was made with (`_campsSynced`; any other sync of the camps drops it).
  // The ids of the notes replaced since.
  bool _fullDue = true;
  bool _campsSynced = false;
  MapRectStruct _syncedRect;
  uint64_t _syncedPlacement = 0;
  std::vector<int64_t> _changedCamps;
  core::EventSubscriber<IGameplayModelReadonly> _campChanges;
  // The camp markers in UserScenes after its last sync, those the sync under way made, and
  // those dropped since, kept for camps that come into view (a pan brings in about as many as
  // it drops).
  static constexpr size_t MaxSpareCamps = 128;
  std::vector<std::shared_ptr<MapUserViewModel>> _heldCamps;
  std::vector<std::shared_ptr<MapUserViewModel>> _madeCamps;
  std::vector<std::shared_ptr<MapUserViewModel>> _spareCamps;

  core::Dep<core::IGuardService<IGameplayModelReadonly>> _modelService =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<IStaticDataService> _staticData = core::Pull<IStaticDataService>();
  core::Dep<core::ISingleFormService> _singleForms = core::Pull<core::ISingleFormService>();
};

}  // namespace game
