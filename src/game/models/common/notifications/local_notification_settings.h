#pragma once

// The player's choice of the local-notification groups switched off, stored on the device, and
// the groups themselves.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "json/record.h"

namespace game {

enum class NotificationGroupId : int32_t {
  Energy = 0,
  Craft = 1,
  Locations = 2,
  Reward = 3,
  Reminder = 4,
};

struct LocalNotificationSettings final {
  static constexpr std::string_view kSettingName =
      "Game.ViewModels.Modules.Notifications.Local.LocalNotificationSettings";

  bool Applied = false;          // the group choice has been saved at least once
  base::DateTime LastShownTime;  // when the permission popup was last closed
  std::optional<std::vector<int32_t>> DisabledNotificationGroupIds;

  JSON_RECORD_DECL(LocalNotificationSettings, JF(Applied, "a"), JF(LastShownTime, "t"),
                   JF(DisabledNotificationGroupIds, "d"));
};

}  // namespace game
