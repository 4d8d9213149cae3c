#pragma once

// The maker's-account popups' input patterns, matched as the server's pattern dialect matches
// them: over UTF-16 units, "." any unit but "\n", "$" also before one final "\n", and
// case-insensitive (a unit or its lower case in the set). Both accept the empty text, which the
// popups refuse before asking.

#include <string_view>

namespace game {

// "^(.+\@.+\..+)?$": something, "@", something, ".", something.
bool MatchesVelmoraEmail(std::string_view text);
// "^((?!.*[\u0022\u0027\u003C\u003E])[\u0021-\u007EА-я<accented letters>]{6,40})?$": 6 to 40
// printable ASCII characters but '"', "'", "<" and ">", Cyrillic letters from U+0410 to U+044F
// and the listed accented Latin letters and signs.
bool MatchesVelmoraPassword(std::string_view text);

}  // namespace game
