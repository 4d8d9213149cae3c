#pragma once

// Dictionary helpers of the model over the insertion-ordered base::Dictionary.

#include <concepts>
#include <cstdint>
#include <type_traits>

#include "base/dictionary.h"
#include "core/models/collections/extensions.h"

namespace game {

// The entries as (key, value) pairs in the dictionary's order, produced lazily: the dictionary's
// own enumeration.
template <class K, class V, class H, class E>
const base::Dictionary<K, V, H, E>& Items(const base::Dictionary<K, V, H, E>& dictionary) {
  return dictionary;
}

// The entry becomes its current value (0 when absent) minus `amount`; it stays even at 0 or
// below. The subtracting twin of core::AddValueByKey.
template <class K, class V, class H, class E>
requires std::same_as<V, int32_t> || std::same_as<V, int64_t> || std::same_as<V, double>
void RemoveValueByKey(base::Dictionary<K, V, H, E>& dictionary, const std::type_identity_t<K>& key,
                      std::type_identity_t<V> amount) {
  core::AddValueByKey(dictionary, key, amount, [](V current, V value) {
    if constexpr (std::is_integral_v<V>) {
      // Wraps around as the platform's counters do, instead of overflowing.
      using U = std::make_unsigned_t<V>;
      return static_cast<V>(static_cast<U>(current) - static_cast<U>(value));
    } else {
      return current - value;
    }
  });
}

}  // namespace game
