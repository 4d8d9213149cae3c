#pragma once

// A value of the help desk's raw answers: absent, text, integer, double, boolean, record (keys in
// their order) or list. Numbers and texts stay apart, so that a read of "the text value" refuses
// a number that "as text" would write out.
//
// The four reads the answers' conversions use fail with MalformedAnswerException, which names
// what was wrong and never the value's text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/exceptions.h"

namespace platform::helpdesk {

// A raw answer that does not have the shape its reader expects.
class MalformedAnswerException : public base::FormatException {
 public:
  using base::FormatException::FormatException;
};

class RawValue {
 public:
  struct Member;
  using Record = std::vector<Member>;
  using List = std::vector<RawValue>;
  enum class Kind { Absent, Text, Integer, Double, Boolean, Record, List };

  RawValue() = default;  // absent
  RawValue(const RawValue& other);
  RawValue(RawValue&& other) noexcept;
  RawValue& operator=(const RawValue& other);
  RawValue& operator=(RawValue&& other) noexcept;
  ~RawValue();
  static RawValue Text(std::string text);
  static RawValue Integer(int64_t value);
  static RawValue Double(double value);
  static RawValue Boolean(bool value);
  static RawValue FromRecord(Record members);
  static RawValue FromList(List items);

  Kind GetKind() const noexcept { return static_cast<Kind>(_value.index()); }
  bool IsAbsent() const noexcept { return GetKind() == Kind::Absent; }

  // The members of a record, the items of a list; none for another kind.
  const Record* Members() const noexcept { return std::get_if<Record>(&_value); }
  const List* Items() const noexcept { return std::get_if<List>(&_value); }
  // The first member of that key in a record; an absent value otherwise.
  const RawValue& operator[](std::string_view key) const noexcept;
  bool Has(std::string_view key) const noexcept;

  // The text form: a text itself, an integer or double in decimals, a boolean "true"/"false";
  // absent gives "". A record or a list has none (MalformedAnswerException).
  std::string AsText() const;
  // A number or a decimal text; absent gives 0. A fraction, a value beyond 64 bits or another
  // kind fails.
  int64_t AsInteger() const;
  // AsInteger, within 32 bits.
  int32_t AsInteger32() const;
  // A boolean; absent gives false; another kind fails.
  bool AsBoolean() const;
  // The value itself, which must be text; absent gives none.
  std::optional<std::string> TextValue() const;
  // The items of a list; absent or another kind fails, naming `what`.
  const List& RequireList(std::string_view what) const;

  friend bool operator==(const RawValue& a, const RawValue& b);

 private:
  template <class T>
  static RawValue Of(T value);

  std::variant<std::monostate, std::string, int64_t, double, bool, Record, List> _value;
};

struct RawValue::Member {
  std::string Key;
  RawValue Value;

  friend bool operator==(const Member& a, const Member& b) = default;
};

}  // namespace platform::helpdesk
