#include "game/models/gameplay/modules/map/map_local_notifications.h"

#include <memory>

#include "game/models/common/notifications/planned_local_notification_settings.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"

namespace game {

void UserLocationsRefreshNotification::Schedule(const IGameplayModelReadonly& model) {
  const core::Dep<IDynamicLocalSettingsService> local =
      core::PullRequired<IDynamicLocalSettingsService>();
  const auto planned = local->Get<PlannedLocalNotificationSettings>();
  if (planned && planned->PlannedLocalNotifications) {
    const base::DateTime due = Time->UtcNow().Date() + Delay();
    for (const PlannedLocalNotification& entry : *planned->PlannedLocalNotifications) {
      if (entry.Id == Id() && entry.FinishTime >= due) return;
    }
  }
  BaseLocalNotification::Schedule(model);
}

}  // namespace game
