#pragma once

// Compares two JSON texts member by member: keys, kinds and texts exactly, numbers with a
// fraction or an exponent within a tolerance (two implementations may sum floating-point values
// in another order; a real beside a whole number too, as a double on a whole value is written
// without a fraction), integers exactly. Answers the path of the first difference, none when the
// trees agree.
//
//   EXPECT_EQ(test_support::FirstJsonDifference(json::ToJsonStr(a), json::ToJsonStr(b)),
//   std::nullopt);

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "json/json_main.h"
#include "json/value.h"

namespace test_support {

namespace json_agreement_detail {

// The text as a number with a fraction or exponent; none for an integer or a non-number.
inline std::optional<double> RealOf(const std::string& text) {
  if (text.find_first_of(".eE") == std::string::npos) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0') return std::nullopt;
  return value;
}

// The text as any number; none for a non-number.
inline std::optional<double> NumberOf(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || end == text.c_str() || *end != '\0') return std::nullopt;
  return value;
}

inline std::optional<std::string> Difference(const json::Value& a, const json::Value& b,
                                             const std::string& path, double tolerance) {
  if (a.GetKind() != b.GetKind()) return path + ": kinds differ";
  switch (a.GetKind()) {
    case json::Value::Kind::Null:
      return std::nullopt;
    case json::Value::Kind::Bool:
      if (a.AsBool() != b.AsBool()) return path + ": flags differ";
      return std::nullopt;
    case json::Value::Kind::Text: {
      if (a.AsText() == b.AsText()) return std::nullopt;
      // A double that lands on a whole number is written without a fraction: when either side
      // is a real, both are compared as reals.
      const std::optional<double> x = RealOf(a.AsText());
      const std::optional<double> y = RealOf(b.AsText());
      if ((x || y) && NumberOf(a.AsText()) && NumberOf(b.AsText()) &&
          std::abs(*NumberOf(a.AsText()) - *NumberOf(b.AsText())) <= tolerance) {
        return std::nullopt;
      }
      return path + ": " + a.AsText() + " != " + b.AsText();
    }
    case json::Value::Kind::Array: {
      const json::Value::Array& x = a.AsArray();
      const json::Value::Array& y = b.AsArray();
      if (x.size() != y.size()) return path + ": lengths differ";
      for (size_t i = 0; i < x.size(); ++i) {
        if (auto found = Difference(x[i], y[i], path + "[" + std::to_string(i) + "]", tolerance)) {
          return found;
        }
      }
      return std::nullopt;
    }
    case json::Value::Kind::Object: {
      const json::Value::Object& x = a.AsObject();
      const json::Value::Object& y = b.AsObject();
      if (x.size() != y.size()) return path + ": member counts differ";
      for (size_t i = 0; i < x.size(); ++i) {
        if (x[i].first != y[i].first) return path + ": keys " + x[i].first + ", " + y[i].first;
        if (auto found = Difference(x[i].second, y[i].second, path + "." + x[i].first, tolerance)) {
          return found;
        }
      }
      return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace json_agreement_detail

inline std::optional<std::string> FirstJsonDifference(std::string_view a, std::string_view b,
                                                      double tolerance = 1e-6) {
  return json_agreement_detail::Difference(json::Parse(a), json::Parse(b), "$", tolerance);
}

}  // namespace test_support
