#pragma once

// An ordered header collection: fields in the order they were added; a name may repeat, and
// names compare case-insensitively.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/dictionary.h"

namespace core {

class HttpHeaders {
 public:
  using Field = std::pair<std::string, std::string>;

  HttpHeaders() = default;
  HttpHeaders(std::initializer_list<Field> fields) : _fields(fields) {}
  explicit HttpHeaders(std::vector<Field> fields) : _fields(std::move(fields)) {}

  void Add(std::string name, std::string value) {
    _fields.emplace_back(std::move(name), std::move(value));
  }
  // The first value of that name; none when absent.
  std::optional<std::string> Get(std::string_view name) const;
  // Each name once, in the order of its first field, with all its values joined by ", ".
  base::Dictionary<std::string, std::string> ToDictionary() const;

  const std::vector<Field>& Fields() const noexcept { return _fields; }
  size_t Count() const noexcept { return _fields.size(); }
  bool operator==(const HttpHeaders&) const = default;

  static bool NamesEqual(std::string_view a, std::string_view b) noexcept;

 private:
  std::vector<Field> _fields;
};

}  // namespace core
