/*
 * Turns the keys of a document into values the binders can use: a row's short key into its
 * RowField, and a map key into its number. An unknown row key is an ordinary result, but a bad map
 * key throws.
 */
#include <charconv>
#include <stdexcept>

#include "codecs.h"

namespace bench {

RowField RowKey(std::string_view key) {
  static constexpr std::pair<std::string_view, RowField> Keys[] = {
      {"i", RowField::Id},          {"t", RowField::TypeId},   {"p", RowField::Price},
      {"w", RowField::Weight},      {"ch", RowField::Chance},  {"s", RowField::Stackable},
      {"tr", RowField::Tradable},   {"x", RowField::MaxStack}, {"n", RowField::Name},
      {"d", RowField::Description}, {"l", RowField::Level},    {"lt", RowField::Texts},
      {"g", RowField::Tags},        {"c", RowField::Costs},    {"m", RowField::Drops},
      {"gr", RowField::Grid}};
  for (const auto& [name, field] : Keys) {
    if (name == key) return field;
  }
  return RowField::Unknown;
}

int32_t IntKey(std::string_view key) {
  int32_t value = 0;
  auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), value);
  // from_chars stops at the first character that does not belong, so "12a" passes the error test
  // and fails the end test. An empty key or a number beyond int32_t sets the error.
  if (error != std::errc() || end != key.data() + key.size())
    throw std::runtime_error("bad map key");
  return value;
}

}  // namespace bench
