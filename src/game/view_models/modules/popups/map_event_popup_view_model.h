#pragma once

// The card of a time-limited event location: its texts and picture, the time left until it ends
// and the walking time from where the hero stands outside a scene. Every normalization tick
// refreshes the card; when the time is up the popup stops ticking and closes itself. Run sends
// the hero there (and marks the ambushed caravan for entering on arrival); GoToMap loads the
// map around the event.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/date_time.h"
#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/common/vec2_int_ref.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/time_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/popups/map_event_popup_navigation.h"

namespace game {

class MapEventPopupViewModel final
    : public WindowGameplayRefreshableViewModel<MapEventPopupNavigation> {
 public:
  core::StringProperty Title;
  core::StringProperty Description;
  core::StringProperty TimerText;
  core::StringProperty IconBundlePath;
  core::BoolProperty CanBeClosed;
  core::StringProperty TimeRun;

  VIEW_MODEL(MapEventPopupViewModel, WindowGameplayRefreshableViewModel<MapEventPopupNavigation>,
             VM_FIELD(Title), VM_FIELD(Description), VM_FIELD(TimerText), VM_FIELD(IconBundlePath),
             VM_FIELD(CanBeClosed), VM_FIELD(TimeRun), VM_COMMAND(OnRunClick), VM_COMMAND(GoToMap))

  void OnRunClick();
  void GoToMap();

  // Seconds of walking from `curPos` to `targetPosition`, up to the next whole second; 0 without
  // a current cell.
  double GetWalkTime(core::GuardRef<IGameplayModelReadonly> guard, const Vec2IntRef* curPos,
                     const Vec2IntRef& targetPosition) const;
  // The time left until `time`; empty, and the ticks stopped, when it is unset or past.
  std::string GetTimerText(std::optional<base::DateTime> time);

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  std::optional<base::DateTime> _eventExpireTime;
  std::shared_ptr<Vec2IntRef> _targetPosition;

  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<ITimeService> _timeService = core::PullRequired<ITimeService>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _models =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
};

}  // namespace game
