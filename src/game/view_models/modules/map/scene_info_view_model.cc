/*
 * Fills the block's name, type, levels and countdown from a scene, or just a place name from a map
 * cell. The position form looks the cell up and hands it to the cell form, which passes a scene it
 * finds to the scene form and otherwise picks a name itself. The target form also ends in the
 * scene form. The countdown hangs on _activeUntilTime: SetTimer stores it, each tick reads it in
 * RefreshOnNormalized, and ClearTimer drops it.
 */
#include "game/view_models/modules/map/scene_info_view_model.h"

#include <utility>

#include "game/models/common/localized_text.h"
#include "game/models/gameplay/ids/scenes/scene_type_id.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/map/map_rect.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_development_info.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/map/map_static_location.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& SceneInfoLog() {
  // The logger is looked up on the first call and the reference is reused afterwards.
  static logging::ILog& log = logging::LogManager::GetLogger("SceneInfoViewModel");
  return log;
}

const char* SceneKindName(SceneKind kind) {
  switch (kind) {
    case SceneKind::Sector:
      return "Sector";
    case SceneKind::Pve:
      return "Pve";
    case SceneKind::Wizard:
      return "Wizard";
    case SceneKind::Pvp:
      return "Pvp";
  }
  // Reached only by a value outside the four kinds, so the log line still gets a printable text.
  return "?";
}

// The name of the first camp note standing on the cell.
std::optional<std::string> CampNameAt(const IGameplayModelReadonly& model,
                                      const Vec2IntRef& position) {
  // Both corners are the same cell, for example (4, 7, 4, 7). Each note found is still compared
  // with the cell before its name is used.
  const auto notes =
      model.UserNotes().GetByMapRect(MapRect(position.X, position.Y, position.X, position.Y));
  for (const auto& note : notes) {
    if (note && Vec2IntRef::Equals(note->SectorPosition.get(), &position)) return note->Name;
  }
  return std::nullopt;
}

}  // namespace

void SceneInfoViewModel::Set(core::GuardRef<IGameplayModelReadonly> guard,
                             const Vec2IntRef* position, std::optional<int64_t> ownerId) {
  Set(guard, MapCellLookup::At(*_staticData, *guard.Model(), position), ownerId);
}

void SceneInfoViewModel::Set(core::GuardRef<IGameplayModelReadonly> guard,
                             const MapCellLookup& cell, std::optional<int64_t> ownerId) {
  const IGameplayModelReadonly& model = *guard.Model();
  // Both ids are needed to look a scene up. If either is missing, or the player's scenes hold no
  // match, control falls through to the name-only display below.
  if (cell.sceneId && ownerId) {
    if (const ISpScenesWrapperReadonly* scenes = model.User().Scenes()) {
      if (const ISpSceneWrapperReadonly* scene =
              scenes->One(EntityId::User(*ownerId), *cell.sceneId)) {
        Set(guard, scene, ownerId);
        return;
      }
    }
  }
  std::optional<std::string> name;
  const auto& location = cell.staticLocation;
  // A home base location is passed over so that the name comes from the owner or a camp note. The
  // first branch that applies decides alone: a known owner without a name does not fall back to
  // the camp note.
  if (location && location->Id != SceneTypeId::Homebase) {
    name = LocalizedText::ToText(location->Name);
  } else if (ownerId) {
    name = GetUserSceneName(guard, ownerId);
  } else if (cell.position) {
    name = CampNameAt(model, *cell.position);
  }
  // Skips the writes and the tick handling below when a repeated refresh would leave the same
  // place name on show.
  if (ShowsPlaceName(name)) return;
  Name.Set(std::move(name));
  SetLevels(0, 0);
  ClearTimer();
  // ClearTimer does not touch this flag, so it is lowered separately.
  IsTimerExpired.Set(false);
}

bool SceneInfoViewModel::ShowsPlaceName(const std::optional<std::string>& name) const {
  // Compares the type as well as the level, because SetLevels writes both. Technology at level 0
  // matches; technology at level 3 does not, and neither does level 0 under another type.
  const auto levelIs = [](const SectorLevelIndicatorViewModel& indicator,
                          SceneDevelopmentTypeId type) {
    return indicator.DevelopmentTypeId.Value() == static_cast<int32_t>(type) &&
           indicator.Level.Value() == 0;
  };
  // Without an end of the active time the tick is off (ClearTimer and SetTimer keep it so).
  return !_activeUntilTime && !Timer.Value() && !TimerShort.Value() && !IsTimerExpired.Value() &&
         Name.Value() == name && levelIs(*Development, SceneDevelopmentTypeId::Technology) &&
         levelIs(*Defense, SceneDevelopmentTypeId::Protection);
}

void SceneInfoViewModel::Set(core::GuardRef<IGameplayModelReadonly> guard,
                             std::optional<EntityId> target, std::optional<int32_t> sceneId) {
  if (!target || !sceneId) {
    ShowNothing();
    return;
  }
  const ISpScenesWrapperReadonly* scenes = guard.Model()->User().Scenes();
  if (!scenes) {
    ShowNothing();
    return;
  }
  Set(guard, &scenes->Required(*target, *sceneId), std::optional<int64_t>(target->Id));
}

void SceneInfoViewModel::Set(core::GuardRef<IGameplayModelReadonly> guard,
                             const ISpSceneWrapperReadonly* scene,
                             std::optional<int64_t> targetId) {
  // Lowered before the null check because ShowNothing leaves the flag alone. SetTimer at the end
  // may raise it again when the active time is already over.
  IsTimerExpired.Set(false);
  if (!scene) {
    ShowNothing();
    return;
  }
  Name.Set(GetTargetName(guard, targetId, scene->Id(), scene->Kind()));
  TypeId.Set(static_cast<int32_t>(scene->TypeId()));
  SetLevels(scene->DevelopmentLevel(SceneDevelopmentTypeId::Technology),
            scene->DevelopmentLevel(SceneDevelopmentTypeId::Protection));
  SetTimer(scene->ActiveUntil());
}

std::optional<std::string> SceneInfoViewModel::GetTargetName(
    core::GuardRef<IGameplayModelReadonly> guard, std::optional<int64_t> targetId,
    int32_t targetSceneId, SceneKind kind) {
  switch (kind) {
    case SceneKind::Sector:
    case SceneKind::Pvp:
      return GetUserSceneName(guard, targetId);
    case SceneKind::Pve: {
      const ISpUserWrapperReadonly& user = guard.Model()->User();
      if (const ISpScenesWrapperReadonly* scenes = user.Scenes()) {
        // Searches the player's own scenes for the id. An event scene is named by its type, or
        // gets no name if it has no type; a scene that is no event ends the search and takes the
        // name of its map location.
        for (const ISpSceneWrapperReadonly* scene : scenes->All()) {
          if (!scene || scene->Id() != targetSceneId) continue;
          if (scene->IsEvent()) {
            return scene->Type() ? LocalizedText::ToText(scene->Type()->Name) : std::nullopt;
          }
          break;
        }
      }
      const SpMapWrapperReadonly* map = user.Map();
      if (!map) return std::nullopt;
      return GetPveLocationName(*map->RequiredPositionOf(targetSceneId));
    }
    case SceneKind::Wizard:
      break;
  }
  // The onboarding scene has no name on the map: the owner's refresh goes on without one.
  SceneInfoLog().WarnFormat("Cannot get name for kind:{0}", SceneKindName(kind));
  return std::nullopt;
}

std::optional<std::string> SceneInfoViewModel::GetPveLocationName(
    const Vec2IntRef& position) const {
  const auto location = StaticLocationAt(*_staticData, position);
  return location ? LocalizedText::ToText(location->Name) : std::nullopt;
}

std::optional<std::string> SceneInfoViewModel::GetUserSceneName(
    core::GuardRef<IGameplayModelReadonly> guard, std::optional<int64_t> targetId) {
  if (!targetId) return std::nullopt;
  const IGameplayModelReadonly& model = *guard.Model();
  // The player's own name comes from the hero and never from the notes: without a hero the result
  // is empty.
  if (model.User().Id() == *targetId) {
    const IUserHeroWrapperReadonly* hero = model.User().Hero();
    return hero ? std::optional<std::string>(hero->Name()) : std::nullopt;
  }
  const auto note = model.UserNotes().Get(*targetId);
  return note ? std::optional<std::string>(note->Name) : std::nullopt;
}

void SceneInfoViewModel::SetTimer(std::optional<base::DateTime> activeUntil) {
  // Stored before any branch so that Subscribe can start the tick later if the block is not
  // enabled yet.
  _activeUntilTime = activeUntil;
  if (!activeUntil) {
    SetTimerTime(std::nullopt);
    Subscriber.DisableOnNormalized();
    IsTimerExpired.Set(false);
    return;
  }
  if ((*activeUntil - _timeService->UtcNow()).TotalSeconds() > 0) {
    // Writes the texts at once, so they do not wait for the first tick.
    RefreshTime(*activeUntil);
    EnableTick();
    IsTimerExpired.Set(false);
    return;
  }
  IsTimerExpired.Set(true);
}

void SceneInfoViewModel::RefreshTime(base::DateTime activeUntil) {
  const double remaining = (activeUntil - _timeService->UtcNow()).TotalSeconds();
  // The end time stays stored after expiry. ShowsPlaceName therefore returns false, and the next
  // place name is written in full, clearing the expired flag.
  if (remaining <= 0) {
    Subscriber.DisableOnNormalized();
    SetTimerTime(std::nullopt);
    IsTimerExpired.Set(true);
    return;
  }
  SetTimerTime(remaining);
}

void SceneInfoViewModel::SetTimerTime(std::optional<double> seconds) {
  if (!seconds) {
    Timer.Set(std::nullopt);
    TimerShort.Set(std::nullopt);
    return;
  }
  // RefreshTime passes only positive values, so the formatted time stays above one second until
  // expiry: 0.4 seconds left is formatted as 1.4. The two texts differ only in their
  // DateFormatSize.
  Timer.Set(_localization->LocalizeFormat(
      RefreshTimerKey,
      _localization->LocalizeTime(*seconds + 1, core::DateFormatSize::Three, true)));
  TimerShort.Set(_localization->LocalizeFormat(
      RefreshTimerKey, _localization->LocalizeTime(*seconds + 1, core::DateFormatSize::Two, true)));
}

void SceneInfoViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                   core::GuardRef<IGameplayModelReadonly> guard) {
  GameplayRefreshableViewModel::Subscribe(subscriber, guard);
  // A countdown set while the block was disabled ticks from its enabling on.
  if (_activeUntilTime && (*_activeUntilTime - _timeService->UtcNow()).TotalSeconds() > 0) {
    subscriber.EnableOnNormalized(guard);
  }
}

void SceneInfoViewModel::RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly>) {
  if (_activeUntilTime) {
    RefreshTime(*_activeUntilTime);
    return;
  }
  // A tick without an end time has nothing to count, so it switches itself off and removes the
  // texts.
  Subscriber.DisableOnNormalized();
  SetTimerTime(std::nullopt);
}

void SceneInfoViewModel::ShowNothing() {
  Name.Set(std::nullopt);
  TypeId.Set(0);
  SetLevels(0, 0);
  ClearTimer();
}

void SceneInfoViewModel::SetLevels(int32_t technology, int32_t protection) {
  // The type is written along with the level each time, which ShowsPlaceName depends on when it
  // compares both.
  Development->Set(static_cast<int32_t>(SceneDevelopmentTypeId::Technology), technology);
  Defense->Set(static_cast<int32_t>(SceneDevelopmentTypeId::Protection), protection);
}

void SceneInfoViewModel::ClearTimer() {
  // Dropping the end time and stopping the tick belong together: ShowsPlaceName takes a missing
  // end time as proof that no tick is running.
  _activeUntilTime.reset();
  Subscriber.DisableOnNormalized();
  SetTimerTime(std::nullopt);
}

void SceneInfoViewModel::EnableTick() {
  // Does nothing while the block is disabled; Subscribe then starts the tick from the stored end
  // time.
  if (Enabled()) Subscriber.EnableOnNormalized();
}

}  // namespace game
