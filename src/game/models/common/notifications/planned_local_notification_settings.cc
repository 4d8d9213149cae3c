/*
 * Holds the out-of-line record definition for the stored planned-push list.
 */
#include "game/models/common/notifications/planned_local_notification_settings.h"

#include "core/models/settings/setting_record_define.h"

SETTING_RECORD_DEFINE(game::PlannedLocalNotificationSettings);
