#pragma once

// The model hash: every model record folds its fields into one 32-bit number, h = h * 397 XOR
// value, with fixed per-kind value hashes. The arithmetic is part of the protocol (the hash of the
// player's random generator travels to the game server), so it is exact: unsigned 32-bit
// wrap-around, converted to a signed value only at the end. A kind without a defined hash is a
// compile error rather than a silent identity hash.
//
//   int32_t CalcHash() const override { return Hash::Of(_id).With(_name).With(_items); }

#include <bit>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <ranges>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/date_time.h"

namespace core {

class IHashable {
 public:
  virtual ~IHashable() = default;
  // A 32-bit hash of the object's state, built with Hash and HashBuilder.
  virtual int32_t CalcHash() const = 0;
};

namespace detail {

// The text hash over UTF-16 units; the walk stops at the first unit 0.
uint32_t TextHash(std::u16string_view units) noexcept;
// The same over the UTF-16 units of UTF-8 text.
uint32_t TextHash(std::string_view utf8);

template <class T>
concept SelfHashing = requires(const T& value) {
  { value.CalcHash() } -> std::convertible_to<int32_t>;
};

template <class T>
concept Text = std::is_convertible_v<const T&, std::string_view> ||
    std::is_convertible_v<const T&, std::u16string_view>;

template <class T>
concept SignedInteger = std::is_integral_v<T> && std::is_signed_v<T> && !std::same_as<T, char> &&
                        !std::same_as<T, wchar_t>;

// What owns a value that may be absent: an optional value or a smart pointer (a raw pointer is
// not hashed through).
template <class T>
struct Held {
  using type = void;
};
template <class T>
struct Held<std::optional<T>> {
  using type = T;
};
template <class T>
struct Held<std::shared_ptr<T>> {
  using type = T;
};
template <class T, class D>
struct Held<std::unique_ptr<T, D>> {
  using type = T;
};

template <class T>
concept OwningHolder = !std::is_void_v<typename Held<T>::type>;

template <class T>
concept Sequence = std::ranges::input_range<const T> && !Text<T>;

// A sequence of key-value entries (base::Dictionary and the standard maps).
template <class T>
concept Map = Sequence<T> && requires {
  typename T::key_type;
  typename T::mapped_type;
};

// A collection that may be missing.
template <class T>
concept HeldSequence = OwningHolder<T> && Sequence<std::remove_cv_t<typename Held<T>::type>>;

inline uint32_t Fold(uint32_t hash, uint32_t value) noexcept { return hash * 397u ^ value; }

inline uint32_t Fold64(uint64_t bits) noexcept {
  return static_cast<uint32_t>(bits) ^ static_cast<uint32_t>(bits >> 32);
}

// The hash of one value, by kind.
template <class T>
uint32_t ValueHash(const T& value) {
  if constexpr (SelfHashing<T>) {
    return static_cast<uint32_t>(static_cast<int32_t>(value.CalcHash()));
  } else if constexpr (std::same_as<T, bool>) {
    return value ? 1u : 0u;
  } else if constexpr (SignedInteger<T> && sizeof(T) == 4) {
    return static_cast<uint32_t>(value);
  } else if constexpr (SignedInteger<T> && sizeof(T) == 8) {
    return Fold64(static_cast<uint64_t>(value));
  } else if constexpr (std::is_enum_v<T>) {
    static_assert(std::same_as<std::underlying_type_t<T>, int32_t>,
                  "only enumerations over a 32-bit signed integer have a model hash");
    return static_cast<uint32_t>(static_cast<int32_t>(value));
  } else if constexpr (std::same_as<T, double>) {
    // 0.0 and -0.0 differ. Every NaN hashes as the one quiet NaN a JSON "NaN" reads back as: the
    // bits of a computed NaN depend on the compiler (x86's 0.0 / 0.0 is negative, a folded one
    // is not), and the hash must survive a round trip and match the server's.
    if (std::isnan(value))
      return Fold64(std::bit_cast<uint64_t>(std::numeric_limits<double>::quiet_NaN()));
    return Fold64(std::bit_cast<uint64_t>(value));
  } else if constexpr (std::same_as<T, float>) {
    if (std::isnan(value)) return std::bit_cast<uint32_t>(std::numeric_limits<float>::quiet_NaN());
    return value == 0.0f ? 0u : std::bit_cast<uint32_t>(value);  // 0.0 and -0.0 are both 0
  } else if constexpr (std::same_as<T, base::DateTime>) {
    const auto ticks = static_cast<uint64_t>(value.Ticks());  // 62 bits; the kind is not hashed
    return static_cast<uint32_t>(ticks) ^ (static_cast<uint32_t>(ticks >> 32) & 0x3FFFFFFFu);
  } else if constexpr (std::is_convertible_v<const T&, std::u16string_view>) {
    return TextHash(std::u16string_view(value));
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return TextHash(std::string_view(value));
  } else if constexpr (OwningHolder<T>) {
    return value ? ValueHash(*value) : 0u;
  } else {
    static_assert(!sizeof(T), "this kind of value has no model hash");
    return 0;
  }
}

}  // namespace detail

// A hash under construction. Each With returns the extended builder; keep the result.
class HashBuilder {
 public:
  constexpr HashBuilder() noexcept = default;

  // A value appends its hash. A collection (a range or a map, possibly held by an optional or a
  // smart pointer) appends the hash of each element in enumeration order; a map entry appends
  // hash(key) * 397 XOR hash(value). A missing collection appends nothing.
  template <class T>
  [[nodiscard]] HashBuilder With(const T& value) const {
    using detail::Fold;
    using detail::ValueHash;
    // NOLINTNEXTLINE(bugprone-branch-clone): first, so a self-hashing container hashes itself
    if constexpr (detail::SelfHashing<T>) {
      return HashBuilder(Fold(_hash, ValueHash(value)));
    } else if constexpr (detail::Map<T>) {
      uint32_t hash = _hash;
      for (const auto& [key, item] : value)
        hash = Fold(hash, Fold(ValueHash(key), ValueHash(item)));
      return HashBuilder(hash);
    } else if constexpr (detail::Sequence<T>) {
      uint32_t hash = _hash;
      for (const auto& item : value) hash = Fold(hash, ValueHash(item));
      return HashBuilder(hash);
    } else if constexpr (detail::HeldSequence<T>) {
      return value ? With(*value) : *this;
    } else {
      return HashBuilder(Fold(_hash, ValueHash(value)));
    }
  }

  constexpr operator int32_t() const noexcept {  // NOLINT: a builder is read as its hash
    return static_cast<int32_t>(_hash);
  }

 private:
  constexpr explicit HashBuilder(uint32_t hash) noexcept : _hash(hash) {}

  uint32_t _hash = 0;
};

struct Hash {
  // A fresh builder extended by With(value).
  template <class T>
  [[nodiscard]] static HashBuilder Of(const T& value) {
    return HashBuilder().With(value);
  }
};

}  // namespace core
