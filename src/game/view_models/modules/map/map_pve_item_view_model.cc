/*
 * Keeps the marker of a tile in step with the cell its view writes. A changed cell is stored in
 * _position and marks the model dirty; Refresh then derives the lock, the danger, the reset time
 * and the two information blocks from that cell. While a cleared scene has an end time, a periodic
 * callback rewrites the countdown between refreshes and turns itself off once the time is gone.
 * Clicks are filtered first and then open the location popup.
 */
#include "game/view_models/modules/map/map_pve_item_view_model.h"

#include "game/models/gameplay/modules/adviser/static_wizard_data.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/map/map_static_location.h"
#include "game/view_models/modules/map/navigation/location_popup_navigation.h"

namespace game {
MapPveItemViewModel::MapPveItemViewModel()
    : MapItemViewModel([this](const Vec2Int& oldValue, const Vec2Int& newValue) {
        // The callback captures this, so it must not be called after the view model is gone.
        OnChangedPosFromView(oldValue, newValue);
      }) {}

void MapPveItemViewModel::OnChangedPosFromView(const Vec2Int& oldValue, const Vec2Int& newValue) {
  // Writing the same cell again must not cause another refresh.
  if (oldValue == newValue) return;
  _position = newValue;
  MarkAsDirty();
}

void MapPveItemViewModel::OnEnabled() {
  MapItemViewModel::OnEnabled();
  // Read once per enabling; Click uses this copy, so a change of the setting is seen only after
  // the next OnEnabled.
  _isRaidsEnabled = RaidsEnabled(*_serverSettings);
}

void MapPveItemViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                    core::GuardRef<IGameplayModelReadonly> guard) {
  MapItemViewModel::Subscribe(subscriber, guard);
  SubscribeLocationMarker(subscriber, guard);
}

std::shared_ptr<Vec2IntRef> MapPveItemViewModel::GetPosition(
    core::GuardRef<IGameplayModelReadonly> guard) {
  (void)guard;
  return std::make_shared<Vec2IntRef>(_position.X(), _position.Y());
}

bool MapPveItemViewModel::GetIsCurrentUserHere(core::GuardRef<IGameplayModelReadonly> guard,
                                               const Vec2IntRef* position) {
  return IsHeroOutsideAt(guard, position);
}

void MapPveItemViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  MapItemViewModel::Refresh(guard);
  const ISpUserWrapperReadonly& user = guard.Model()->User();
  const Vec2IntRef cell(_position.X(), _position.Y());
  const auto type = StaticLocationAt(*_static, cell);
  // A cell without a known location is locked just like a tower.
  IsLocked.Set(!type || type->Id == SceneTypeId::Tower);

  const SpMapWrapperReadonly* map = user.Map();
  const std::optional<int32_t> sceneId = map ? map->SceneId(cell) : std::nullopt;
  const ISpScenesWrapperReadonly* scenes = user.Scenes();
  // Only an id that the map has given for this cell reaches Required, which expects the scene to
  // exist.
  if (sceneId && scenes) {
    const ISpSceneWrapperReadonly& scene = scenes->Required(EntityId::User(user.Id()), *sceneId);
    _activeUntilTime = scene.ActiveUntil();
    // The countdown starts only for a cleared scene with an end time. It is written at once, so
    // the text doesn't wait for the first tick.
    if (_activeUntilTime && scene.IsCleared()) {
      RefreshTime(*_activeUntilTime);
      Subscriber.EnableOnNormalized(guard);
    }
  } else {
    // The tick switches itself off at its next call.
    ResetTimeString.Set(std::nullopt);
    _activeUntilTime = std::nullopt;
  }

  const auto data = _static->Data();
  const IUserHeroWrapperReadonly* hero = user.Hero();
  // Any missing piece, be it the location, the static data, the wizard data or the hero, makes the
  // location not dangerous.
  IsDangerous.Set(type && data && data->Wizard && hero &&
                  data->Wizard->IsSceneDangerous(static_cast<int32_t>(type->Id), hero->Level()));
  SceneInfo->Set(guard, &cell, user.Id());
  LocationInfo->Set(guard, &cell);
}

void MapPveItemViewModel::RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) {
  (void)guard;
  if (_activeUntilTime) {
    RefreshTime(*_activeUntilTime);
  } else {
    Subscriber.DisableOnNormalized();
  }
}

void MapPveItemViewModel::RefreshTime(base::DateTime activeUntil) {
  // With 10 seconds left 11 are passed on, and 3 seconds after the end it is -2.
  const double seconds = (activeUntil - _timeService->UtcNow()).TotalSeconds() + 1;
  ResetTimeString.Set(Localization->LocalizeTime(seconds, core::DateFormatSize::Three, true));
}

void MapPveItemViewModel::Click(Vec2Int mapPos) {
  if (IsTapIgnored(mapPos, _isRaidsEnabled)) return;
  OpenMenu(mapPos);
}

void MapPveItemViewModel::OpenMenu(Vec2Int mapPos) {
  std::make_shared<LocationPopupNavigation>(mapPos, std::nullopt)->Open();
}

}  // namespace game
