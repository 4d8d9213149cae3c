#pragma once

// Conversions between UTF-8 text and UTF-16 code units, the platform's string units (text
// hashes, JSON lengths and error indices count them). Invalid input never fails: each maximal
// invalid subpart of UTF-8, and each lone surrogate of UTF-16, becomes U+FFFD.

#include <cstddef>
#include <string>
#include <string_view>

namespace base {

std::u16string ToUtf16(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);

// The number of UTF-16 units ToUtf16 gives for `utf8`, without building them.
size_t Utf16Length(std::string_view utf8) noexcept;

}  // namespace base
