#pragma once

// A button of a local notification, as the platform's notification record takes it.

#include <cstdint>
#include <optional>
#include <string>

#include "json/record.h"

namespace plugins {

enum class NotificationButtonOptions : int32_t { LaunchApp = 0, DismissNotification = 1 };

struct LocalNotificationButton final {
  std::optional<std::string> Title;
  std::optional<std::string> Action;
  NotificationButtonOptions Option = NotificationButtonOptions::LaunchApp;

  JSON_RECORD(LocalNotificationButton, JF(Title, "n"), JF(Action, "dl"), JF(Option, "o"));
};

}  // namespace plugins
