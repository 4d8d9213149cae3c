#pragma once

#include <string>
#include <string_view>

namespace game {

// What the maker's-account link sends in place of the typed password: the SHA-512 of the MD5 of
// its UTF-8 bytes, each written as lowercase hexadecimal (128 digits in the end). The digest is a
// password equivalent: never logged, never stored by the client.
std::string VelmoraIdPasswordDigest(std::string_view password);

}  // namespace game
