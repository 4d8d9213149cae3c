#pragma once

// The id of a faction; the wire carries the number.

#include <cstdint>
#include <string>

namespace game {

enum class FactionType : int32_t { Defenders = 1, Wizards = 2, Rogues = 3 };

// The member's name, or the number of a value that names no member.
std::string ToString(FactionType type);

}  // namespace game
