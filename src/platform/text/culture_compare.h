#pragma once

// The default culture-aware text order: ICU's collator of the process's default locale (from the
// environment's LANG and LC_*; "C" and "POSIX" give the invariant culture's root order), so "apple"
// < "Banana" < "cherry" where byte order puts "Banana" first. UTF-8 texts; an invalid sequence
// compares as U+FFFD. Any thread.

#include <string_view>

namespace platform::text {

// Negative when `a` comes first, 0 for texts the order does not tell apart, positive otherwise.
int CompareDefaultCulture(std::string_view a, std::string_view b);

}  // namespace platform::text
