#pragma once

// The id of a blueprint (the `Id` of its row). The wire carries the number.

#include <cstdint>

namespace game {

enum class BlueprintId : int32_t {};

}  // namespace game
