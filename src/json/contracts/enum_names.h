#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace json {

// The name table of an enum, for reading names and for messages:
//   enum class BankItemTypeId { Gold = 1, Gems = 2 };
//   JSON_ENUM(BankItemTypeId, Gold, Gems);       // at namespace scope, next to the enum
template <class E, size_t N>
struct EnumTable {
  std::string_view typeName;
  std::array<std::string_view, N> names;
  std::array<E, N> values;
};

namespace detail {

template <class E, size_t N>
constexpr EnumTable<E, N> MakeEnumTable(std::string_view typeName, std::string_view list,
                                        std::array<E, N> values) {
  EnumTable<E, N> table{typeName, {}, values};
  for (size_t i = 0; i < N; ++i) {
    size_t comma = list.find(',');
    std::string_view name = list.substr(0, comma);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    table.names[i] = name;
    list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
  }
  return table;
}

}  // namespace detail

template <class E>
concept NamedEnum = requires(E* e) {
  json_enum_table(e);
};

}  // namespace json

#define JSON_ENUM(E, ...)                                                            \
  [[maybe_unused]] constexpr auto json_enum_table(E*) {                              \
    using enum E;                                                                    \
    return ::json::detail::MakeEnumTable(#E, #__VA_ARGS__, std::array{__VA_ARGS__}); \
  }                                                                                  \
  static_assert(true)
