#pragma once

// The id of a kind of faction note; the wire carries the number. It numbers the factions
// differently from FactionType.

#include <cstdint>
#include <string>

namespace game {

enum class FactionNoteType : int32_t { Wizards = 1, Defenders = 2, Rogues = 3, Adventure = 4 };

// The member's name, or the number of a value that names no member.
std::string ToString(FactionNoteType type);

}  // namespace game
