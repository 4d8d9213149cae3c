/*
 * Gives a null manager, so callers must test the pointer before use.
 */
#include "plugins/notifications/push_notification_manager.h"

namespace plugins {

std::shared_ptr<IPushNotificationManager> PushNotifications::Create() { return nullptr; }

}  // namespace plugins
