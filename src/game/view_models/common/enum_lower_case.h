#pragma once

// An enumeration member's name in lower case, as localization keys carry it in their parameters
// (KillingAnimals gives killinganimals). The names are the enumeration's own, found by ToString.

#include <algorithm>
#include <cctype>
#include <string>

namespace game {

template <class E>
std::string EnumLowerCase(E value) {
  std::string name = ToString(value);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

}  // namespace game
