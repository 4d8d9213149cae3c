#pragma once

// The id of a faction. Its module adds the names; the wire carries the number.

#include <cstdint>

namespace game {

enum class FactionType : int32_t {};

}  // namespace game
