#pragma once

// The member's name of a named enumeration (JSON_ENUM), as messages print it; a value without a
// member prints as its number.

#include <cstddef>
#include <string>
#include <type_traits>

#include "json/contracts/enum_names.h"

namespace game {

template <json::NamedEnum E>
std::string EnumMemberName(E value) {
  constexpr auto table = json_enum_table(static_cast<E*>(nullptr));
  for (size_t i = 0; i < table.values.size(); ++i) {
    if (table.values[i] == value) return std::string(table.names[i]);
  }
  return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

}  // namespace game
