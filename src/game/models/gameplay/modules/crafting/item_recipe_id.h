#pragma once

// The id of a crafting recipe (the `Id` of its row). The wire carries the number.

#include <cstdint>

namespace game {

enum class ItemRecipeId : int32_t {};

}  // namespace game
