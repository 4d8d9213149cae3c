#pragma once

// An enumeration member's name in lower case, as localization keys carry game values in their
// "{0}" (KillingAnimals gives killinganimals). The names are the enumeration owner's: any type
// with a ToString found by argument-dependent lookup.

#include <algorithm>
#include <cctype>
#include <string>

namespace game {

inline std::string LowerCase(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

template <class TEnum>
std::string EnumLowerCase(TEnum value) {
  return LowerCase(ToString(value));
}

}  // namespace game
