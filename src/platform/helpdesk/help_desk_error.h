#pragma once

// The help desk's error: the HTTP status of a refused call (0 for one that never reached the
// server) and its description.

#include <cstdint>
#include <string>

namespace platform::helpdesk {

struct HelpDeskError {
  int64_t Code = 0;
  std::string Description;

  friend bool operator==(const HelpDeskError& a, const HelpDeskError& b) = default;
};

}  // namespace platform::helpdesk
