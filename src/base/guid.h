#pragma once

// A 128-bit identifier in the platform's layout: the 16 bytes are held in the order ToByteArray
// gives them, which is the text's first group as a little-endian 32-bit integer, the next two
// groups as little-endian 16-bit integers, then the last eight bytes as they stand.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace base {

class Guid {
 public:
  using Bytes = std::array<uint8_t, 16>;

  // The empty identifier, all zeros.
  constexpr Guid() noexcept = default;
  constexpr explicit Guid(const Bytes& bytes) noexcept : _bytes(bytes) {}
  // ArgumentException ("b") unless exactly 16 bytes are given.
  static Guid FromBytes(std::span<const uint8_t> bytes);

  static constexpr Guid Empty() noexcept { return Guid(); }
  // A random (version 4) identifier.
  static Guid NewGuid();

  // The forms "D" (xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx), "N" (32 digits), "B" ({D}) and "P" ((D)),
  // hex digits in either case, surrounding white space ignored. Parse throws FormatException.
  static Guid Parse(std::string_view text);
  static std::optional<Guid> TryParse(std::string_view text) noexcept;

  constexpr const Bytes& ToByteArray() const noexcept { return _bytes; }
  // The "D" form in lower case.
  std::string ToString() const;

  constexpr bool operator==(const Guid&) const noexcept = default;

 private:
  Bytes _bytes{};
};

}  // namespace base

template <>
struct std::hash<base::Guid> {
  size_t operator()(const base::Guid& guid) const noexcept;
};
