#pragma once

// The localization service as models, view models and views call it; implemented by the
// localization module (game/models/common/localization).

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "base/culture_info.h"
#include "base/date_time.h"
#include "base/format.h"

namespace core {

// How many units a localised time span shows at most.
enum class DateFormatSize : int32_t { One = 1, Two = 2, Three = 3 };

// The unit a large number is shortened to.
enum class FormatRanges : int32_t { Thousand = 1000, Million = 1000000 };

class ILocalization {
 public:
  virtual ~ILocalization() = default;

  // The two-letter language code in use ("en").
  virtual std::string Locale() const = 0;
  // The culture of that code.
  virtual base::CultureInfo CurrentCulture() const = 0;
  // Raised at every change of the table (another language set, texts appended): a text looked
  // up under an older revision may be another table's.
  virtual uint64_t Revision() const = 0;
  // The key's text in the current locale's table (a missing key: the policy's text for it).
  virtual std::string Localize(std::string_view key) = 0;
  // The key's text used as a composite format with the arguments.
  virtual std::string Localize(std::string_view key,
                               std::initializer_list<base::FormatArg> args) = 0;
  // A time span as localised text of at most `size` units, whole units truncated.
  virtual std::string LocalizeTime(double seconds, DateFormatSize size, bool appendZero) = 0;
  // The clock time of `dateTime` (no time-zone change) in the language's short time pattern.
  virtual std::string GetLocalTime(base::DateTime dateTime) = 0;
  // `count` shortened to thousands or millions ("1.5K") once it reaches multiplier x range.
  virtual std::string FormatNumber(double count, int32_t multiplier, FormatRanges range) = 0;

  template <class... Args>
  std::string LocalizeFormat(std::string_view key, const Args&... args) {
    return Localize(key, {base::MakeFormatArg(args)...});
  }
};

}  // namespace core
