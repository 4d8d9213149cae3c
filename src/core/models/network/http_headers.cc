/*
 * Looks up header names without regard to case and folds repeated fields into one dictionary
 * entry, leaving the stored fields untouched.
 */
#include "core/models/network/http_headers.h"

#include <algorithm>
#include <cctype>

namespace core {

bool HttpHeaders::NamesEqual(std::string_view a, std::string_view b) noexcept {
  // Sizes are compared first because std::equal reads as many characters from b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The cast matters: std::tolower is undefined for negative char values.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::optional<std::string> HttpHeaders::Get(std::string_view name) const {
  for (const auto& [fieldName, value] : _fields) {
    if (NamesEqual(fieldName, name)) return value;
  }
  return std::nullopt;
}

base::Dictionary<std::string, std::string> HttpHeaders::ToDictionary() const {
  base::Dictionary<std::string, std::string> result;
  std::vector<std::string> names;  // first spellings, in order
  for (const auto& field : _fields) {
    auto known = std::find_if(names.begin(), names.end(),
                              [&](const std::string& n) { return NamesEqual(n, field.first); });
    if (known == names.end()) {
      names.push_back(field.first);
      result.Add(field.first, field.second);
    } else {
      // Appends under the first spelling: "Accept: a" then "accept: b" gives "Accept" with "a, b".
      result[*known] += ", " + field.second;
    }
  }
  return result;
}

}  // namespace core
