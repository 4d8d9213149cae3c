#pragma once

// A formatting culture: its locale code ("en-US") and the facts a display reads of it. The model
// picks the code; the facts come from the text layer (platform::text::CultureFacts) or stay the
// invariant ones.

#include <string>
#include <utility>

namespace base {

struct CultureInfo {
  CultureInfo() = default;
  explicit CultureInfo(std::string name) : Name(std::move(name)) {}

  std::string Name;
  // Patterns in the platform's letters (d, M, y, H, h, m, s, tt); the invariant culture's
  // unless a culture's own facts were read.
  std::string ShortDatePattern = "MM/dd/yyyy";
  std::string ShortTimePattern = "HH:mm";
  std::string AMDesignator = "AM";
  std::string PMDesignator = "PM";

  friend bool operator==(const CultureInfo&, const CultureInfo&) = default;
};

}  // namespace base
