/*
 * Answers notification calls with log lines and schedules nothing, so a cancel logs its id without
 * looking it up. The one piece of state is the disabled list, which a single mutex guards for
 * readers and writers.
 */
#include "apps/headless_client/headless_local_notifications.h"

#include "logging/log_manager.h"

namespace apps {
namespace {

// The logger is looked up on first use, not during static initialization.
logging::ILog& HeadlessNotificationsLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("HeadlessLocalNotifications");
  return log;
}

}  // namespace

std::string HeadlessLocalNotifications::GetLocalizationKeyForType(
    game::LocalNotificationTypeId /*typeId*/) const {
  return "";
}

void HeadlessLocalNotifications::Distribute(
    std::shared_ptr<const game::ILocalNotification> notification) {
  Schedule(std::move(notification));
}

void HeadlessLocalNotifications::Schedule(
    std::shared_ptr<const game::ILocalNotification> notification) {
  if (!notification) {
    HeadlessNotificationsLog().Error("Try schedule empty notification.");
    return;
  }
  HeadlessNotificationsLog().Info("Local notification " + game::ToString(notification->TypeId()) +
                                  " planned; a headless machine shows none.");
}

void HeadlessLocalNotifications::ScheduleRegular() {
  HeadlessNotificationsLog().Info("Plan regular notification for reactivating user");
}

// No list means nothing is disabled. Save takes the non-recursive lock itself, so it must not be
// held here.
void HeadlessLocalNotifications::EnableAll() { Save(std::nullopt); }

void HeadlessLocalNotifications::Cancel(int32_t id) {
  HeadlessNotificationsLog().Info("Local notification " + std::to_string(id) + " cancelled.");
}

void HeadlessLocalNotifications::CancelAll() {
  HeadlessNotificationsLog().Info("Every local notification cancelled.");
}

std::vector<int32_t> HeadlessLocalNotifications::Disabled() const {
  std::lock_guard lock(_lock);
  // The copy is made under the lock, so a later Save leaves the caller's list unchanged.
  return _disabled;
}

void HeadlessLocalNotifications::Save(const std::optional<std::vector<int32_t>>& disabled) {
  std::lock_guard lock(_lock);
  // Replaces rather than merges: {1, 2} followed by {3} leaves {3}.
  _disabled = disabled.value_or(std::vector<int32_t>{});
}

}  // namespace apps
