#include "game/view_models/modules/notifications/local/local_notification_distributor.h"

#include "game/models/gameplay/modules/challenges/daily_challenges_refresh_notification.h"
#include "game/models/gameplay/modules/map/map_local_notifications.h"
#include "game/models/gameplay/modules/scenes/bed_notifications.h"
#include "game/models/gameplay/notifications/simple_local_notification.h"

namespace game {

template <class TNotification>
void LocalNotificationDistributor::Unchanged(Guard /*guard*/, const TNotification& notification) {
  _service.Schedule(notification.shared_from_this());
}

LocalNotificationDistributor::LocalNotificationDistributor(ILocalNotificationService& service)
    : _service(service) {
  Add(&LocalNotificationDistributor::Unchanged<SimpleLocalNotification>);
  Add(&LocalNotificationDistributor::Unchanged<EventAddedLocalNotification>);
  Add(&LocalNotificationDistributor::Unchanged<UserLocationsRefreshNotification>);
  Add(&LocalNotificationDistributor::Unchanged<UserArrivedOnLocationNotification>);
  Add(&LocalNotificationDistributor::Unchanged<BedReadyLocalNotification>);
  Add(&LocalNotificationDistributor::Unchanged<LocationsRefreshDailyLocalNotification>);
  Add(&LocalNotificationDistributor::Unchanged<DailyChallengesRefreshNotification>);
}

}  // namespace game
