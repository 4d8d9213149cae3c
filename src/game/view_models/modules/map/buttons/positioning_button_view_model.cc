/*
 * Keeps a map button aimed at a target cell: a refresh publishes visibility, target and current
 * rectangle, and a press turns the target into a request for map blocks. The temporary place
 * variant derives both target and visibility from a scene id its subclass supplies, and counts
 * down to the end of that scene. When the countdown expires it records which end ran out and marks
 * itself dirty, and the next refresh uses that record to avoid starting the same countdown again.
 */
#include "game/view_models/modules/map/buttons/positioning_button_view_model.h"

#include "game/models/common/vec2_int.h"
#include "game/models/gameplay/modules/map/commands/get_map_blocks_cmd.h"
#include "game/models/gameplay/modules/map/map_rect_struct.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

void PositioningButtonViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                           core::GuardRef<IGameplayModelReadonly> guard) {
  GameplayRefreshableViewModel::Subscribe(subscriber, guard);
  if (const SpMapWrapperReadonly* map = guard.Model()->User().Map()) {
    subscriber.Enable(map->OnCurrentMapRectChanged);
  }
}

void PositioningButtonViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const bool visible = GetIsVisible(guard);
  IsVisible.Set(visible);
  const SpMapWrapperReadonly* map = guard.Model()->User().Map();
  if (!visible || !map || map->IsInScene()) return;
  if (const auto target = GetTargetPosition(guard)) {
    TargetPosition.Set(target.get());
    // Never cleared: once a target was given, the last one stays usable for OnClick.
    _hasTarget = true;
  }
  CurrentRect.Set(map->CurrentMapRect());
}

void PositioningButtonViewModel::OnClick() {
  if (!IsVisible.Value() || !_hasTarget) return;
  MapRectStruct rect;
  {
    auto guard = _modelService->ReadOrUseCurrent();
    const SpMapWrapperReadonly* map = guard.Model()->User().Map();
    if (!map) return;
    // The size comes from the model and not from CurrentRect, which keeps an old value while the
    // button is hidden or the hero is in a scene.
    const MapRectStruct& current = map->CurrentMapRect();
    rect = MapRectStruct(TargetPosition.Value(), current.Width(), current.Height());
  }
  // Executed after the block above has released the guard; only the copied rectangle is needed.
  std::make_shared<GetMapBlocksCmd>(rect.GetRect())->Execute();
}

bool TemporaryPlaceButtonViewModel::GetIsVisible(core::GuardRef<IGameplayModelReadonly> guard) {
  return GetTargetPosition(guard) != nullptr;
}

std::shared_ptr<Vec2IntRef> TemporaryPlaceButtonViewModel::GetTargetPosition(
    core::GuardRef<IGameplayModelReadonly> guard) {
  const std::optional<int32_t> sceneId = GetTargetSceneId(guard);
  const SpMapWrapperReadonly* map = guard.Model()->User().Map();
  if (!sceneId || !map) return nullptr;
  return map->PositionOf(*sceneId);
}

std::optional<base::DateTime> TemporaryPlaceButtonViewModel::GetTargetTime(
    core::GuardRef<IGameplayModelReadonly> guard) {
  if (!GetIsVisible(guard)) return std::nullopt;
  const ISpUserWrapperReadonly& user = guard.Model()->User();
  const ISpScenesWrapperReadonly* scenes = user.Scenes();
  const std::optional<int32_t> sceneId = GetTargetSceneId(guard);
  if (!scenes || !sceneId) return std::nullopt;
  // Looked up under the player's own entity id together with the scene id.
  const ISpSceneWrapperReadonly* scene = scenes->One(EntityId::User(user.Id()), *sceneId);
  return scene ? scene->ActiveUntil() : std::nullopt;
}

void TemporaryPlaceButtonViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  PositioningButtonViewModel::Refresh(guard);
  const std::optional<base::DateTime> target = GetTargetTime(guard);
  // If the countdown to 12:00 ran out, a refresh that still finds 12:00 stops here; once the model
  // says 13:00, the record is cleared and a new countdown starts. Having no target also clears it.
  if (target && target == _expiredTarget) return;
  _expiredTarget = std::nullopt;
  _startedTarget = target;
  ResetTimer->Start(target, core::DateFormatSize::Two, std::nullopt);
}

void TemporaryPlaceButtonViewModel::OnEnabled() {
  PositioningButtonViewModel::OnEnabled();
  _expiredId = ResetTimer->TimerExpired.Subscribe([weak = WeakFrom(this)] {
    auto self = weak.lock();
    if (!self) return;
    // Takes the end the timer was started with, not the model's present one, so an end that has
    // moved meanwhile still counts as new.
    self->_expiredTarget = self->_startedTarget;
    self->MarkAsDirty();
  });
}

void TemporaryPlaceButtonViewModel::OnDisabled() {
  // Pairs with the subscription made in OnEnabled; without it each further enabling would add
  // another handler.
  ResetTimer->TimerExpired.Unsubscribe(_expiredId);
  _expiredId = 0;
  PositioningButtonViewModel::OnDisabled();
}

}  // namespace game
