#pragma once

// An IInputService whose answers the test sets before each frame.

#include "game/views/common/input/input_service.h"
#include "platform/engine/vector.h"

namespace game::test {

class FakeInputService final : public IInputService {
 public:
  bool IsAcquired() const override { return acquired; }
  bool IsHolding() const override { return holding; }
  platform::engine::Vector3 Position() const override { return position; }

  bool acquired = false;
  bool holding = false;
  platform::engine::Vector3 position;
};

}  // namespace game::test
