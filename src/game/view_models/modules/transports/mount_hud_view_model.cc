/*
 * Shows whether the hero can mount or dismount here, counts the progress of a mounting under way,
 * and sends the two commands. Refresh derives the state from the current scene, the user's
 * transports there and the hero's state, and stores the mount id and flags that the buttons test
 * later. While the hero is mounting, Refresh starts a timer through SetTimer, and
 * RefreshOnNormalized advances it until the progress is full or the mounting state ends. Mount
 * reads the model once more before it sends its command, since the stored flags may have aged.
 */
#include "game/view_models/modules/transports/mount_hud_view_model.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_state.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/transports/commands/mount_transport_cmd.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper_readonly.h"
#include "game/models/gameplay/modules/transports/transport.h"
#include "game/models/gameplay/modules/user_normalization/user_normalization_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "logging/log.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& MountLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("MountHudViewModel");
  return log;
}

// Whole seconds of a span, never below 0.
double WholeSecondsOf(base::TimeSpan span) {
  // 2.9 seconds give 2. A span of -3.4, as when the finish time has passed, gives 0.
  return std::max(0.0, std::trunc(span.TotalSeconds()));
}

const ISpSceneWrapperReadonly* MountSceneOf(const ISpUserWrapperReadonly& user) {
  const ISpScenesWrapperReadonly* scenes = user.Scenes();
  return scenes ? scenes->Current() : nullptr;
}

// A hero without state info or a current state counts as not idle, which keeps both buttons
// without effect.
bool IsHeroIdle(const SceneObject& hero) {
  return hero.StateInfo && hero.StateInfo->CurrentState &&
         hero.StateInfo->CurrentState->NothingState;
}

bool IsHeroMounting(const SceneObject& hero) {
  return hero.StateInfo && hero.StateInfo->CurrentState && hero.StateInfo->CurrentState->MountState;
}

// Without a normalization wrapper the result is a default DateTime, not an error.
base::DateTime NormalizedNowOf(const ISpUserWrapperReadonly& user) {
  const IUserNormalizationWrapperReadonly* normalization = user.Normalization();
  return normalization ? normalization->Time() : base::DateTime();
}

}  // namespace

void MountHudViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                  core::GuardRef<IGameplayModelReadonly> guard) {
  GameplayRefreshableViewModel::Subscribe(subscriber, guard);
  const ISpUserWrapperReadonly& user = guard.Model()->User();
  const ISpScenesWrapperReadonly* scenes = user.Scenes();
  const ISpSceneWrapperReadonly* scene = MountSceneOf(user);
  if (scenes && scene) {
    if (const auto hero = scene->Player()) {
      // The filter captures the id, not the scene object, so the subscription does not keep the
      // hero's object alive. It stays bound to the hero found at this moment.
      const int32_t heroId = hero->Id;
      subscriber.Enable(scenes->OnObjectChanged, [heroId](const std::shared_ptr<SceneObject>& o) {
        return o && o->Id == heroId;
      });
    }
  }
  if (const ISpTransportsWrapperReadonly* transports = user.Transports()) {
    subscriber.Enable(transports->OnChanged);
  }
}

void MountHudViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const ISpUserWrapperReadonly& user = guard.Model()->User();
  const ISpSceneWrapperReadonly* scene = MountSceneOf(user);
  if (!scene) {
    _currentPlayerStateNothing = false;
    Show.Set(false);
    _mountId = std::nullopt;
    return;
  }
  const ISpTransportsWrapperReadonly* transports = user.Transports();
  std::shared_ptr<Transport> transport;
  // A transport is looked for only if the scene allows mounting, and the first one found is used.
  // A non-null `transport` therefore also proves that `transports` is not null, which the code
  // below relies on.
  if (transports && transports->CanMountOn(*scene)) {
    const std::vector<std::shared_ptr<Transport>> here =
        transports->At(EntityId::User(user.Id()), scene->Id());
    if (!here.empty()) transport = here.front();
  }
  const auto hero = scene->Player();
  _currentPlayerStateNothing = hero && IsHeroIdle(*hero);
  const ISpScenesWrapperReadonly* scenes = user.Scenes();
  // In the user's own sector the controls stay hidden even with a transport at hand.
  if (transport && !(scenes && scenes->IsOwnSector(scene->Id()))) {
    _mountId = transport->Id;
    _isMounted = transports->IsMounted();
    Show.Set(true);
    Mounted.Set(_isMounted);
    // The start of the next state is the end of the mounting. Without a next state there is no end
    // to count towards, so no progress is shown.
    if (hero && IsHeroMounting(*hero) && hero->StateInfo->NextState) {
      SetTimer(guard, hero->StateInfo->NextState->FromTime);
    } else {
      DisableRefreshOnNormalize();
    }
    return;
  }
  Show.Set(false);
  _mountId = std::nullopt;
}

// Progress counts from this call, not from the start of the mounting state. With the next state at
// second 10, a refresh at second 4 sets a maximum of 6 and a progress of 0; another at second 7
// starts again with a maximum of 3.
void MountHudViewModel::SetTimer(core::GuardRef<IGameplayModelReadonly> guard,
                                 base::DateTime nextStateTime) {
  const base::DateTime now = NormalizedNowOf(guard.Model()->User());
  _startTime = now;
  _finishTime = nextStateTime;
  MaxProgress.Set(WholeSecondsOf(nextStateTime - now));
  CurrentProgress.Set(0.0);
  MountInProgress.Set(true);
  // Enabled before the first update because that update may switch it off at once: with less than
  // a second left the maximum is 0, and 0 is not below 0. In the reverse order the updates would
  // stay on.
  Subscriber.EnableOnNormalized(guard);
  RefreshOnNormalized(guard);
}

// Both spans are cut to whole seconds. With a start at 100 and a finish at 104.6 the maximum is 4:
// at 103.5 the progress is 3 and the text shows 1 second, and at 104 the progress reaches 4 and
// the timer stops. A hero who is no longer mounting stops it too.
void MountHudViewModel::RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) {
  const ISpUserWrapperReadonly& user = guard.Model()->User();
  const ISpSceneWrapperReadonly* scene = MountSceneOf(user);
  const auto hero = scene ? scene->Player() : nullptr;
  if (hero && IsHeroMounting(*hero)) {
    const base::DateTime now = NormalizedNowOf(user);
    CurrentProgress.Set(WholeSecondsOf(now - _startTime));
    TimerText.Set(_localization->LocalizeTime(WholeSecondsOf(_finishTime - now),
                                              core::DateFormatSize::Three, true));
    if (CurrentProgress.Value() < MaxProgress.Value()) return;
  }
  DisableRefreshOnNormalize();
}

void MountHudViewModel::DisableRefreshOnNormalize() {
  MountInProgress.Set(false);
  Subscriber.DisableOnNormalized();
}

void MountHudViewModel::Mount() {
  // A quick test on what the last Refresh stored; the model itself is asked below.
  if (!_currentPlayerStateNothing || !_mountId) return;
  std::shared_ptr<SceneObjectPlace> place;
  bool valid = false;
  {
    auto guard = _guardService->ReadOrUseCurrent();
    const ISpUserWrapperReadonly& user = guard.Model()->User();
    const ISpScenesWrapperReadonly* scenes = user.Scenes();
    const SpMapWrapperReadonly* map = user.Map();
    // A mount id is stored only by a Refresh that found scenes and transports, so their absence
    // here is thrown as an error instead of being ignored like an untimely press.
    if (!scenes || !map || !user.Transports()) {
      throw core::LogicException("Current scene was not found.");
    }
    const std::shared_ptr<SceneObject> hero = scenes->CurrentRequired().RequiredPlayer();
    map->Require(&SpMapWrapperReadonly::InSceneState);
    user.Transports()->Required(*_mountId);
    // An idle hero with a next state already set is refused as well. IsHeroIdle comes first
    // because it proves that StateInfo is not null.
    valid = IsHeroIdle(*hero) && !hero->StateInfo->NextState;
    place = hero->Place;
  }
  if (!valid) {
    MountLog().Warn("Validation failed. Could ot mount!");
    return;
  }
  std::make_shared<MountTransportCmd>(*_mountId, std::move(place))->Execute();
}

// Relies on the stored flags alone and takes the place from the caller, without reading the model
// as Mount does.
void MountHudViewModel::Dismount(std::shared_ptr<SceneObjectPlace> playerPlace) {
  if (!_currentPlayerStateNothing || !_isMounted) return;
  std::make_shared<DismountTransportCmd>(std::move(playerPlace))->Execute();
}

}  // namespace game
