/*
 * Keeps the marker of one event scene in step with the player's model, with _sceneId as the key
 * for the scene, its map position and the popup. Refresh finds the scene, derives the lock, danger
 * and reset time, then passes the same guard to the two nested blocks. While a cleared scene has
 * an end time, the normalized callback rewrites the countdown between refreshes. Refresh can also
 * act: it enters the scene when the stored auto-enter id matches and the hero stands outside it.
 */
#include "game/view_models/modules/map/map_event_view_model.h"

#include "game/models/gameplay/modules/adviser/static_wizard_data.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/map/commands/save_auto_entering_scene_cmd.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/map/navigation/location_popup_navigation.h"

namespace game {
namespace {

// A scene of this type is shown locked even though it exists.
constexpr SceneTypeId kTower = static_cast<SceneTypeId>(600);

// Linear search by scene id among the user's own scenes; null entries are skipped, and null comes
// back when there is no scene list or no match.
const ISpSceneWrapperReadonly* SceneOf(const ISpUserWrapperReadonly& user, int32_t sceneId) {
  const ISpScenesWrapperReadonly* scenes = user.Scenes();
  if (!scenes) return nullptr;
  for (const ISpSceneWrapperReadonly* scene : scenes->All()) {
    if (scene && scene->Id() == sceneId) return scene;
  }
  return nullptr;
}

}  // namespace

void MapEventViewModel::OnEnabled() {
  MapItemViewModel::OnEnabled();
  // Read once per enabling; Click uses this kept value, so a later settings change counts from the
  // next enabling.
  _isRaidsEnabled = RaidsEnabled(*_serverSettings);
}

void MapEventViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                  core::GuardRef<IGameplayModelReadonly> guard) {
  MapItemViewModel::Subscribe(subscriber, guard);
  SubscribeLocationMarker(subscriber, guard);
}

std::shared_ptr<Vec2IntRef> MapEventViewModel::GetPosition(
    core::GuardRef<IGameplayModelReadonly> guard) {
  const SpMapWrapperReadonly* map = guard.Model()->User().Map();
  return map ? map->PositionOf(_sceneId) : nullptr;
}

bool MapEventViewModel::GetIsCurrentUserHere(core::GuardRef<IGameplayModelReadonly> guard,
                                             const Vec2IntRef* position) {
  return IsHeroOutsideAt(guard, position);
}

void MapEventViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  MapItemViewModel::Refresh(guard);
  const ISpUserWrapperReadonly& user = guard.Model()->User();
  const ISpSceneWrapperReadonly* scene = SceneOf(user, _sceneId);
  const auto type = scene ? scene->Type() : nullptr;
  // A scene that is not found has no type, so it is locked too.
  IsLocked.Set(!type || type->Id == kTower);
  if (scene) {
    _activeUntilTime = scene->ActiveUntil();
    if (_activeUntilTime && scene->IsCleared()) {
      RefreshTime(*_activeUntilTime);
      Subscriber.EnableOnNormalized(guard);
    }
  } else {
    ResetTimeString.Set(std::nullopt);
    _activeUntilTime = std::nullopt;
  }
  const auto data = _static->Data();
  const IUserHeroWrapperReadonly* hero = user.Hero();
  // Anything missing here, be it type, static data or hero, gives not dangerous.
  IsDangerous.Set(type && data && data->Wizard && hero &&
                  data->Wizard->IsSceneDangerous(static_cast<int32_t>(type->Id), hero->Level()));
  SceneInfo->Set(guard, scene, user.Id());
  LocationInfo->Set(guard, scene ? std::optional<int32_t>(scene->Id()) : std::nullopt);

  const SpMapWrapperReadonly* map = user.Map();
  const auto position = GetPosition(guard);
  if (map && map->AutoEnteringSceneId() == _sceneId &&
      GetIsCurrentUserHere(guard, position.get())) {
    // Clearing the stored id is what makes the entry happen once: while it still equals _sceneId,
    // any refresh with the hero outside would enter again.
    std::make_shared<SaveAutoEnteringSceneCmd>(std::nullopt)->Execute();
    Enter();
  }
}

void MapEventViewModel::RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) {
  (void)guard;
  if (_activeUntilTime) {
    RefreshTime(*_activeUntilTime);
  } else {
    // Refresh does not switch the callback off when the scene is gone; the first call that finds
    // no end time does it here.
    Subscriber.DisableOnNormalized();
  }
}

void MapEventViewModel::RefreshTime(base::DateTime activeUntil) {
  const double seconds = (activeUntil - _timeService->UtcNow()).TotalSeconds();
  ResetTimeString.Set(Localization->LocalizeTime(seconds, core::DateFormatSize::Three, true));
}

void MapEventViewModel::Click(Vec2Int mapPos) {
  if (IsTapIgnored(mapPos, _isRaidsEnabled)) return;
  OpenMenu(mapPos);
}

void MapEventViewModel::OpenMenu(Vec2Int mapPos) {
  std::make_shared<LocationPopupNavigation>(mapPos, _sceneId)->Open();
}

}  // namespace game
