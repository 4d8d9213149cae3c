#pragma once

namespace game {

// The actors' AI loop, as screens pause it (the scene switch). Implemented on the view side.
// Main thread.
class IAiService {
 public:
  virtual ~IAiService() = default;
  // While true the AI loop updates no brain.
  virtual bool IsPaused() const = 0;
  virtual void SetIsPaused(bool value) = 0;
};

}  // namespace game
