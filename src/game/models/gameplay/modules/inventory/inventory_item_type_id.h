#pragma once

// The id of an item type. Its module adds the names; the wire carries the number.

#include <cstdint>

namespace game {

enum class InventoryItemTypeId : int32_t {};

}  // namespace game
