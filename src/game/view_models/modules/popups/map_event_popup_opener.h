#pragma once

// Opens the map-event popup at most once per activation of the player's first listed event:
// each ask that finds the event not yet announced since its activation began stores the time
// as its last showing, then opens the popup unless the hero is travelling or stands outside the
// event's own location. Callers make one when needed or hold one; main thread, under the
// caller's read guard of the gameplay model.

#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"

namespace game {

class MapEventPopupOpener final {
 public:
  // True when it opened the popup.
  bool TryShowPopup(core::GuardRef<IGameplayModelReadonly> guard);

 private:
  core::Dep<IDynamicLocalSettingsService> _localSettings =
      core::PullRequired<IDynamicLocalSettingsService>();
  core::Dep<ITimeService> _time = core::PullRequired<ITimeService>();
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
};

}  // namespace game
