#pragma once

// The parameter set that callers of analytics build: at most 25 entries, in the order added,
// keys reduced to letters, digits and "_" (whitespace runs become one "_", at most 40 units),
// values at most 100 units, an empty key or value sent as "empty". Lengths count UTF-16 units.
// A key already present after filtering is an ArgumentException and keeps the first value.
// Not locked: one thread builds a set, then hands it on.

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/dictionary.h"
#include "json/contracts/enum_names.h"

namespace plugins::Firebase {

class FirebaseParams {
 public:
  static constexpr std::string_view kEmptyValue = "empty";
  static constexpr int kMaxParamsCount = 25;
  static constexpr size_t kKeyLength = 40;
  static constexpr size_t kValueLength = 100;

  FirebaseParams() = default;
  FirebaseParams(std::string_view key, std::string_view value) { AddParam(key, value); }

  // Beyond 25 entries the warning "You reach firebase param count limit!!" and nothing added.
  FirebaseParams& AddParam(std::string_view key, std::string_view value);

  // The value's text: "True"/"False", an enumeration's member name (its number without a name
  // table), integers in decimal, an absent optional as "empty".
  template <class T>
  requires(!std::convertible_to<const T&, std::string_view>)
      FirebaseParams& AddParam(std::string_view key, const T& value) {
    return AddParam(key, std::string_view(ParamText(value)));
  }

  const base::Dictionary<std::string, std::string>& Result() const noexcept { return _result; }

  static std::string FilterEventName(std::string_view name) { return FilterKeyParam(name); }
  static std::string FilterKeyParam(std::string_view key);
  static std::string FilterValueParam(std::string_view value);

 private:
  template <class T>
  static std::string ParamText(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
      return value ? "True" : "False";
    } else if constexpr (std::is_enum_v<T>) {
      if constexpr (json::NamedEnum<T>) {
        constexpr auto table = json_enum_table(static_cast<T*>(nullptr));
        for (size_t i = 0; i < table.values.size(); ++i) {
          if (table.values[i] == value) return std::string(table.names[i]);
        }
      } else if constexpr (requires { ToString(value); }) {
        return std::string(ToString(value));
      }
      return std::to_string(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T>) {
      return std::to_string(value);
    } else if constexpr (requires { value.has_value(); }) {
      return value ? ParamText(*value) : std::string(kEmptyValue);
    } else {
      static_assert(std::is_same_v<T, void>, "no text form for this parameter type");
    }
  }

  base::Dictionary<std::string, std::string> _result;
};

}  // namespace plugins::Firebase
