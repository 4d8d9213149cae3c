#include "base/guid.h"

#include <algorithm>
#include <random>

#include "base/exceptions.h"

namespace base {
namespace {

// Text position of each byte's two hex digits in the 32-digit "N" form, in byte order.
constexpr std::array<int, 16> kDigitPairOfByte = {3, 2, 1,  0,  5,  4,  7,  6,
                                                  8, 9, 10, 11, 12, 13, 14, 15};

int HexValue(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string_view Trim(std::string_view text) noexcept {
  constexpr std::string_view kSpace = " \t\r\n\v\f";
  size_t begin = text.find_first_not_of(kSpace);
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(kSpace) - begin + 1);
}

// The 32 hex digits of a D, N, B or P text, or nullopt when it has none of these forms.
std::optional<std::string> HexDigits(std::string_view text) noexcept {
  text = Trim(text);
  if (text.size() == 38) {
    bool braces = text.front() == '{' && text.back() == '}';
    bool parens = text.front() == '(' && text.back() == ')';
    if (!braces && !parens) return std::nullopt;
    text = text.substr(1, 36);
  }
  std::string digits;
  if (text.size() == 36) {
    for (size_t i = 0; i < text.size(); ++i) {
      bool dashSlot = i == 8 || i == 13 || i == 18 || i == 23;
      if (dashSlot != (text[i] == '-')) return std::nullopt;
      if (!dashSlot) digits += text[i];
    }
  } else if (text.size() == 32) {
    digits = text;
  } else {
    return std::nullopt;
  }
  for (char c : digits) {
    if (HexValue(c) < 0) return std::nullopt;
  }
  return digits;
}

}  // namespace

Guid Guid::FromBytes(std::span<const uint8_t> bytes) {
  if (bytes.size() != 16) {
    throw ArgumentException("Byte array for GUID must be exactly 16 bytes long.", "b");
  }
  Bytes value;
  std::copy(bytes.begin(), bytes.end(), value.begin());
  return Guid(value);
}

Guid Guid::NewGuid() {
  thread_local std::mt19937_64 engine{[] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device(), device(), device()};
    return std::mt19937_64(seed);
  }()};
  Bytes bytes;
  for (size_t i = 0; i < bytes.size(); i += 8) {
    uint64_t word = engine();
    for (size_t k = 0; k < 8; ++k) bytes[i + k] = static_cast<uint8_t>(word >> (8 * k));
  }
  bytes[7] =
      static_cast<uint8_t>((bytes[7] & 0x0F) | 0x40);  // version 4: the third group's top digit
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // the RFC 4122 variant
  return Guid(bytes);
}

std::optional<Guid> Guid::TryParse(std::string_view text) noexcept {
  std::optional<std::string> digits = HexDigits(text);
  if (!digits) return std::nullopt;
  Bytes bytes;
  for (size_t i = 0; i < bytes.size(); ++i) {
    size_t at = 2 * static_cast<size_t>(kDigitPairOfByte[i]);
    bytes[i] = static_cast<uint8_t>(HexValue((*digits)[at]) * 16 + HexValue((*digits)[at + 1]));
  }
  return Guid(bytes);
}

Guid Guid::Parse(std::string_view text) {
  std::optional<Guid> guid = TryParse(text);
  if (!guid) throw FormatException("Unrecognized Guid format.");
  return *guid;
}

std::string Guid::ToString() const {
  constexpr char kHex[] = "0123456789abcdef";
  std::string digits(32, '0');
  for (size_t i = 0; i < _bytes.size(); ++i) {
    size_t at = 2 * static_cast<size_t>(kDigitPairOfByte[i]);
    digits[at] = kHex[_bytes[i] >> 4];
    digits[at + 1] = kHex[_bytes[i] & 0xF];
  }
  std::string text;
  text.reserve(36);
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i == 8 || i == 12 || i == 16 || i == 20) text += '-';
    text += digits[i];
  }
  return text;
}

}  // namespace base

size_t std::hash<base::Guid>::operator()(const base::Guid& guid) const noexcept {
  // FNV-1a over the bytes.
  uint64_t hash = 14'695'981'039'346'656'037ull;
  for (uint8_t b : guid.ToByteArray()) hash = (hash ^ b) * 1'099'511'628'211ull;
  return static_cast<size_t>(hash);
}
