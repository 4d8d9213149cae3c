#pragma once

// Culture-invariant composite formatting in the platform's style: "{index[,alignment][:spec]}"
// items, "{{" and "}}" for braces. Values become text through the customisation point
//   AppendText(std::string& out, const T& value, std::string_view spec)
// found by argument-dependent lookup; this file gives it for integers, floating point, bool,
// chars, strings and any type with a ToString() member (ToString(spec) when given a spec).
// Numbers go through std::to_chars only, so no locale ever applies.
//
// Numeric specs: G[n], D[n], X/x[n], N[n], F[n], R (floating), where n is one or two digits, and
// custom patterns of 0 # . , % with literal text around them ("00", "0.##", "#.#", "0.00",
// "#,##0"). Any other spec is a custom pattern, as on the platform: "F-5" has no digit
// placeholder, so it is its literal text, after a '-' when the value rounds to a nonzero integer.
// F, N and custom patterns round a double's 15 (a float's 7) significant digits half away from
// zero. A malformed spec throws FormatException, and so do forms not supported here (E, C, P,
// custom sections split by ';', literal text between digit placeholders).
//
// The composite is checked where it is written: Format("{2}", a, b) and Format("{0", a) do not
// compile. A composite that comes from data is wrapped in RuntimeFormat and checked when
// formatted, a malformed one or an index beyond the arguments throwing FormatException.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace base {

// `value` in decimal, left-padded with zeros to at least minDigits digits.
void AppendDecimal(std::string& out, uint64_t value, int minDigits);

namespace detail {
// An integer as sign, magnitude and its two's complement bits in the type's width (for hex).
struct IntegerText {
  bool negative;
  uint64_t magnitude;
  uint64_t bits;
};
void AppendInteger(std::string& out, IntegerText value, std::string_view spec);
}  // namespace detail

void AppendText(std::string& out, std::string_view value, std::string_view spec);
void AppendText(std::string& out, const char* value, std::string_view spec);
void AppendText(std::string& out, char value, std::string_view spec);
void AppendText(std::string& out, bool value, std::string_view spec);
// float: 7 significant digits by default; double: the shortest text that reads back the same.
void AppendText(std::string& out, float value, std::string_view spec);
void AppendText(std::string& out, double value, std::string_view spec);

template <std::integral T>
requires(!std::same_as<T, bool> &&
         !std::same_as<T, char>) void AppendText(std::string& out, T value, std::string_view spec) {
  using U = std::make_unsigned_t<T>;
  bool negative = value < 0;
  uint64_t bits = static_cast<U>(value);
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(static_cast<int64_t>(value)) : bits;
  detail::AppendInteger(out, {negative, magnitude, bits}, spec);
}

// An enum prints by its name function `ToString(value)` found beside it, else as its number.
template <class T>
requires std::is_enum_v<T>
void AppendText(std::string& out, T value, std::string_view spec) {
  if constexpr (requires {
                  { ToString(value) } -> std::convertible_to<std::string_view>;
                }) {
    out += ToString(value);
  } else {
    AppendText(out, static_cast<std::underlying_type_t<T>>(value), spec);
  }
}

template <class T>
concept HasToString = requires(const T& value) {
  { value.ToString() } -> std::convertible_to<std::string_view>;
};

template <HasToString T>
void AppendText(std::string& out, const T& value, std::string_view spec) {
  if constexpr (requires { value.ToString(spec); }) {
    if (!spec.empty()) {
      out += value.ToString(spec);
      return;
    }
  }
  out += value.ToString();
}

namespace detail {

// One item of a composite: "{index[,width][:spec]}".
struct FormatItem {
  size_t index;
  int width;  // 0: none; negative: padded on the right
  std::string_view spec;
};

// Reads decimal digits at text[i] (at least one) below 1 000 000; false when there are none or
// the number is larger.
constexpr bool ParseItemNumber(std::string_view text, size_t& i, int& value) noexcept {
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
  value = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    value = value * 10 + (text[i] - '0');
    if (value >= 1'000'000) return false;
    ++i;
  }
  return true;
}

constexpr void SkipItemSpaces(std::string_view text, size_t& i) noexcept {
  while (i < text.size() && text[i] == ' ') ++i;
}

// Walks a composite in order: literal runs go to onText (braces unescaped), items to onItem,
// which returns false to stop the walk. False when the composite is malformed or onItem stopped;
// everything before the fault has been handed on. Both the compile-time check and the formatter
// walk with this, so they agree on what a composite is.
template <class OnText, class OnItem>
constexpr bool WalkComposite(std::string_view composite, OnText&& onText, OnItem&& onItem) {
  size_t textStart = 0;
  size_t i = 0;
  while (i < composite.size()) {
    char c = composite[i];
    if (c != '{' && c != '}') {
      ++i;
      continue;
    }
    if (i + 1 < composite.size() && composite[i + 1] == c) {  // "{{" or "}}"
      onText(composite.substr(textStart, i + 1 - textStart));
      i += 2;
      textStart = i;
      continue;
    }
    if (c == '}') return false;
    onText(composite.substr(textStart, i - textStart));
    ++i;
    int index = 0;
    if (!ParseItemNumber(composite, i, index)) return false;
    SkipItemSpaces(composite, i);
    int width = 0;
    if (i < composite.size() && composite[i] == ',') {
      ++i;
      SkipItemSpaces(composite, i);
      bool left = i < composite.size() && composite[i] == '-';
      if (left) ++i;
      if (!ParseItemNumber(composite, i, width)) return false;
      if (left) width = -width;
      SkipItemSpaces(composite, i);
    }
    std::string_view spec;
    if (i < composite.size() && composite[i] == ':') {
      size_t close = composite.find_first_of("{}", i + 1);
      if (close == std::string_view::npos || composite[close] == '{') return false;
      spec = composite.substr(i + 1, close - i - 1);
      i = close;
    }
    if (i >= composite.size() || composite[i] != '}') return false;
    ++i;
    if (!onItem(FormatItem{static_cast<size_t>(index), width, spec})) return false;
    textStart = i;
  }
  onText(composite.substr(textStart));
  return true;
}

// Not constexpr on purpose: reached in a constant evaluation, each is the compile error that
// names what is wrong with the composite.
inline void FormatItemIndexBeyondArguments() noexcept {}
inline void MalformedCompositeFormat() noexcept {}

}  // namespace detail

// A composite from data (localized texts), checked only when it is formatted.
class RuntimeFormat {
 public:
  explicit constexpr RuntimeFormat(std::string_view composite) noexcept : _composite(composite) {}
  constexpr std::string_view Get() const noexcept { return _composite; }

 private:
  std::string_view _composite;
};

// A composite for ArgCount arguments, checked where it is written: every item well-formed and
// its index below ArgCount. Written as FormatString<Args...> in a signature, so that Args are
// deduced from the arguments alone.
template <size_t ArgCount>
class BasicFormatString {
 public:
  template <class S>
  requires(std::convertible_to<const S&, std::string_view> &&
           !std::is_null_pointer_v<S>) consteval BasicFormatString(const S& composite)
      : _composite(composite) {
    bool inRange = true;
    bool wellFormed = detail::WalkComposite(
        _composite, [](std::string_view) {},
        [&inRange](const detail::FormatItem& item) {
          inRange = item.index < ArgCount;
          return inRange;
        });
    if (!inRange) detail::FormatItemIndexBeyondArguments();
    if (!wellFormed) detail::MalformedCompositeFormat();
  }
  constexpr BasicFormatString(RuntimeFormat composite) noexcept : _composite(composite.Get()) {}

  constexpr std::string_view Get() const noexcept { return _composite; }

 private:
  std::string_view _composite;
};

template <class... Args>
using FormatString = BasicFormatString<sizeof...(Args)>;

namespace detail {

// One argument of a composite format, type-erased.
struct FormatArg {
  const void* value;
  void (*append)(std::string& out, const void* value, std::string_view spec);
};

template <class T>
void AppendErased(std::string& out, const void* value, std::string_view spec) {
  AppendText(out, *static_cast<const T*>(value), spec);
}

void AppendFormat(std::string& out, std::string_view composite,
                  std::initializer_list<FormatArg> args);

}  // namespace detail

// Arguments erased for an interface that formats a composite it looks up itself (a localized
// text): FormatArgs(args...) at the call, FormatErased(composite, args) behind the interface.
// The erased arguments point at the caller's objects: use them within the call.
using FormatArg = detail::FormatArg;

template <class T>
FormatArg MakeFormatArg(const T& value) noexcept {
  return FormatArg{&value, &detail::AppendErased<T>};
}

// Formats a composite from data (checked now: a malformed one, or an index beyond the
// arguments, is FormatException).
inline std::string FormatErased(std::string_view composite, std::initializer_list<FormatArg> args) {
  std::string out;
  detail::AppendFormat(out, composite, args);
  return out;
}

template <class... Args>
std::string Format(FormatString<Args...> composite, const Args&... args) {
  std::string out;
  detail::AppendFormat(out, composite.Get(),
                       {detail::FormatArg{&args, &detail::AppendErased<Args>}...});
  return out;
}

}  // namespace base
