/*
 * Builds a duration text from counts and labels in the order of the calls. Larger units should be
 * appended first, because the values already counted decide both whether a zero hour or minute is
 * written and when the limit is reached.
 */
#include "game/models/common/localization/formatted_date_builder.h"

#include "base/format.h"

namespace game {

void FormattedDateBuilder::Write(int64_t count, std::string_view label) {
  ++_appendedValues;
  // Values past the limit are still counted but not written: with a limit of 2, days 1, hours 2
  // and minutes 3 keep only days and hours.
  if (_appendedValues <= _timeValuesCount) {
    _stringBuilder += base::Format(base::RuntimeFormat(Format), count, label);
  }
}

FormattedDateBuilder& FormattedDateBuilder::AppendDays(int64_t days, std::string_view label) {
  if (days != 0) Write(days, label);
  return *this;
}

FormattedDateBuilder& FormattedDateBuilder::AppendHours(int64_t hours, std::string_view label) {
  if (hours != 0 || (_appendedValues > 0 && _appendZero)) Write(hours, label);
  return *this;
}

FormattedDateBuilder& FormattedDateBuilder::AppendMinutes(int64_t minutes, std::string_view label) {
  return AppendHours(minutes, label);
}

FormattedDateBuilder& FormattedDateBuilder::AppendSeconds(int64_t seconds, std::string_view label) {
  // Unlike hours, zero seconds need no earlier value, so an all-zero duration can still produce
  // text.
  if (seconds != 0 || _appendZero) Write(seconds, label);
  return *this;
}

FormattedDateBuilder& FormattedDateBuilder::AppendMilliseconds(int64_t milliseconds,
                                                               std::string_view secondsLabel) {
  return AppendSeconds(milliseconds, secondsLabel);
}

std::string FormattedDateBuilder::ToString() const {
  size_t end = _stringBuilder.find_last_not_of(" \t\r\n\v\f");
  return end == std::string::npos ? std::string() : _stringBuilder.substr(0, end + 1);
}

}  // namespace game
