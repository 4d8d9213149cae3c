#include "platform/helpdesk/raw_value.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace platform::helpdesk {

namespace {

const char* RawKindName(RawValue::Kind kind) {
  switch (kind) {
    case RawValue::Kind::Absent:
      return "absent";
    case RawValue::Kind::Text:
      return "text";
    case RawValue::Kind::Integer:
      return "integer";
    case RawValue::Kind::Double:
      return "double";
    case RawValue::Kind::Boolean:
      return "boolean";
    case RawValue::Kind::Record:
      return "record";
    case RawValue::Kind::List:
      return "list";
  }
  return "unknown";
}

MalformedAnswerException WrongKind(std::string_view read, RawValue::Kind kind) {
  return MalformedAnswerException(std::string(read) + " of a " + RawKindName(kind) + " value");
}

}  // namespace

RawValue::RawValue(const RawValue& other) = default;
RawValue::RawValue(RawValue&& other) noexcept = default;
RawValue& RawValue::operator=(const RawValue& other) = default;
RawValue& RawValue::operator=(RawValue&& other) noexcept = default;
RawValue::~RawValue() = default;

template <class T>
RawValue RawValue::Of(T value) {
  RawValue raw;
  raw._value = std::move(value);
  return raw;
}

RawValue RawValue::Text(std::string text) { return Of(std::move(text)); }
RawValue RawValue::Integer(int64_t number) { return Of(number); }
RawValue RawValue::Double(double number) { return Of(number); }
RawValue RawValue::Boolean(bool flag) { return Of(flag); }
RawValue RawValue::FromRecord(Record members) { return Of(std::move(members)); }
RawValue RawValue::FromList(List items) { return Of(std::move(items)); }

const RawValue& RawValue::operator[](std::string_view key) const noexcept {
  static const RawValue absent;
  if (const Record* members = Members()) {
    for (const Member& member : *members) {
      if (member.Key == key) return member.Value;
    }
  }
  return absent;
}

bool RawValue::Has(std::string_view key) const noexcept {
  if (const Record* members = Members()) {
    for (const Member& member : *members) {
      if (member.Key == key) return true;
    }
  }
  return false;
}

std::string RawValue::AsText() const {
  switch (GetKind()) {
    case Kind::Absent:
      return {};
    case Kind::Text:
      return std::get<std::string>(_value);
    case Kind::Integer:
      return std::to_string(std::get<int64_t>(_value));
    case Kind::Double: {
      char buffer[32];
      const auto end = std::to_chars(buffer, buffer + sizeof buffer, std::get<double>(_value));
      return std::string(buffer, end.ptr);
    }
    case Kind::Boolean:
      return std::get<bool>(_value) ? "true" : "false";
    default:
      throw WrongKind("text", GetKind());
  }
}

int64_t RawValue::AsInteger() const {
  switch (GetKind()) {
    case Kind::Absent:
      return 0;
    case Kind::Integer:
      return std::get<int64_t>(_value);
    case Kind::Double: {
      const double number = std::get<double>(_value);
      // 2^63 is exact in a double; every double below it in magnitude fits.
      constexpr double kLimit = 9223372036854775808.0;
      if (number != std::trunc(number) || !(number >= -kLimit && number < kLimit)) {
        throw MalformedAnswerException(
            "an integer expected, a fraction or a number beyond 64 bits found");
      }
      return static_cast<int64_t>(number);
    }
    case Kind::Text: {
      const std::string& text = std::get<std::string>(_value);
      int64_t number = 0;
      const char* begin = text.data();
      const char* end = begin + text.size();
      const auto parsed = std::from_chars(begin, end, number);
      if (text.empty() || parsed.ptr != end || parsed.ec == std::errc::invalid_argument) {
        throw MalformedAnswerException("a decimal integer expected in a text");
      }
      if (parsed.ec == std::errc::result_out_of_range) {
        throw MalformedAnswerException("a decimal integer beyond 64 bits");
      }
      return number;
    }
    default:
      throw WrongKind("an integer", GetKind());
  }
}

int32_t RawValue::AsInteger32() const {
  const int64_t number = AsInteger();
  if (number < std::numeric_limits<int32_t>::min() ||
      number > std::numeric_limits<int32_t>::max()) {
    throw MalformedAnswerException("an integer beyond 32 bits");
  }
  return static_cast<int32_t>(number);
}

bool RawValue::AsBoolean() const {
  if (IsAbsent()) return false;
  if (const bool* flag = std::get_if<bool>(&_value)) return *flag;
  throw WrongKind("a boolean", GetKind());
}

std::optional<std::string> RawValue::TextValue() const {
  if (IsAbsent()) return std::nullopt;
  if (const std::string* text = std::get_if<std::string>(&_value)) return *text;
  throw WrongKind("a text value", GetKind());
}

const RawValue::List& RawValue::RequireList(std::string_view what) const {
  if (const List* items = Items()) return *items;
  throw MalformedAnswerException("the list \"" + std::string(what) + "\" expected, a " +
                                 RawKindName(GetKind()) + " value found");
}

bool operator==(const RawValue& a, const RawValue& b) { return a._value == b._value; }

}  // namespace platform::helpdesk
