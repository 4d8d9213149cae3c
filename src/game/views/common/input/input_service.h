#pragma once

// The touch or mouse input as the views read it; the controls' input service implements it.
// Main thread only. Never fails.

#include "platform/engine/vector.h"

namespace game {

class IInputService {
 public:
  virtual ~IInputService() = default;
  // True in the frame in which a touch begins or a mouse button goes down.
  virtual bool IsAcquired() const = 0;
  // True while a touch stays down or a mouse button is held (or the wheel turns).
  virtual bool IsHolding() const = 0;
  // The pointer in screen pixels (the first touch; zero without one), z = 0.
  virtual platform::engine::Vector3 Position() const = 0;
};

}  // namespace game
