#pragma once

// The platform's 32-bit integer parse: white space around the number, one leading sign, decimal
// digits. Tells a text that is no number from a number out of range.

#include <cstdint>
#include <string_view>

namespace base {

enum class IntParseResult { Ok, NotANumber, Overflow };

IntParseResult TryParseInt32(std::string_view text, int32_t& value) noexcept;

}  // namespace base
