#pragma once

// A scene's availability record that counts its recomputations.

#include <cstdint>

#include "game/models/gameplay/modules/scenes/scene_availability.h"

namespace game::test {

class RecordingSceneAvailability final : public ISceneAvailability {
 public:
  void UpdateAll() override { ++updateAllCalls; }

  int32_t updateAllCalls = 0;
};

}  // namespace game::test
