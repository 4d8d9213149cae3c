/*
 * Decides whether the first listed map event still has to be announced, and opens its popup if so.
 * The start of the event's activation is worked out from its end time and its length in static
 * data, then compared with the stored date of the last showing. That date is saved before the
 * hero's position is checked.
 */
#include "game/view_models/modules/popups/map_event_popup_opener.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>

#include "base/date_time.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/scenes/pve_scene_type_info.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/map_events/map_event_scenes.h"
#include "game/view_models/modules/popups/map_event_popup_navigation.h"
#include "game/view_models/modules/popups/map_event_popup_opener_settings.h"

namespace game {
namespace {

// `hours` of a real number, to the millisecond.
base::TimeSpan EventActiveSpan(double hours) {
  // Rounded rather than cut, so 1.5 hours give exactly 5400000 milliseconds.
  const auto milliseconds = static_cast<int64_t>(std::llround(hours * 3600000.0));
  return base::TimeSpan::FromTicks(milliseconds * base::TimeSpan::TicksPerMillisecond);
}

}  // namespace

bool MapEventPopupOpener::TryShowPopup(core::GuardRef<IGameplayModelReadonly> guard) {
  const ISpUserWrapperReadonly& user = guard.Model()->User();
  const auto events = ListedMapEvents(*guard.Model());
  if (events.empty()) return false;
  const ISpSceneWrapperReadonly& event = *events.front();

  // Without an end time the activation has no start, and every ask counts anew.
  std::optional<base::DateTime> activationStart;
  if (const auto activeUntil = event.ActiveUntil()) {
    const auto data = _static->Data();
    const auto type = data && data->UserScene ? data->UserScene->Scene(event.TypeId()) : nullptr;
    const double hours = type && type->PveInfo ? type->PveInfo->ActiveHours : 0;
    // An event active until 18:00 for 6 hours started at 12:00: a showing stored at 13:00 belongs
    // to this activation and blocks another, one stored at 11:00 does not. Without type data the
    // length is 0 and the start equals the end.
    activationStart = *activeUntil - EventActiveSpan(hours);
  }

  const auto stored = _localSettings->Get<MapEventPopupOpenerSettings>();
  // Works on a copy, as the stored record is not changed in place; a first run starts from a fresh
  // record.
  auto settings = stored ? std::make_shared<MapEventPopupOpenerSettings>(*stored)
                         : std::make_shared<MapEventPopupOpenerSettings>();
  if (activationStart && settings->LastShowDate >= *activationStart) return false;
  settings->LastShowDate = _time->UtcNow();
  _localSettings->Save(std::shared_ptr<const MapEventPopupOpenerSettings>(std::move(settings)));

  // The activation counts as shown from here on, also when the hero cannot be shown it now.
  const SpMapWrapperReadonly* map = user.Map();
  // A false from here on comes after the save, so a later ask in the same activation is refused by
  // the date check above. Without a map both checks are skipped and the popup opens.
  if (map && map->IsMoving()) return false;
  if (map && map->IsOutScene() && map->OutSceneState()->SceneId == event.Id()) return false;
  std::make_shared<MapEventPopupNavigation>(event.Id())->Open();
  return true;
}

}  // namespace game
