#pragma once

// Builds a short duration text ("1d 5h") of at most a given number of units: units are counted in
// the order they are added, largest first, and only the first ones are written.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/app/localization.h"

namespace game {

class FormattedDateBuilder final {
 public:
  static constexpr std::string_view DaysKey = "l10n:common/short-day#label";
  static constexpr std::string_view HoursKey = "l10n:common/short-hour#label";
  static constexpr std::string_view MinutesKey = "l10n:common/short-minute#label";
  static constexpr std::string_view SecondsKey = "l10n:common/short-second#label";
  static constexpr std::string_view Format = "{0}{1} ";

  FormattedDateBuilder(core::DateFormatSize size, bool appendZero)
      : _timeValuesCount(static_cast<int32_t>(size)), _appendZero(appendZero) {}

  // A zero count of days is never written.
  FormattedDateBuilder& AppendDays(int64_t days, std::string_view label);
  // A zero count is written only with appendZero and after a counted unit.
  FormattedDateBuilder& AppendHours(int64_t hours, std::string_view label);
  FormattedDateBuilder& AppendMinutes(int64_t minutes, std::string_view label);
  // A zero count is written with appendZero, also as the first unit.
  FormattedDateBuilder& AppendSeconds(int64_t seconds, std::string_view label);
  // Labelled with the seconds label.
  FormattedDateBuilder& AppendMilliseconds(int64_t milliseconds, std::string_view secondsLabel);

  // The text without trailing white space.
  std::string ToString() const;

 private:
  void Write(int64_t count, std::string_view label);

  std::string _stringBuilder;
  int32_t _timeValuesCount;
  bool _appendZero;
  int32_t _appendedValues = 0;
};

}  // namespace game
