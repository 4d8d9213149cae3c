#pragma once

// Plans and cancels the pushes the device shows by itself, and keeps the player's choice of
// the groups of kinds switched off.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/common/notifications/local_notification.h"
#include "game/models/common/notifications/local_notification_settings.h"
#include "game/models/common/notifications/planned_local_notification_settings.h"

namespace game {

class ILocalNotificationService {
 public:
  virtual ~ILocalNotificationService() = default;

  // The type's localisation key, or the empty text.
  virtual std::string GetLocalizationKeyForType(LocalNotificationTypeId typeId) const = 0;
  // Any thread: logs "Try schedule " + the type's name + " notification." and routes the push on
  // the main thread (tag "LocalNotificationsService.Distribute"); none logs the error "Try
  // schedule empty notification.".
  virtual void Distribute(std::shared_ptr<const ILocalNotification> notification) = 0;
  // Plans and schedules one push unless its group is switched off; none is
  // ArgumentNullException ("notification").
  virtual void Schedule(std::shared_ptr<const ILocalNotification> notification) = 0;
  // Logs "Plan regular notification for reactivating user" and schedules the five reminders,
  // due 2, 3, 5, 7 and 28 days ahead.
  virtual void ScheduleRegular() = 0;
  // Save with no group switched off.
  virtual void EnableAll() = 0;
  virtual void Cancel(int32_t id) = 0;
  virtual void CancelAll() = 0;
  // The group ids that can be switched off, in order.
  virtual std::vector<int32_t> Groups() const = 0;
  // The stored ids of the groups switched off.
  virtual std::vector<int32_t> Disabled() const = 0;
  // Stores the groups switched off (none: no group) and forgets their planned pushes.
  virtual void Save(const std::optional<std::vector<int32_t>>& disabled) = 0;
  // The group record as last saved; none before the service has started. The service owns the
  // record: others change it through SaveSettings.
  virtual std::shared_ptr<const LocalNotificationSettings> Settings() const = 0;
  // Replaces the group record and stores it (on the main thread).
  virtual void SaveSettings(const LocalNotificationSettings& settings) = 0;
  // The planned list as the record last saved; none before the service has started and after
  // ForgetRecords until a push is planned again.
  virtual std::shared_ptr<const PlannedLocalNotificationSettings> PlannedSettings() const = 0;
  // Deletes both stored records and the service's copies; snapshots queued before are dropped.
  virtual void ForgetRecords() = 0;
};

}  // namespace game
