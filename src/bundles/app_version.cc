/*
 * Turns dotted version text into three 32-bit parts and compares, hashes and prints them. Parse
 * splits the text and reads each part through AppVersionPart; TryParse wraps it and turns each
 * exception into an empty result.
 */
#include "bundles/app_version.h"

#include <array>
#include <charconv>
#include <string>

#include "base/exceptions.h"
#include "base/int_parse.h"

namespace bundles {
namespace {

// Nine digits give at most 999999999, below the 32-bit limit of 2147483647. Longer text, or text
// with a character other than a digit, goes to the full parser, which tells overflow from bad
// input.
int32_t AppVersionPart(std::string_view text) {
  // Up to nine digits, the keys' usual form, cannot overflow: read here.
  if (!text.empty() && text.size() <= 9) {
    int32_t digits = 0;
    bool plain = true;
    for (const char c : text) {
      if (c < '0' || c > '9') {
        plain = false;
        break;
      }
      digits = digits * 10 + (c - '0');
    }
    if (plain) return digits;
  }
  int32_t value = 0;
  switch (base::TryParseInt32(text, value)) {
    case base::IntParseResult::Ok:
      return value;
    case base::IntParseResult::Overflow:
      throw base::OverflowException("Value was either too large or too small for an Int32.");
    case base::IntParseResult::NotANumber:
      break;
  }
  throw base::FormatException("Input string was not in a correct format.");
}

}  // namespace

AppVersion AppVersion::Parse(std::string_view text) {
  // The first three parts and the count of all; no allocation, as every manifest entry's keys
  // are parsed on each choice of a build.
  std::array<std::string_view, 3> parts;
  size_t count = 0;
  size_t start = 0;
  // Runs one step past the end so that the last part is closed like the others; empty text
  // therefore counts as one part.
  for (size_t at = 0; at <= text.size(); ++at) {
    if (at < text.size() && text[at] != '.') continue;
    if (count < parts.size()) parts[count] = text.substr(start, at - start);
    ++count;
    start = at + 1;
  }
  const bool twoParts = AllowTwoParts.load();
  if (twoParts ? count < 2 : count != 3) throw base::ArgumentException("Wrong string format");
  AppVersion version;
  version.Major = AppVersionPart(parts[0]);
  version.Minor = AppVersionPart(parts[1]);
  if (count == 3) version.Build = AppVersionPart(parts[2]);
  return version;
}

std::optional<AppVersion> AppVersion::TryParse(std::string_view text) noexcept {
  try {
    return Parse(text);
  } catch (...) {
    return std::nullopt;
  }
}

bool AppVersion::IsGreater(const AppVersion& other) const noexcept {
  if (Major != other.Major) return Major > other.Major;
  if (Minor != other.Minor) return Minor > other.Minor;
  return Build > other.Build;
}

// Unsigned arithmetic makes the wrap-around well defined.
uint32_t AppVersion::Hash() const noexcept {
  uint32_t hash = static_cast<uint32_t>(Major) * 397u;
  hash = (hash ^ static_cast<uint32_t>(Minor)) * 397u;
  return hash ^ static_cast<uint32_t>(Build);
}

std::string AppVersion::ToString() const {
  // Room for three times "-2147483648" (11 characters) and two dots; no terminator is needed.
  std::array<char, 3 * 11 + 2> text{};
  char* at = text.data();
  char* const end = text.data() + text.size();
  for (const int32_t part : {Major, Minor, Build}) {
    if (at != text.data()) *at++ = '.';
    at = std::to_chars(at, end, part).ptr;
  }
  return std::string(text.data(), at);
}

}  // namespace bundles
