#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace json {

// The generic tree of a JSON text: null (absent), a flag, a text (a string or a number's source
// text: one kind), a list, or an object as an ordered list of (key, value) pairs in document
// order with duplicate keys kept.
class Value {
 public:
  using Array = std::vector<Value>;
  using Member = std::pair<std::string, Value>;
  using Object = std::vector<Member>;
  enum class Kind { Null, Bool, Text, Array, Object };

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool flag) : _v(flag) {}
  Value(std::string text) : _v(std::move(text)) {}
  Value(const char* text) : _v(std::string(text)) {}
  Value(Array items) : _v(std::move(items)) {}
  Value(Object members) : _v(std::move(members)) {}

  Kind GetKind() const noexcept { return static_cast<Kind>(_v.index()); }
  bool IsNull() const noexcept { return GetKind() == Kind::Null; }

  // The held alternative; a bad-variant-access failure for another kind.
  bool AsBool() const { return std::get<bool>(_v); }
  const std::string& AsText() const { return std::get<std::string>(_v); }
  const Array& AsArray() const { return std::get<Array>(_v); }
  const Object& AsObject() const { return std::get<Object>(_v); }
  Array& AsArray() { return std::get<Array>(_v); }
  Object& AsObject() { return std::get<Object>(_v); }

  friend bool operator==(const Value&, const Value&) = default;

 private:
  std::variant<std::monostate, bool, std::string, Array, Object> _v;
};

}  // namespace json
