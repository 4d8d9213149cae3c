#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace core {

// The build's version text "major.minor[.patch]" and its integer form
// major * 1000 + minor * 10 + patch: 1.89 is 1890, 1.89.2 is 1892.
class ClientVersion {
 public:
  // Whether the whole text is ASCII digits, ".", exactly two digits, and optionally "." and
  // one digit: "^\d+\.\d\d(\.\d)?$" with nothing before or after (no trailing line break).
  static bool IsValid(std::string_view version) noexcept;

  // The integer of a version text; double quotes are ignored, parts after the third too. A text
  // that is not a version (a part that is not a 32-bit integer, fewer than two parts, or a result
  // beyond 32 bits) gives 0, so the launch check can still report it.
  static int32_t ToInt(std::string_view version) noexcept;

  // "1.89" for 1890, "1.89.2" for 1892; the minor number always has two digits.
  static std::string ToString(int32_t version);
};

}  // namespace core
