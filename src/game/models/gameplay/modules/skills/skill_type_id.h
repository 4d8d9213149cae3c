#pragma once

// The id of a skill type. Its module adds the names; the wire carries the number.

#include <cstdint>

namespace game {

enum class SkillTypeId : int32_t {};

}  // namespace game
