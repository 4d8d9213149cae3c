#pragma once

// The id of a static scene type; printed as its number until the module names the values.

#include <cstdint>

namespace game {

enum class SceneTypeId : int32_t {};

}  // namespace game
