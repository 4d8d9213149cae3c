/*
 * Turns the hero's queued scene states into progress bars and countdowns. Refresh reads the target
 * and the hero's state, fixes a start and a finish and switches normalization ticks on or off;
 * RefreshOnNormalized then advances the numbers from those times and ends the display when they
 * run out. Both bed panels share one implementation and differ only in the target they pick, while
 * the treasure panel is told its chest through Set.
 */
#include "game/view_models/modules/hud/interaction_progress_view_models.h"

#include <memory>
#include <string>

#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/scenes/harvest_target.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_state.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/user_normalization/user_normalization_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"

namespace game {
namespace {

// Null without a user, as User() is asked only after HasUser(). Callers test the result or have
// already reached a scene through it.
const ISpScenesWrapperReadonly* ScenesForPanel(const IGameplayModelReadonly& model) {
  return model.HasUser() ? model.User().Scenes() : nullptr;
}

const ISpSceneWrapperReadonly* CurrentSceneForPanel(const IGameplayModelReadonly& model) {
  const ISpScenesWrapperReadonly* scenes = ScenesForPanel(model);
  return scenes ? scenes->Current() : nullptr;
}

// A default time stands in when there is no user or no normalization, so callers subtract without
// a check.
base::DateTime PanelNow(const IGameplayModelReadonly& model) {
  const auto* normalization = model.HasUser() ? model.User().Normalization() : nullptr;
  return normalization ? normalization->Time() : base::DateTime();
}

// False for null too, so a target whose object is not in the scene is handled like one that is not
// a bed.
bool IsBed(const SceneObject* object) { return object && object->TypeId == SceneObjectTypeId::Bed; }

}  // namespace

std::optional<int32_t> BedInteractionViewModel::Target(
    core::GuardRef<IGameplayModelReadonly> guard) const {
  const ISpScenesWrapperReadonly* scenes = ScenesForPanel(*guard.Model());
  return scenes ? scenes->HarvestTarget().Id : std::nullopt;
}

std::optional<int32_t> SecondaryBedInteractionViewModel::Target(
    core::GuardRef<IGameplayModelReadonly> guard) const {
  const ISpScenesWrapperReadonly* scenes = ScenesForPanel(*guard.Model());
  return scenes ? scenes->SecondaryHarvestTarget().Id : std::nullopt;
}

void BedInteractionViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                        core::GuardRef<IGameplayModelReadonly> guard) {
  const ISpScenesWrapperReadonly* scenes = ScenesForPanel(*guard.Model());
  if (!scenes) return;
  // Refresh depends on the targeted id, that object's type and the hero's state. The object event
  // stays unfiltered because a change of either the bed or the hero matters.
  subscriber.Enable(scenes->OnTargetsChanged);
  subscriber.Enable(scenes->OnChanged);
  subscriber.Enable(scenes->OnObjectChanged);
  if (const ISpSceneWrapperReadonly* sector = scenes->Sector()) {
    subscriber.Enable(sector->OnBuildTargetChanged());
  }
}

// May be negative, which means the cooldown is over. With a cooldown of 60 s, a use 45 s ago
// leaves 15 s and one 70 s ago leaves -10 s. Without static data the cooldown counts as zero.
base::TimeSpan BedInteractionViewModel::CooldownLeft(const IGameplayModelReadonly& model) const {
  const auto data = _static->Data();
  const base::TimeSpan cooldown =
      data && data->UserScene ? data->UserScene->BedRefreshDuration : base::TimeSpan();
  const ISpScenesWrapperReadonly* scenes = ScenesForPanel(model);
  const base::DateTime lastUse = scenes
                                     ? scenes->BedLastUseTime().value_or(base::DateTime::MinValue())
                                     : base::DateTime::MinValue();
  return cooldown - (PanelNow(model) - lastUse);
}

void BedInteractionViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const ISpSceneWrapperReadonly* scene = CurrentSceneForPanel(model);
  if (!scene) return;
  // Comes before the target checks, so the trigger fires even when nothing is targeted.
  if (scene->IsBuildMode()) OnBuildModeOpen.Push();
  const std::optional<int32_t> target = Target(guard);
  if (!target) return;
  if (!IsBed(scene->Object(*target).get())) {
    ShowInfoPanel.Set(false);
    TimerText.Set(std::string());
    Subscriber.DisableOnNormalized();
    return;
  }
  const auto player = scene->Player();
  const StateObjectInfo* state = player ? player->StateInfo.get() : nullptr;
  if (state && state->Is(&SceneObjectState::UsingState)) {
    // The hero may be using something other than a bed; the panel then stays as it was.
    if (!IsBed(scene->Object(state->CurrentState->UsingState->SceneObjectId).get())) return;
    // A use without its end queued shows no bar.
    if (state->NextState) {
      const base::DateTime now = PanelNow(model);
      _inUse = true;
      _finish = state->NextState->FromTime;
      // The bar runs from this refresh, not from the beginning of the use. With the end at 14 s, a
      // refresh at 10 s gives a maximum of 4 and a tick at 12 s gives progress 2; another refresh
      // at 12 s would restart the bar at 0 with a maximum of 2.
      _start = now;
      MaxProgress.Set((_finish - now).TotalSeconds());
      CurrentProgress.Set(0);
      ShowProgress.Set(true);
      ShowInfoPanel.Set(true);
      Subscriber.EnableOnNormalized(guard);
      return;
    }
  }
  _inUse = false;
  ShowProgress.Set(false);
  const base::TimeSpan left = CooldownLeft(model);
  // Zero still counts as cooling down, as in RefreshOnNormalized, which ends the countdown only
  // below zero.
  if (left >= base::TimeSpan()) {
    TimerText.Set(
        _localization->LocalizeTime(left.TotalSeconds(), core::DateFormatSize::Two, true));
    Subscriber.EnableOnNormalized(guard);
    ShowInfoPanel.Set(true);
    // _inUse was cleared above, so this call takes the countdown branch. It comes after ticks are
    // enabled because it may disable them.
    RefreshOnNormalized(guard);
    return;
  }
  TimerText.Set(std::string());
  ShowInfoPanel.Set(false);
  Subscriber.DisableOnNormalized();
}

void BedInteractionViewModel::RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  if (_inUse) {
    // Tests the progress published by the preceding tick, so the full bar stays up for one tick
    // before it hides. With a maximum of 4, a tick at 4.2 s publishes 4.2 and the next one hides
    // the bar. Ticks and the panel stay on, and the tick after that shows the countdown or closes
    // the panel.
    if (CurrentProgress.Value() >= MaxProgress.Value()) {
      _inUse = false;
      ShowProgress.Set(false);
    } else {
      CurrentProgress.Set((PanelNow(model) - _start).TotalSeconds());
    }
    return;
  }
  const base::TimeSpan left = CooldownLeft(model);
  if (left < base::TimeSpan()) {
    Subscriber.DisableOnNormalized();
    ShowInfoPanel.Set(false);
    TimerText.Set(std::string());
    return;
  }
  TimerText.Set(_localization->LocalizeTime(left.TotalSeconds(), core::DateFormatSize::Two, true));
}

void TreasureOpeningViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                         core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const ISpSceneWrapperReadonly* scene = CurrentSceneForPanel(model);
  const auto player = scene ? scene->Player() : nullptr;
  if (!player) return;
  // Only the hero's own object matters, as the opening is part of its state. The id is captured by
  // value so that the filter does not hold the player object. A player implies a scene and so
  // non-null scenes, hence no check here.
  subscriber.Enable(ScenesForPanel(model)->OnObjectChanged,
                    [id = player->Id](const std::shared_ptr<SceneObject>& changed) {
                      return changed && changed->Id == id;
                    });
}

void TreasureOpeningViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const ISpSceneWrapperReadonly* scene = CurrentSceneForPanel(model);
  if (!scene) return;
  const auto player = scene->Player();
  const StateObjectInfo* state = player ? player->StateInfo.get() : nullptr;
  // An opening without its end queued shows no bar.
  if (state && state->Is(&SceneObjectState::OpeningState) && state->NextState && _chestId &&
      *_chestId == state->CurrentState->OpeningState->ChestId) {
    const base::DateTime now = PanelNow(model);
    // As with the bed, the bar covers what is left from this refresh on, so each refresh during an
    // opening restarts it at 0 with a shorter maximum.
    _start = now;
    _finish = state->NextState->FromTime;
    MaxProgress.Set((_finish - now).TotalSeconds());
    CurrentProgress.Set(0);
    IsTreasureOpening.Set(true);
    // Ticks go on before the direct call, which fills in the timer text at once. If the finish is
    // already reached, that call turns them off again; in the reverse order they would stay on.
    Subscriber.EnableOnNormalized(guard);
    RefreshOnNormalized(guard);
    return;
  }
  // Reached also when no chest is set or the hero opens a different one, so a panel shows only its
  // own chest's opening.
  IsTreasureOpening.Set(false);
  Subscriber.DisableOnNormalized();
}

void TreasureOpeningViewModel::RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) {
  const base::DateTime now = PanelNow(*guard.Model());
  CurrentProgress.Set((now - _start).TotalSeconds());
  TimerText.Set(_localization->LocalizeTime((_finish - now).TotalSeconds(),
                                            core::DateFormatSize::Three, true));
  // Tested after publishing, so the tick that reaches the end also hides the bar. With a maximum
  // of 3, a tick 1 s after the start shows progress 1 and 2 s left, and one at 3 s ends it.
  if (CurrentProgress.Value() >= MaxProgress.Value()) {
    Subscriber.DisableOnNormalized();
    IsTreasureOpening.Set(false);
  }
}

}  // namespace game
