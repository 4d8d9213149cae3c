#include "platform/http/http_message.h"

#include <algorithm>
#include <cctype>

namespace platform::http {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) noexcept {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::optional<std::string> FindHeader(const HttpHeaders& headers, std::string_view name) {
  for (const auto& [fieldName, value] : headers) {
    if (EqualsIgnoreCase(fieldName, name)) return value;
  }
  return std::nullopt;
}

}  // namespace platform::http
