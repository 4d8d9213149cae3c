#pragma once

// The build list shown by the build HUD; the same numbers are a scene's build-mode numbers.

#include <cstdint>

namespace game {

enum class BuildHudState : int32_t {
  Buildings = 1,
  Furniture = 2,
  Spawners = 3,
};

}  // namespace game
