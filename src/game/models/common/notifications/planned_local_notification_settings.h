#pragma once

// The stored list of planned local pushes, kept on the device by the local notification service
// and read by model code that plans a push only once per due time.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "game/models/common/notifications/local_notification.h"
#include "json/record.h"

namespace game {

struct PlannedLocalNotification final {
  int32_t Id = 0;  // at most one planned entry per id
  LocalNotificationTypeId TypeId{};
  base::DateTime FinishTime;  // when the push is due (UTC)

  JSON_RECORD(PlannedLocalNotification, JF(Id, "i"), JF(TypeId, "t"), JF(FinishTime, "k"));
};

struct PlannedLocalNotificationSettings final {
  static constexpr std::string_view kSettingName =
      "Game.Models.Common.Notifications.PlannedLocalNotificationSettings";

  std::optional<std::vector<PlannedLocalNotification>> PlannedLocalNotifications;

  JSON_RECORD_DECL(PlannedLocalNotificationSettings, JF(PlannedLocalNotifications, "n"));
};

}  // namespace game
