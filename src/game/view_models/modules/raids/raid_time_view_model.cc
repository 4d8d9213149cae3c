/*
 * Counts down to the end of the player's raid and opens the scene switch when that countdown has
 * run out. Each raid change leads to Refresh, which either restarts the timer with the current end
 * or closes the countdown. _countedTo and _lastActiveState carry the running countdown from one
 * refresh to the next.
 */
#include "game/view_models/modules/raids/raid_time_view_model.h"

#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/raids/raids_settings.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/loading/navigation/switch_scene_popup_navigation.h"

namespace game {

void RaidTimeViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                  core::GuardRef<IGameplayModelReadonly> guard) {
  if (const SpRaidsWrapperReadonly* raids = guard.Model()->User().Raids()) {
    subscriber.Enable(raids->OnChanged);
  }
}

void RaidTimeViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const auto settings = _serverSettings->Get<RaidsSettings>();
  if (!settings || !settings->Enabled) {
    StopCounting();
    return;
  }
  const ISpUserWrapperReadonly& user = guard.Model()->User();
  const SpRaidsWrapperReadonly* raids = user.Raids();
  const auto end = raids && raids->IsRaiding() ? raids->RaidWillBeFinishedAt() : std::nullopt;
  const base::DateTime now = _time->UtcNow();
  if (end && *end > now) {
    LeftTimer->Start((*end - now).TotalSeconds(), core::DateFormatSize::Two, std::nullopt);
    _countedTo = end;
    _lastActiveState = true;
    return;
  }
  const SpMapWrapperReadonly* map = user.Map();
  // LeftSeconds also returns 0 when nothing was counted, so _lastActiveState must be tested too. A
  // raid that stops with 30 seconds left fails the 0.1 limit, while one stopping at 0.05 or past
  // its end passes. StopCounting clears these values and so must come after this check.
  if (_lastActiveState && LeftSeconds() < 0.1 && map && map->IsOutScene()) {
    std::make_shared<SwitchScenePopupNavigation>()->Open();
  }
  StopCounting();
}

double RaidTimeViewModel::LeftSeconds() const {
  return _countedTo ? (*_countedTo - _time->UtcNow()).TotalSeconds() : 0;
}

void RaidTimeViewModel::StopCounting() {
  LeftTimer->Stop();
  _countedTo.reset();
  _lastActiveState = false;
}

}  // namespace game
