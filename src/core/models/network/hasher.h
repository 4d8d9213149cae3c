#pragma once

// Lower-case hexadecimal digests (MD5 for game request and reply signatures, SHA-512 for the
// account screens' password digests, SHA-1 for the store's account hash, HMAC-SHA-256 for signed
// store purchases). Stateless; safe from any thread.

#include <cstdint>
#include <istream>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace json {
class Stream;
}  // namespace json

namespace core {

class Hasher {
 public:
  Hasher() = delete;

  // MD5 as 32 lower-case hexadecimal digits. A text is hashed as its UTF-8 bytes, as stored.
  static std::string GetMd5(std::string_view text);
  static std::string GetMd5(std::span<const std::uint8_t> bytes);
  // Reads the stream from its position to its end; a read failure other than the end throws
  // IOException.
  static std::string GetMd5(std::istream& stream);
  // Reads the stream from its position to its end.
  static std::string GetMd5(json::Stream& stream);

  // SHA-512 as 128 lower-case hexadecimal digits.
  static std::string GetSha512(std::string_view text);
  static std::string GetSha512(std::span<const std::uint8_t> bytes);

  // SHA-1 as 40 lower-case hexadecimal digits.
  static std::string GetSha1(std::string_view text);

  // HMAC-SHA-256 of `text` under `key` as 64 lower-case hexadecimal digits.
  static std::string GetHmacSha256(std::string_view key, std::string_view text);

  // Whether the text exists and has exactly 128 characters (the length of a SHA-512 digest text).
  static bool IsSha512(std::optional<std::string_view> hash);

  // Two lower-case hexadecimal digits per byte, in order.
  static std::string BinaryToHex(std::span<const std::uint8_t> bytes);
};

}  // namespace core
