#pragma once

// Routes the local pushes of model code to the local notification service by class, filling in
// the message of the kinds whose text needs data first. Main thread, no guard.

#include "game/models/common/notifications/local_notification.h"
#include "game/models/common/notifications/local_notification_service.h"
#include "game/view_models/modules/notifications/notification_distributor.h"

namespace game {

class LocalNotificationDistributor final : public NotificationDistributor<ILocalNotification> {
 public:
  // `service` owns the distributor and outlives it.
  explicit LocalNotificationDistributor(ILocalNotificationService& service);

 private:
  // The kinds scheduled with their message unchanged.
  template <class TNotification>
  void Unchanged(Guard guard, const TNotification& notification);

  ILocalNotificationService& _service;
};

}  // namespace game
