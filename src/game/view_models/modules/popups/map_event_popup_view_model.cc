/*
 * Shows a map event with its remaining time and the walking time to it, and lets the player walk
 * there or view it on the map. Refresh finds the event's scene and stores its end time and map
 * cell. The normalized refresh turns the end time into the timer text, and the two buttons use the
 * cell. The popup closes itself once no time is left.
 */
#include "game/view_models/modules/popups/map_event_popup_view_model.h"

#include <cmath>
#include <utility>

#include "game/models/common/vec2_int.h"
#include "game/models/gameplay/modules/map/commands/get_map_blocks_cmd.h"
#include "game/models/gameplay/modules/map/commands/move_to_scene_cmd.h"
#include "game/models/gameplay/modules/map/commands/save_auto_entering_scene_cmd.h"
#include "game/models/gameplay/modules/map/map_rect_struct.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/map/map_walk_transport.h"
#include "game/view_models/modules/map_events/map_event_config.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& MapEventPopupLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("MapEventPopupViewModel");
  return log;
}

// Null when the user has no scenes or none has this id; callers have to handle both.
const ISpSceneWrapperReadonly* MapEventSceneOf(const IGameplayModelReadonly& model,
                                               int32_t eventId) {
  const auto* scenes = model.User().Scenes();
  if (!scenes) return nullptr;
  for (const auto* scene : scenes->All()) {
    if (scene && scene->Id() == eventId) return scene;
  }
  return nullptr;
}

}  // namespace

void MapEventPopupViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                       core::GuardRef<IGameplayModelReadonly> guard) {
  WindowGameplayRefreshableViewModel::Subscribe(subscriber, guard);
  // Turns on the refresh that drives the countdown; GetTimerText turns it off again.
  subscriber.EnableOnNormalized(guard);
}

void MapEventPopupViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const ISpSceneWrapperReadonly* scene = MapEventSceneOf(model, Navigation()->EventId);
  // With the scene gone, the end time, texts and cell keep their last values, so the countdown
  // goes on to its end.
  if (!scene) return;
  _eventExpireTime = scene->ActiveUntil();
  if (const auto config = MapEventConfig::Get(scene->TypeId())) {
    Title.SetLocalizedValue(config->TitleKey);
    Description.SetLocalizedValue(config->ShortDescriptionKey);
    IconBundlePath.Set(config->BundleUrl);
    // The ambushed caravan is the one event whose popup cannot be closed by the player.
    CanBeClosed.Set(scene->TypeId() != SceneTypeId::AmbushedCaravanA1);
  }
  const SpMapWrapperReadonly* map = model.User().Map();
  if (!map) return;
  _targetPosition = map->RequiredPositionOf(scene->Id());
  // OutSceneState is read below just when the hero stands at a location; otherwise there is no
  // starting cell and the walking time is cleared.
  if (!map->IsOutScene()) {
    TimeRun.Set(std::nullopt);
    return;
  }
  const auto current = map->PositionOf(map->OutSceneState()->SceneId);
  TimeRun.Set(_localization->LocalizeTime(GetWalkTime(guard, current.get(), *_targetPosition),
                                          core::DateFormatSize::Three, true));
}

void MapEventPopupViewModel::RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) {
  WindowGameplayRefreshableViewModel::RefreshOnNormalized(guard);
  std::string text = GetTimerText(_eventExpireTime);
  // An empty text means that the event has no end time or that it has passed.
  if (text.empty()) {
    Close();
    return;
  }
  TimerText.Set(std::move(text));
}

double MapEventPopupViewModel::GetWalkTime(core::GuardRef<IGameplayModelReadonly> guard,
                                           const Vec2IntRef* curPos,
                                           const Vec2IntRef& targetPosition) const {
  const ISpUserWrapperReadonly& user = guard.Model()->User();
  const SpMapWrapperReadonly* map = user.Map();
  // An unknown starting cell gives 0 instead of failing.
  if (!curPos || !map) return 0;
  // Rounded up to whole seconds: a walk of 12.2 seconds shows as 13.
  return std::ceil(map->WalkTime(*curPos, targetPosition, WalkingTransport(user)).TotalSeconds());
}

std::string MapEventPopupViewModel::GetTimerText(std::optional<base::DateTime> time) {
  if (time) {
    const double left = (*time - _timeService->UtcNow()).TotalSeconds();
    if (left > 0) return _localization->LocalizeTime(left, core::DateFormatSize::Two, true);
  }
  // Nothing is left to count down, so the periodic refresh is stopped before the caller closes the
  // popup.
  Subscriber.DisableOnNormalized();
  return std::string();
}

void MapEventPopupViewModel::OnRunClick() {
  if (!_targetPosition) {
    MapEventPopupLog().Warn("Run without the event's cell: closed");
    Close();
    return;
  }
  const int32_t eventId = Navigation()->EventId;
  auto cmd = std::make_shared<MoveToSceneCmd>(_targetPosition->Clone(), false);
  // Captures the model service and the id, not the view model, because the popup is closed right
  // after the command is started.
  cmd->IfOk([models = _models.Get(), eventId](auto&) {
    bool caravan = false;
    {
      auto guard = models->ReadOrUseCurrent();
      const ISpSceneWrapperReadonly* scene = MapEventSceneOf(*guard.Model(), eventId);
      caravan = scene && scene->TypeId() == SceneTypeId::AmbushedCaravanA1;
    }
    // For the caravan the scene is also saved for automatic entering, and just once the move has
    // succeeded.
    if (caravan) std::make_shared<SaveAutoEnteringSceneCmd>(eventId)->Execute();
  });
  cmd->Execute();
  Close();
}

void MapEventPopupViewModel::GoToMap() {
  if (!_targetPosition) {
    MapEventPopupLog().Warn("Go to map without the event's cell: closed");
    Close();
    return;
  }
  MapRect rect;
  {
    auto guard = _models->Read();
    const SpMapWrapperReadonly* map = guard.Model()->User().Map();
    const MapRectStruct& current = map ? map->CurrentMapRect() : MapRectStruct();
    // Keeps the size of the current map rectangle and places it by the event's cell. The size is
    // copied out under the guard, which is released before the command runs.
    rect =
        MapRectStruct(Vec2Int(_targetPosition.get()), current.Width(), current.Height()).GetRect();
  }
  auto cmd = std::make_shared<GetMapBlocksCmd>(rect);
  cmd->IfOk([weak = WeakFrom(this)](auto&) {
    // The popup closes after the blocks have arrived, so a failed request leaves it open. By then
    // the view model or its navigation may be gone, hence both checks.
    if (auto self = weak.lock(); self && self->Navigation()) self->Close();
  });
  cmd->Execute();
}

}  // namespace game
