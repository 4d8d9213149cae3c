#pragma once

// A client version as the bundle manifest keys its builds: Major.Minor.Build. Parsed from a
// version text ("1.89.0"); with AllowTwoParts (set once at start-up, before the bundle service
// is made) "1.89" is 1.89.0 too.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace bundles {

struct AppVersion {
  int32_t Major = 0;
  int32_t Minor = 0;
  int32_t Build = 0;

  static const AppVersion Zero;
  // Whether two parts are enough. Process-wide; tests restore it.
  static inline std::atomic<bool> AllowTwoParts{false};

  // Split at '.': three parts, or with AllowTwoParts at least two (Build only from a third of
  // exactly three). Fewer parts: ArgumentException "Wrong string format"; a part that is no
  // number: FormatException; out of the 32-bit range: OverflowException.
  static AppVersion Parse(std::string_view text);
  static std::optional<AppVersion> TryParse(std::string_view text) noexcept;

  bool IsGreater(const AppVersion& other) const noexcept;
  // ((Major * 397) ^ Minor) * 397 ^ Build, wrapping in 32 bits.
  uint32_t Hash() const noexcept;
  // "{Major}.{Minor}.{Build}".
  std::string ToString() const;

  friend bool operator==(const AppVersion&, const AppVersion&) = default;
};

inline const AppVersion AppVersion::Zero{};

}  // namespace bundles

template <>
struct std::hash<bundles::AppVersion> {
  size_t operator()(const bundles::AppVersion& version) const noexcept { return version.Hash(); }
};
