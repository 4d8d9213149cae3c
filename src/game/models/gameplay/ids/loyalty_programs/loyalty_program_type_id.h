#pragma once

// The loyalty programs: a paid one and a weekly one.

#include <cstdint>
#include <string>

#include "json/contracts/enum_names.h"

namespace game {

enum class LoyaltyProgramTypeId : int32_t { Paid = 3, Weekly = 4 };
JSON_ENUM(LoyaltyProgramTypeId, Paid, Weekly);

// The program's name, or its number when it has none.
std::string ToString(LoyaltyProgramTypeId id);

}  // namespace game
