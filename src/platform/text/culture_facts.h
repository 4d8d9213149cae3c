#pragma once

// The display facts of a culture read from ICU: its short date and time patterns in the
// platform's pattern letters and its AM and PM designators.

#include <string>
#include <string_view>

#include "base/culture_info.h"

namespace platform::text {

class CultureFacts final {
 public:
  CultureFacts() = delete;

  // The culture named `name` ("en", "de-DE", "pt_BR"). A name whose language ICU has no data
  // for keeps the invariant facts under that name. Any thread.
  static base::CultureInfo For(std::string_view name);

  // An ICU date pattern in the platform's letters: 'a' and the day periods 'b'/'B' become "tt",
  // a lone 'y' the full year "yyyy", 'K'/'k' the 12- and 24-hour 'h'/'H'; narrow and
  // no-break spaces become a blank; quoted literals stay quoted.
  static std::string ToPlatformPattern(std::u16string_view icuPattern);
};

}  // namespace platform::text
