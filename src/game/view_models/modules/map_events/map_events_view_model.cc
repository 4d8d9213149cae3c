/*
 * Turns the model's event scenes into bindable properties for a list, its lines and a positioning
 * button. The list hands only scene ids to its items; each item finds its scene again by that id
 * and keeps the expiry time in a field. A full refresh repeats the lookup, while a normalized
 * refresh only compares the stored time with the time service's current UTC time and rewrites the
 * countdown.
 */
#include "game/view_models/modules/map_events/map_events_view_model.h"

#include <vector>

#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/map_events/map_event_config.h"
#include "game/view_models/modules/map_events/map_event_scenes.h"

namespace game {

// Only stores the id and marks the item dirty. The texts and the countdown come from Refresh,
// which reads the id from the field.
void MapEventItem::Set(const int32_t& id) {
  _eventId = id;
  MarkAsDirty();
}

void MapEventItem::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                             core::GuardRef<IGameplayModelReadonly> guard) {
  RootGameplayRefreshableViewModel::Subscribe(subscriber, guard);
  subscriber.EnableOnNormalized(guard);
  // A user without scenes has no change event to subscribe to; the normalized refreshes are
  // enabled all the same.
  if (const ISpScenesWrapperReadonly* scenes = guard.Model()->User().Scenes()) {
    subscriber.Enable(scenes->OnChanged);
  }
}

void MapEventItem::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const ISpScenesWrapperReadonly* scenes = guard.Model()->User().Scenes();
  if (!scenes) return;
  const ISpSceneWrapperReadonly* found = nullptr;
  for (const ISpSceneWrapperReadonly* scene : scenes->All()) {
    if (scene && scene->Id() == _eventId) {
      found = scene;
      break;
    }
  }
  if (!found) return;
  // Stored before the type and config are looked up, so an event lacking either still gets its
  // countdown. Its title, description and picture then keep the values they had.
  _eventExpireTime = found->ActiveUntil();
  if (const auto type = found->Type()) {
    if (const auto config = MapEventConfig::Get(type->Id)) {
      Title.Set(_localization->Localize(config->TitleKey));
      Description.Set(_localization->Localize(config->DescriptionKey));
      IconBundlePath.Set(config->BundleUrl);
    }
  }
  // Writes the countdown at once from the expiry just stored, instead of leaving the old text
  // until the next normalized refresh.
  RefreshOnNormalized(guard);
}

void MapEventItem::RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) {
  (void)guard;
  const base::DateTime now = _timeService->UtcNow();
  // The comparison is strict: an expiry of 12:01:30 seen at 12:00:00 gives 90 seconds to format,
  // but seen at 12:01:30 it counts as over, as does an unset expiry.
  if (_eventExpireTime && *_eventExpireTime > now) {
    TimerText.Set(_localization->LocalizeTime((*_eventExpireTime - now).TotalSeconds(),
                                              core::DateFormatSize::Two, true));
    return;
  }
  Subscriber.DisableOnNormalized();
  TimerText.Set(std::string());
}

void MapEventsViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                   core::GuardRef<IGameplayModelReadonly> guard) {
  RootGameplayRefreshableViewModel::Subscribe(subscriber, guard);
  if (const ISpScenesWrapperReadonly* scenes = guard.Model()->User().Scenes()) {
    subscriber.Enable(scenes->OnChanged);
  }
}

void MapEventsViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  std::vector<int32_t> ids;
  for (const ISpSceneWrapperReadonly* scene : ListedMapEvents(*guard.Model())) {
    ids.push_back(scene->Id());
  }
  core::CollectionSetterExtensions::Set(Events, ids);
  // Derived from the same ids as the list, so the flag and the list's contents cannot disagree
  // after a refresh.
  HasAvaliableEvents.Set(!ids.empty());
}

void MapEventButtonViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                        core::GuardRef<IGameplayModelReadonly> guard) {
  PositioningButtonViewModel::Subscribe(subscriber, guard);
  subscriber.EnableOnNormalized(guard);
}

// Reads the clock at each call, so the answer turns false when the end time is reached, without a
// new lookup. It is also false when no running event was found.
bool MapEventButtonViewModel::IsRunning() const {
  return _activeTime && *_activeTime > _timeService->UtcNow();
}

void MapEventButtonViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  // Clears the last result first, so that an event that has ended leaves no id or time behind when
  // no scene qualifies this time.
  _eventSceneId = std::nullopt;
  _activeTime = std::nullopt;
  _isActive = false;
  const base::DateTime now = _timeService->UtcNow();
  if (const ISpScenesWrapperReadonly* scenes = guard.Model()->User().Scenes()) {
    // The first running event in the model's order wins, not the one ending soonest: given one
    // with 5 hours left followed by one with 1 hour left, the button takes the first.
    for (const ISpSceneWrapperReadonly* scene : scenes->All()) {
      if (!scene || !scene->IsEvent()) continue;
      const auto until = scene->ActiveUntil();
      // An event without an end time is passed over, since the button would have no time to count
      // down to.
      if (!until || !(*until > now)) continue;
      _eventSceneId = scene->Id();
      _activeTime = until;
      _isActive = true;
      break;
    }
  }
  PositioningButtonViewModel::Refresh(guard);
  if (_activeTime && *_activeTime < now) Subscriber.DisableOnNormalized();
  RefreshOnNormalized(guard);
}

void MapEventButtonViewModel::RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) {
  (void)guard;
  // Without a running event the text stays as it was; IsVisible is set to false just below, as
  // IsRunning needs a time.
  if (_activeTime) {
    TimerText.Set(_localization->LocalizeTime(
        (*_activeTime - _timeService->UtcNow()).TotalSeconds(), core::DateFormatSize::Two, true));
  }
  IsVisible.Set(IsRunning());
}

bool MapEventButtonViewModel::GetIsVisible(core::GuardRef<IGameplayModelReadonly> guard) {
  (void)guard;
  return _isActive && IsRunning();
}

std::shared_ptr<Vec2IntRef> MapEventButtonViewModel::GetTargetPosition(
    core::GuardRef<IGameplayModelReadonly> guard) {
  // Null stands for no target, either because no running event was found or because the user has
  // no map.
  if (!_eventSceneId || !_isActive) return nullptr;
  const SpMapWrapperReadonly* map = guard.Model()->User().Map();
  return map ? map->PositionOf(*_eventSceneId) : nullptr;
}

}  // namespace game
