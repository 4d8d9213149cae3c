#pragma once

// The flags of a scene that the build HUD writes (the scene's BuildModeSettings).

#include <cstdint>

namespace game {

enum class BuildModeSettings : int32_t {
  None = 0,
  WithoutWalls = 1,  // walls are hidden while the player builds
};

// Whether the scene's settings value holds the flag.
constexpr bool HasBuildModeSetting(int32_t settings, BuildModeSettings flag) noexcept {
  return (settings & static_cast<int32_t>(flag)) != 0;
}

}  // namespace game
