#include "plugins/screen/screen_utils.h"

#include "platform/engine/screen.h"

namespace plugins {

void Utils::SetKeepScreenOnStatus(bool status) {
  platform::engine::Screen::SetKeepScreenOn(status);
}

std::optional<ScreenIndents> ScreenSafeAreas::GetIndents() {
  const auto insets = platform::engine::Screen::SafeAreaInsetsOf();
  if (insets.IsEmpty()) return std::nullopt;
  return ScreenIndents{insets.left, insets.right, insets.top, insets.bottom};
}

}  // namespace plugins
