#pragma once

// The id of a blueprint (the `Id` of its row). The wire carries the number. The 894 named values
// are the parts of the three upgrade levels of 70 items, named item, level and part
// ("StoneAxe1_2": part 2 of the stone axe's level-1 upgrade); a value without a name prints as its
// number.

#include <cstdint>
#include <string>

namespace game {

enum class BlueprintId : int32_t {};

// The value's name, or its number when it has none.
std::string ToString(BlueprintId id);

}  // namespace game
