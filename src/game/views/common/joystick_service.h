#pragma once

#include <string_view>

namespace game {

// The game's input buttons, on screen and on the device. Main thread.
class IJoystickService {
 public:
  virtual ~IJoystickService() = default;
  // The button of that name went down in this frame (an on-screen button of that name, else the
  // engine's input button).
  virtual bool IsJustPressed(std::string_view name) = 0;
};

}  // namespace game
