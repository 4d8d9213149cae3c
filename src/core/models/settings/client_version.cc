#include "core/models/settings/client_version.h"

#include <charconv>
#include <cstddef>
#include <limits>
#include <optional>

#include "base/format.h"

namespace core {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The count of ASCII digits at `at`.
size_t Digits(std::string_view text, size_t at) {
  size_t end = at;
  while (end < text.size() && IsDigit(text[end])) ++end;
  return end - at;
}

// The 32-bit integer a part spells once its double quotes are removed, or none.
std::optional<int32_t> ParsePart(std::string_view part) noexcept {
  char digits[64];
  size_t length = 0;
  for (char c : part) {
    if (c == '"') continue;
    if (length == sizeof digits) return std::nullopt;
    digits[length++] = c;
  }
  int32_t value = 0;
  auto [end, error] = std::from_chars(digits, digits + length, value);
  if (error != std::errc() || end != digits + length) return std::nullopt;
  return value;
}

}  // namespace

bool ClientVersion::IsValid(std::string_view version) noexcept {
  size_t major = Digits(version, 0);
  if (major == 0 || version.substr(major, 1) != "." || Digits(version, major + 1) != 2) {
    return false;
  }
  std::string_view rest = version.substr(major + 3);
  return rest.empty() || (rest.size() == 2 && rest[0] == '.' && IsDigit(rest[1]));
}

int32_t ClientVersion::ToInt(std::string_view version) noexcept {
  int64_t parts[3] = {0, 0, 0};
  int count = 0;
  for (std::string_view text = version; count < 3;) {
    size_t dot = text.find('.');
    auto part = ParsePart(text.substr(0, dot));
    if (!part) return 0;
    parts[count++] = *part;
    if (dot == std::string_view::npos) break;
    text.remove_prefix(dot + 1);
  }
  if (count < 2) return 0;
  int64_t result = parts[0] * 1000 + parts[1] * 10 + parts[2];
  if (result < std::numeric_limits<int32_t>::min() ||
      result > std::numeric_limits<int32_t>::max()) {
    return 0;
  }
  return static_cast<int32_t>(result);
}

std::string ClientVersion::ToString(int32_t version) {
  int32_t major = version / 1000;
  int32_t rest = version % 1000;
  if (rest % 10 != 0) return base::Format("{0}.{1:00}.{2}", major, rest / 10, rest % 10);
  return base::Format("{0}.{1:00}", major, rest / 10);
}

}  // namespace core
