#pragma once

namespace game {

// Keeps the display awake during long operations (the loading screen). Main thread.
class IScreenService {
 public:
  virtual ~IScreenService() = default;
  // Keeps the screen on.
  virtual void NeverSleep() = 0;
  // Back to the system's screen timeout.
  virtual void SystemSetting() = 0;
};

}  // namespace game
