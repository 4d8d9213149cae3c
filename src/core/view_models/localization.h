#pragma once

// The localization service as the view models call it; implemented by the localization module.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "base/format.h"

namespace core {

// How many units a localised time span shows at most.
enum class DateFormatSize : int32_t { One = 1, Two = 2, Three = 3 };

class ILocalization {
 public:
  virtual ~ILocalization() = default;

  // The key's text in the current locale's table (a missing key: the policy's text for it).
  virtual std::string Localize(std::string_view key) = 0;
  // The key's text used as a composite format with the arguments.
  virtual std::string Localize(std::string_view key,
                               std::initializer_list<base::FormatArg> args) = 0;
  // A time span as localised text of at most `size` units, whole units truncated.
  virtual std::string LocalizeTime(double seconds, DateFormatSize size, bool appendZero) = 0;

  template <class... Args>
  std::string LocalizeFormat(std::string_view key, const Args&... args) {
    return Localize(key, {base::MakeFormatArg(args)...});
  }
};

}  // namespace core
