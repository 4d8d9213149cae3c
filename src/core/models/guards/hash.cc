/*
 * Hashes text in two multiply-by-33 lanes, even units in h1 and odd in h2, joined at the end.
 */
#include "core/models/guards/hash.h"

#include "base/utf16.h"

namespace core::detail {

uint32_t TextHash(std::u16string_view units) noexcept {
  uint32_t h1 = 5381;
  uint32_t h2 = 5381;
  for (size_t i = 0; i < units.size() && units[i] != 0; i += 2) {
    h1 = h1 * 33u ^ units[i];
    // An odd length ends here, leaving h2 untouched.
    if (i + 1 == units.size() || units[i + 1] == 0) break;
    h2 = h2 * 33u ^ units[i + 1];
  }
  return h1 + h2 * 1566083941u;
}

uint32_t TextHash(std::string_view utf8) { return TextHash(base::ToUtf16(utf8)); }

}  // namespace core::detail
