#pragma once

// The id of a kind of faction note. Its module adds the names; the wire carries the number.

#include <cstdint>

namespace game {

enum class FactionNoteType : int32_t {};

}  // namespace game
