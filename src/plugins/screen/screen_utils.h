#pragma once

// The platform's screen facilities: keeping the display awake, and the safe area's insets. On
// Linux they are the engine screen's keep-on flag (recorded; the headless client prints it) and
// its safe-area insets.

#include <optional>

namespace plugins {

class Utils {
 public:
  // True keeps the screen on; false returns to the system's screen timeout.
  static void SetKeepScreenOnStatus(bool status);
};

// Pixels cut off each edge.
struct ScreenIndents {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  friend bool operator==(ScreenIndents, ScreenIndents) = default;
};

class ScreenSafeAreas {
 public:
  // None when every inset is 0.
  static std::optional<ScreenIndents> GetIndents();
};

}  // namespace plugins
