#pragma once

// Routes the local pushes of model code to the local notification service by class, filling in
// the message of the kinds whose text needs data first. Main thread, no guard. The static data
// and the localization are pulled (required) when a push that needs them arrives.

#include <string>

#include "game/models/common/notifications/local_notification.h"
#include "game/models/common/notifications/local_notification_service.h"
#include "game/view_models/modules/notifications/notification_distributor.h"

namespace game {

class CraftingFinishedLocalNotification;
class LoyaltyRewardBaseNotification;

class LocalNotificationDistributor final : public NotificationDistributor<ILocalNotification> {
 public:
  // `service` owns the distributor and outlives it.
  explicit LocalNotificationDistributor(ILocalNotificationService& service);

  using NotificationDistributor<ILocalNotification>::Distribute;

 private:
  // The kinds scheduled with their message unchanged.
  template <class TNotification>
  void Unchanged(Guard guard, const TNotification& notification);
  // The type's text with the bench's and the product's names; also the reminder. Dropped when
  // static data lacks the bench or the product.
  void Distribute(Guard guard, const CraftingFinishedLocalNotification& notification);
  // The type's text with the reward's name, or, without a name, the localised own message.
  void Distribute(Guard guard, const LoyaltyRewardBaseNotification& notification);
  // Schedules the push with `message` in place of its own.
  void ScheduleWithMessage(const ILocalNotification& notification, std::string message);

  ILocalNotificationService& _service;
};

}  // namespace game
