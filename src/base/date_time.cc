/*
 * Converts calendar fields to 100-ns tick counts and back, with overflow-checked arithmetic and
 * pattern formatting on top. The DateTime constructors validate their input and reduce it to one
 * tick count, which with the kind is the whole state; the calendar getters work the date out again
 * through Parts on each call. Sums and unit conversions go through CheckedAdd and CheckedScale,
 * which report overflow as false so that each caller chooses its exception. Formatting walks the
 * pattern one run of equal characters at a time.
 */
#include "base/date_time.h"

#include <array>
#include <utility>

#include "base/exceptions.h"
#include "base/format.h"

namespace base {
namespace {

// Days of the year before each month, January at index 0. The thirteenth entry is the length of
// the year: it lets DaysInMonth subtract neighbours for December too, and it stops the month
// search in Parts.
constexpr std::array<int, 13> kDaysToMonth365 = {0,   31,  59,  90,  120, 151, 181,
                                                 212, 243, 273, 304, 334, 365};
constexpr std::array<int, 13> kDaysToMonth366 = {0,   31,  60,  91,  121, 152, 182,
                                                 213, 244, 274, 305, 335, 366};
// Whole cycles of the Gregorian calendar: 4 * 365 + 1 = 1461, 25 * 1461 - 1 = 36524 and 4 * 36524
// + 1 = 146097. The extra day in the 4-year and 400-year cycles is why Parts has to cap two of its
// quotients.
constexpr int kDaysPer400Years = 146'097;
constexpr int kDaysPer100Years = 36'524;
constexpr int kDaysPer4Years = 1'461;

constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
// Sunday comes first because ToString indexes this table with the numeric value of DayOfWeek.
constexpr std::array<std::string_view, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};

const char* const kUnrepresentable =
    "The added or subtracted value results in an un-representable DateTime.";

bool IsTicksInRange(int64_t ticks) { return ticks >= 0 && ticks <= DateTime::MaxTicks; }

// a + b, or false when it overflows.
bool CheckedAdd(int64_t a, int64_t b, int64_t& result) {
  // The test runs before the addition because signed overflow is undefined behaviour. On failure
  // `result` is left unwritten.
  if (b > 0 ? a > INT64_MAX - b : a < INT64_MIN - b) return false;
  result = a + b;
  return true;
}

// value * unit for a positive unit, or false when it overflows.
bool CheckedScale(int64_t value, int64_t unit, int64_t& result) {
  // Division truncates toward zero, so both quotients are the exact limits: a value within them
  // cannot overflow when multiplied.
  if (value > INT64_MAX / unit || value < INT64_MIN / unit) return false;
  result = value * unit;
  return true;
}

// Shared by two exception types: the component constructor throws ArgumentOutOfRangeException with
// it, the From functions and the operators OverflowException.
const char* const kTimeSpanTooLong = "TimeSpan overflowed because the duration is too long.";

int64_t DateToTicks(int year, int month, int day) {
  // Year and month are tested before DaysInMonth is reached, since that throws its own exceptions
  // with other messages for a bad year or month.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DateTime::DaysInMonth(year, month)) {
    throw ArgumentOutOfRangeException(
        {}, "Year, Month, and Day parameters describe an un-representable DateTime.");
  }
  const auto& days = DateTime::IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
  int64_t y = year - 1;
  // Counts the days since 0001-01-01: the full years before this one, one leap day for each leap
  // year among them, then the days within the year. For 2000-03-01, y is 1999: 729635 + 499 - 19 +
  // 4 + 60 + 1 - 1 = 730179.
  int64_t n = y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
  return n * TimeSpan::TicksPerDay;
}

// The result stays below one day, so adding it to a valid date cannot pass MaxTicks. Hour 24 and
// second 60 are rejected.
int64_t TimeToTicks(int hour, int minute, int second) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
    throw ArgumentOutOfRangeException(
        {}, "Hour, Minute, and Second parameters describe an un-representable DateTime.");
  }
  return hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
         second * TimeSpan::TicksPerSecond;
}

TimeSpan CheckedTimeSpan(int64_t value, int64_t ticksPerUnit) {
  int64_t ticks;
  if (!CheckedScale(value, ticksPerUnit, ticks)) throw OverflowException(kTimeSpanTooLong);
  return TimeSpan(ticks);
}

// The run length of `c` starting at pattern[i].
size_t RunLength(std::string_view pattern, size_t i) {
  // Starts at 1, so `i` must be a valid index and the formatting loop moves forward by at least
  // one character.
  size_t n = 1;
  while (i + n < pattern.size() && pattern[i + n] == pattern[i]) ++n;
  return n;
}

// Copies the quoted literal starting at pattern[i] (the quote); returns the index after it.
size_t AppendQuoted(std::string& out, std::string_view pattern, size_t i) {
  char quote = pattern[i++];
  while (i < pattern.size() && pattern[i] != quote) {
    // A backslash inside the quotes takes the next character literally, even the quote itself:
    // 'a\'b' gives a'b.
    if (pattern[i] == '\\') {
      // Leaves the loop with i at the end of the pattern, so a trailing backslash is reported as a
      // missing closing quote.
      if (++i == pattern.size()) break;
    }
    out += pattern[i++];
  }
  if (i == pattern.size()) {
    throw FormatException("Cannot find a matching quote character for the character '" +
                          std::string(1, quote) + "'.");
  }
  return i + 1;
}

}  // namespace

TimeSpan::TimeSpan(int64_t days, int64_t hours, int64_t minutes, int64_t seconds,
                   int64_t milliseconds) {
  const std::array<std::pair<int64_t, int64_t>, 5> parts = {{{days, TicksPerDay},
                                                             {hours, TicksPerHour},
                                                             {minutes, TicksPerMinute},
                                                             {seconds, TicksPerSecond},
                                                             {milliseconds, TicksPerMillisecond}}};
  int64_t total = 0;
  for (auto [value, unit] : parts) {
    int64_t ticks;
    // CheckedAdd takes its operands by value, so `total` can be both an operand and the result.
    if (!CheckedScale(value, unit, ticks) || !CheckedAdd(total, ticks, total)) {
      throw ArgumentOutOfRangeException({}, kTimeSpanTooLong);
    }
  }
  _ticks = total;
}

TimeSpan TimeSpan::FromMilliseconds(int64_t v) { return CheckedTimeSpan(v, TicksPerMillisecond); }
TimeSpan TimeSpan::FromSeconds(int64_t v) { return CheckedTimeSpan(v, TicksPerSecond); }
TimeSpan TimeSpan::FromMinutes(int64_t v) { return CheckedTimeSpan(v, TicksPerMinute); }
TimeSpan TimeSpan::FromHours(int64_t v) { return CheckedTimeSpan(v, TicksPerHour); }
TimeSpan TimeSpan::FromDays(int64_t v) { return CheckedTimeSpan(v, TicksPerDay); }

TimeSpan TimeSpan::operator+(TimeSpan other) const {
  int64_t ticks;
  if (!CheckedAdd(_ticks, other._ticks, ticks)) throw OverflowException(kTimeSpanTooLong);
  return TimeSpan(ticks);
}

TimeSpan TimeSpan::operator-(TimeSpan other) const {
  // INT64_MIN has no positive counterpart, so it cannot take the negate-and-add path below.
  // Subtracting it adds 2^63, which fits only when this span is negative: -1 - INT64_MIN is
  // INT64_MAX.
  if (other._ticks == INT64_MIN) {
    if (_ticks >= 0) throw OverflowException(kTimeSpanTooLong);
    return TimeSpan(_ticks - INT64_MIN);
  }
  return *this + TimeSpan(-other._ticks);
}

TimeSpan TimeSpan::operator-() const {
  if (_ticks == INT64_MIN) {
    throw OverflowException("Negating the minimum value of a twos complement number is invalid.");
  }
  return TimeSpan(-_ticks);
}

std::string TimeSpan::ToString() const {
  std::string out;
  // Magnitude in unsigned arithmetic: MinValue has no positive counterpart in int64.
  uint64_t ticks = _ticks < 0 ? 0 - static_cast<uint64_t>(_ticks) : static_cast<uint64_t>(_ticks);
  if (_ticks < 0) out += '-';
  // The day part appears only when it is not zero: 36 hours give 1.12:00:00, 12 hours give
  // 12:00:00.
  uint64_t days = ticks / TicksPerDay;
  if (days != 0) {
    AppendDecimal(out, days, 1);
    out += '.';
  }
  AppendDecimal(out, ticks / TicksPerHour % 24, 2);
  out += ':';
  AppendDecimal(out, ticks / TicksPerMinute % 60, 2);
  out += ':';
  AppendDecimal(out, ticks / TicksPerSecond % 60, 2);
  // The fraction is left out when zero and otherwise takes seven digits, so half a second ends in
  // .5000000.
  if (uint64_t fraction = ticks % TicksPerSecond; fraction != 0) {
    out += '.';
    AppendDecimal(out, fraction, 7);
  }
  return out;
}

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : _ticks(ticks), _kind(kind) {
  if (!IsTicksInRange(ticks)) {
    throw ArgumentOutOfRangeException(
        "ticks", "Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
  }
}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : _ticks(DateToTicks(year, month, day)), _kind(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second,
                   DateTimeKind kind)
    : _ticks(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second)), _kind(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, kind) {
  // The delegated constructor has already run, so a bad date or time of day is reported before a
  // bad millisecond.
  if (millisecond < 0 || millisecond > 999) {
    throw ArgumentOutOfRangeException("millisecond",
                                      "Valid values are between 0 and 999, inclusive.");
  }
  _ticks += millisecond * TimeSpan::TicksPerMillisecond;
}

// The clock must read within [0, MaxTicks]: the constructor throws outside it, and an exception
// leaving a noexcept function terminates the process. The same holds for Now.
DateTime DateTime::UtcNow() noexcept { return DateTime(UtcNowTicks(), DateTimeKind::Utc); }

DateTime DateTime::Now() noexcept { return DateTime(LocalNowTicks(), DateTimeKind::Local); }

DateTime DateTime::FromUnixTimeMilliseconds(int64_t milliseconds, DateTimeKind kind) {
  // The limits are checked in milliseconds, before scaling, so the multiplication below cannot
  // overflow. kMin is exact, -62135596800000; kMax truncates to 253402300799999, the last whole
  // millisecond of 9999.
  constexpr int64_t kMin = -UnixEpochTicks / TimeSpan::TicksPerMillisecond;
  constexpr int64_t kMax = (MaxTicks - UnixEpochTicks) / TimeSpan::TicksPerMillisecond;
  if (milliseconds < kMin || milliseconds > kMax) {
    throw ArgumentOutOfRangeException(
        "milliseconds", Format("Valid values are between {0} and {1}, inclusive.", kMin, kMax));
  }
  return DateTime(UnixEpochTicks + milliseconds * TimeSpan::TicksPerMillisecond, kind);
}

bool DateTime::IsLeapYear(int year) {
  if (year < 1 || year > 9999) {
    throw ArgumentOutOfRangeException("year", "Year must be between 1 and 9999.");
  }
  // A century year is a leap year only when 400 divides it: 2000 is one, 1900 is not.
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DateTime::DaysInMonth(int year, int month) {
  // The month is checked before it is used as an index, and a bad month is reported ahead of a bad
  // year.
  if (month < 1 || month > 12) {
    throw ArgumentOutOfRangeException("month", "Month must be between one and twelve.");
  }
  const auto& days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
  return days[month] - days[month - 1];
}

// Peels off 400-, 100-, 4- and 1-year cycles, keeping the remaining days in n. For 2000-12-31, n
// starts at 730484: y400 = 4 leaves 146096, y100 = 4 is capped to 3 and leaves 36524, y4 = 24
// leaves 1460, y1 = 4 is capped to 3 and leaves 365. The year is 1600 + 300 + 96 + 3 + 1 = 2000.
// Without the caps, such a last day would land in the following year.
DateTime::DateParts DateTime::Parts() const noexcept {
  int n = static_cast<int>(_ticks / TimeSpan::TicksPerDay);
  int y400 = n / kDaysPer400Years;
  n -= y400 * kDaysPer400Years;
  int y100 = n / kDaysPer100Years;
  if (y100 == 4) y100 = 3;  // the last day of a 400-year cycle
  n -= y100 * kDaysPer100Years;
  int y4 = n / kDaysPer4Years;
  n -= y4 * kDaysPer4Years;
  int y1 = n / 365;
  if (y1 == 4) y1 = 3;  // the last day of a leap year
  n -= y1 * 365;
  int year = y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
  // The fourth year of a 4-year group is a leap year, unless the group is the last of its century
  // (y4 == 24); then only the fourth century of the cycle has one.
  bool leap = y1 == 3 && (y4 != 24 || y100 == 3);
  const auto& days = leap ? kDaysToMonth366 : kDaysToMonth365;
  // Day 59 of a common year starts at month 2; as 59 >= days[2], the search moves to 3, and the
  // day is 59 - 59 + 1, March 1. It ends by month 12 because n is less than the length of the
  // year.
  int month = (n >> 5) + 1;  // a lower bound: every month has fewer than 32 days
  while (n >= days[month]) ++month;
  return {year, month, n - days[month - 1] + 1};
}

int DateTime::Year() const noexcept { return Parts().year; }
int DateTime::Month() const noexcept { return Parts().month; }
int DateTime::Day() const noexcept { return Parts().day; }

int DateTime::DayOfYear() const noexcept {
  DateParts p = Parts();
  const auto& days = (p.year % 4 == 0 && (p.year % 100 != 0 || p.year % 400 == 0))
                         ? kDaysToMonth366
                         : kDaysToMonth365;
  return days[p.month - 1] + p.day;
}

// The cast spells out base::DayOfWeek because inside the class the plain name means this method.
DayOfWeek DateTime::DayOfWeek() const noexcept {
  // 0001-01-01 was a Monday.
  return static_cast<base::DayOfWeek>((_ticks / TimeSpan::TicksPerDay + 1) % 7);
}

// Sets the fields directly, without the throwing constructor; rounding a valid count down to
// midnight cannot leave the range.
DateTime DateTime::Date() const noexcept {
  DateTime date;
  date._ticks = _ticks - _ticks % TimeSpan::TicksPerDay;
  date._kind = _kind;
  return date;
}

DateTime DateTime::ToLocalTime() const {
  if (_kind == DateTimeKind::Local) return *this;
  // The offset is asked for at this very instant, so a zone whose offset changes over the year
  // shifts each date by its own amount.
  int64_t ticks = _ticks + LocalUtcOffset(_ticks).count();
  // The platform pins a shift past either end to the end instead of failing.
  if (ticks < 0) ticks = 0;
  if (ticks > MaxTicks) ticks = MaxTicks;
  return DateTime(ticks, DateTimeKind::Local);
}

DateTime DateTime::operator+(TimeSpan span) const {
  int64_t ticks;
  // The overflow test must come first, as `ticks` has no value when CheckedAdd fails.
  if (!CheckedAdd(_ticks, span.Ticks(), ticks) || !IsTicksInRange(ticks)) {
    throw ArgumentOutOfRangeException("t", kUnrepresentable);
  }
  return DateTime(ticks, _kind);
}

DateTime DateTime::operator-(TimeSpan span) const {
  // Past the range either way: no span of INT64_MIN ticks can land inside it.
  if (span.Ticks() == INT64_MIN) throw ArgumentOutOfRangeException("t", kUnrepresentable);
  // With INT64_MIN excluded the negation cannot overflow; operator+ then checks the range and
  // keeps the kind.
  return *this + TimeSpan(-span.Ticks());
}

std::string DateTime::ToString() const { return ToString("MM/dd/yyyy HH:mm:ss"); }

std::string DateTime::ToString(std::string_view pattern) const {
  // The default form passes a pattern that is not empty, so the two overloads cannot call each
  // other endlessly.
  if (pattern.empty()) return ToString();
  DateParts date = Parts();
  std::string out;
  // The loop header does not advance i. A case that ends in `break` consumes its whole run through
  // `i += n` at the bottom; one that ends in `continue` has already moved i itself.
  for (size_t i = 0; i < pattern.size();) {
    char c = pattern[i];
    size_t n = RunLength(pattern, i);
    switch (c) {
      case 'd':
        if (n <= 2) {
          AppendDecimal(out, static_cast<uint64_t>(date.day), static_cast<int>(n));
        } else {
          std::string_view name = kDayNames[static_cast<size_t>(DayOfWeek())];
          out += n == 3 ? name.substr(0, 3) : name;
        }
        break;
      case 'M':
        if (n <= 2) {
          AppendDecimal(out, static_cast<uint64_t>(date.month), static_cast<int>(n));
        } else {
          std::string_view name = kMonthNames[static_cast<size_t>(date.month - 1)];
          out += n == 3 ? name.substr(0, 3) : name;
        }
        break;
      case 'y':
        // One or two letters give the year within its century, so 2005 is 5 or 05. Longer runs
        // give the full year, with the run length as the minimum number of digits.
        if (n <= 2) {
          AppendDecimal(out, static_cast<uint64_t>(date.year % 100), static_cast<int>(n));
        } else {
          AppendDecimal(out, static_cast<uint64_t>(date.year), static_cast<int>(n));
        }
        break;
      case 'h': {
        // On the 12-hour clock both midnight and noon show as 12, and 13 shows as 1.
        int hour = Hour() % 12;
        AppendDecimal(out, static_cast<uint64_t>(hour == 0 ? 12 : hour), n >= 2 ? 2 : 1);
        break;
      }
      case 'H':
        AppendDecimal(out, static_cast<uint64_t>(Hour()), n >= 2 ? 2 : 1);
        break;
      case 'm':
        AppendDecimal(out, static_cast<uint64_t>(Minute()), n >= 2 ? 2 : 1);
        break;
      case 's':
        AppendDecimal(out, static_cast<uint64_t>(Second()), n >= 2 ? 2 : 1);
        break;
      case 'f':
      case 'F': {
        // A tick is 100 ns, so a second has no more than seven decimal digits to show.
        if (n > 7) throw FormatException("Input string was not in a correct format.");
        uint64_t fraction = static_cast<uint64_t>(_ticks % TimeSpan::TicksPerSecond);
        // Keeps the first n digits by truncation: .1234567 under fff gives 123. Nothing is rounded
        // up, so the fraction cannot spill into the next second.
        for (size_t k = n; k < 7; ++k) fraction /= 10;
        size_t width = n;
        if (c == 'F') {
          // F drops trailing zeros: .1200000 under FFF starts as 120 with width 3 and ends as 12
          // with width 2. The width test also ends the loop for a zero fraction.
          while (width > 0 && fraction % 10 == 0) {
            fraction /= 10;
            --width;
          }
          if (width == 0) {
            // No digits left: a separating '.' before them goes too.
            if (!out.empty() && out.back() == '.') out.pop_back();
            // Leaves the switch, not the function, so the run of F is still consumed below.
            break;
          }
        }
        AppendDecimal(out, fraction, static_cast<int>(width));
        break;
      }
      case 't': {
        std::string_view designator = Hour() < 12 ? "AM" : "PM";
        out += n == 1 ? designator.substr(0, 1) : designator;
        break;
      }
      case '\'':
      case '"':
        // The returned index is already past the closing quote, so `continue` must skip the `i +=
        // n` step.
        i = AppendQuoted(out, pattern, i);
        continue;
      case '%':
        // Marks the next specifier as a lone custom one; "%%" is no pattern.
        if (i + 1 < pattern.size() && pattern[i + 1] != '%') {
          // Steps over the percent sign alone; the next pass reads the specifier after it as
          // usual.
          ++i;
          continue;
        }
        throw FormatException("Input string was not in a correct format.");
      case '\\':
        // Checked before pattern[i + 1] is read, which would otherwise lie past the end of the
        // view.
        if (i + 1 == pattern.size()) {
          throw FormatException("Input string was not in a correct format.");
        }
        out += pattern[i + 1];
        i += 2;
        continue;
      default:
        out += c;
        i += 1;
        continue;
    }
    i += n;
  }
  return out;
}

}  // namespace base
