#pragma once

// Calendar time and time spans with the platform's semantics: 100-ns ticks, DateTime counted from
// 0001-01-01 00:00 (proleptic Gregorian) up to 9999-12-31 23:59:59.9999999. All arithmetic is
// exact integer arithmetic on ticks; a result outside the range throws.

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/clock.h"

namespace base {

class TimeSpan {
 public:
  static constexpr int64_t TicksPerMillisecond = base::TicksPerMillisecond;
  static constexpr int64_t TicksPerSecond = TicksPerMillisecond * 1000;
  static constexpr int64_t TicksPerMinute = TicksPerSecond * 60;
  static constexpr int64_t TicksPerHour = TicksPerMinute * 60;
  static constexpr int64_t TicksPerDay = TicksPerHour * 24;

  constexpr TimeSpan() noexcept = default;
  constexpr explicit TimeSpan(int64_t ticks) noexcept : _ticks(ticks) {}
  constexpr explicit TimeSpan(base::Ticks ticks) noexcept : _ticks(ticks.count()) {}
  // Throws ArgumentOutOfRangeException when the total does not fit.
  TimeSpan(int64_t days, int64_t hours, int64_t minutes, int64_t seconds, int64_t milliseconds = 0);

  static constexpr TimeSpan Zero() noexcept { return TimeSpan(); }
  static constexpr TimeSpan MinValue() noexcept { return TimeSpan(INT64_MIN); }
  static constexpr TimeSpan MaxValue() noexcept { return TimeSpan(INT64_MAX); }

  // Exact conversions; OverflowException when the value does not fit.
  static constexpr TimeSpan FromTicks(int64_t ticks) noexcept { return TimeSpan(ticks); }
  static TimeSpan FromMilliseconds(int64_t milliseconds);
  static TimeSpan FromSeconds(int64_t seconds);
  static TimeSpan FromMinutes(int64_t minutes);
  static TimeSpan FromHours(int64_t hours);
  static TimeSpan FromDays(int64_t days);

  constexpr int64_t Ticks() const noexcept { return _ticks; }
  constexpr base::Ticks AsTicks() const noexcept { return base::Ticks{_ticks}; }

  // Components, truncated toward zero (negative for a negative span).
  constexpr int Days() const noexcept { return static_cast<int>(_ticks / TicksPerDay); }
  constexpr int Hours() const noexcept { return static_cast<int>(_ticks / TicksPerHour % 24); }
  constexpr int Minutes() const noexcept { return static_cast<int>(_ticks / TicksPerMinute % 60); }
  constexpr int Seconds() const noexcept { return static_cast<int>(_ticks / TicksPerSecond % 60); }
  constexpr int Milliseconds() const noexcept {
    return static_cast<int>(_ticks / TicksPerMillisecond % 1000);
  }

  double TotalDays() const noexcept { return static_cast<double>(_ticks) / TicksPerDay; }
  double TotalHours() const noexcept { return static_cast<double>(_ticks) / TicksPerHour; }
  // Minutes and seconds multiply by the reciprocal, as the game server computes the minutes and
  // seconds between two times; the last bit may differ from a division (0.9 s is
  // 0.015000000000000001 minutes, not 0.015). The model's rules use these two and nothing else.
  double TotalMinutes() const noexcept {
    return static_cast<double>(_ticks) * (1.0 / static_cast<double>(TicksPerMinute));
  }
  double TotalSeconds() const noexcept {
    return static_cast<double>(_ticks) * (1.0 / static_cast<double>(TicksPerSecond));
  }
  double TotalMilliseconds() const noexcept {
    return static_cast<double>(_ticks) / TicksPerMillisecond;
  }

  // OverflowException on overflow.
  TimeSpan operator+(TimeSpan other) const;
  TimeSpan operator-(TimeSpan other) const;
  TimeSpan operator-() const;
  TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
  TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }

  constexpr auto operator<=>(const TimeSpan&) const noexcept = default;

  // The constant form: [-][d.]hh:mm:ss[.fffffff].
  std::string ToString() const;

 private:
  int64_t _ticks = 0;
};

enum class DateTimeKind : int32_t { Unspecified = 0, Utc = 1, Local = 2 };

enum class DayOfWeek : int32_t {
  Sunday = 0,
  Monday,
  Tuesday,
  Wednesday,
  Thursday,
  Friday,
  Saturday
};

class DateTime {
 public:
  static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;      // 9999-12-31 23:59:59.9999999
  static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01 00:00

  // 0001-01-01 00:00, unspecified.
  constexpr DateTime() noexcept = default;
  // ArgumentOutOfRangeException ("ticks") outside [0, MaxTicks].
  explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  // ArgumentOutOfRangeException for a date outside 0001-01-01..9999-12-31 or a bad time of day.
  DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, int hour, int minute, int second,
           DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
           DateTimeKind kind = DateTimeKind::Unspecified);

  static constexpr DateTime MinValue() noexcept { return DateTime(); }
  static DateTime MaxValue() noexcept { return DateTime(MaxTicks); }
  static DateTime UnixEpoch() noexcept { return DateTime(UnixEpochTicks, DateTimeKind::Utc); }

  // The process clock (see ScopedClockOverride).
  static DateTime UtcNow() noexcept;
  static DateTime Now() noexcept;

  // Milliseconds from 1970-01-01 00:00 to this instant, truncated toward zero; the kind is not
  // applied. The reverse throws ArgumentOutOfRangeException outside 0001..9999.
  int64_t ToUnixTimeMilliseconds() const noexcept {
    return (_ticks - UnixEpochTicks) / TicksPerMillisecond;
  }
  static DateTime FromUnixTimeMilliseconds(int64_t milliseconds,
                                           DateTimeKind kind = DateTimeKind::Unspecified);

  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);

  constexpr int64_t Ticks() const noexcept { return _ticks; }
  constexpr DateTimeKind Kind() const noexcept { return _kind; }

  int Year() const noexcept;
  int Month() const noexcept;
  int Day() const noexcept;
  int DayOfYear() const noexcept;
  base::DayOfWeek DayOfWeek() const noexcept;
  int Hour() const noexcept { return static_cast<int>(_ticks / TimeSpan::TicksPerHour % 24); }
  int Minute() const noexcept { return static_cast<int>(_ticks / TimeSpan::TicksPerMinute % 60); }
  int Second() const noexcept { return static_cast<int>(_ticks / TimeSpan::TicksPerSecond % 60); }
  int Millisecond() const noexcept {
    return static_cast<int>(_ticks / TimeSpan::TicksPerMillisecond % 1000);
  }
  DateTime Date() const noexcept;
  TimeSpan TimeOfDay() const noexcept { return TimeSpan(_ticks % TimeSpan::TicksPerDay); }

  // A Local instant becomes itself; any other kind is taken as UTC and shifted by the zone.
  DateTime ToLocalTime() const;

  // ArgumentOutOfRangeException when the result leaves the range; the kind is kept.
  DateTime operator+(TimeSpan span) const;
  DateTime operator-(TimeSpan span) const;
  DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
  DateTime& operator-=(TimeSpan span) { return *this = *this - span; }
  TimeSpan operator-(DateTime other) const noexcept { return TimeSpan(_ticks - other._ticks); }

  // Instants compare by ticks alone, whatever their kinds.
  constexpr bool operator==(const DateTime& other) const noexcept { return _ticks == other._ticks; }
  constexpr std::strong_ordering operator<=>(const DateTime& other) const noexcept {
    return _ticks <=> other._ticks;
  }

  // "MM/dd/yyyy HH:mm:ss", the culture-invariant general form.
  std::string ToString() const;
  // A custom pattern, culture-invariant: d dd ddd dddd, M MM MMM MMMM, y yy yyy yyyy..., h hh,
  // H HH, m mm, s ss, f..fffffff, F..FFFFFFF, t tt, '...' and "..." literals, \c, % before a
  // lone specifier; ':' and '/' are the invariant separators; anything else is copied.
  // FormatException for an unterminated quote or a trailing backslash.
  std::string ToString(std::string_view pattern) const;

 private:
  struct DateParts {
    int year, month, day;
  };
  DateParts Parts() const noexcept;

  int64_t _ticks = 0;
  DateTimeKind _kind = DateTimeKind::Unspecified;
};

}  // namespace base
