#pragma once

// Small generic functions over ranges, lists, dictionaries, sets and arrays: null-tolerant tests
// and fallbacks, minimum and maximum by a key, safe dictionary reads, counting into dictionaries,
// dictionary merging, copies and joins. Lists and arrays are std::vector; dictionaries are the
// insertion-ordered base::Dictionary, whose order decides how Merge and Concat add new keys.

#include <concepts>
#include <cstdint>
#include <iterator>
#include <ranges>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/dictionary.h"
#include "base/exceptions.h"
#include "core/models/collections/list_concat_enumerable.h"

namespace core {

namespace detail {

// Something that may hold a value: a pointer, a smart pointer or an optional.
template <class H>
concept Holder = requires(const H& holder) {
  static_cast<bool>(holder);
  *holder;
};

// The text of an item as the formatted list shows it: "Null" for an empty holder or a null C
// string, the held value's text otherwise, integers and strings as themselves.
template <class T>
void AppendItemText(std::string& out, const T& item) {
  if constexpr (std::is_same_v<std::decay_t<T>, const char*> ||
                std::is_same_v<std::decay_t<T>, char*>) {
    out += item == nullptr ? "Null" : item;
  } else if constexpr (Holder<T> && !std::is_convertible_v<const T&, std::string_view>) {
    if (item) {
      AppendItemText(out, *item);
    } else {
      out += "Null";
    }
  } else {
    static_assert(base::detail::HasPlainText<T>,
                  "give AsFormattedString a converter to text for this type");
    base::detail::AppendPlainText(out, item);
  }
}

}  // namespace detail

// ---- Ranges ----

// The range held, or an empty one when there is none.
template <detail::Holder H>
const auto& OrEmpty(const H& holder) {
  using Range = std::remove_cvref_t<decltype(*holder)>;
  static const Range empty{};
  return holder ? *holder : empty;
}

// Whether the range has no element; only its first step is taken when it has no size.
template <std::ranges::input_range R>
bool IsNullOrEmpty(R&& range) {
  if constexpr (std::ranges::sized_range<R>) {
    return std::ranges::size(range) == 0;
  } else {
    return std::ranges::begin(range) == std::ranges::end(range);
  }
}
// True for no range at all, otherwise whether the range held is empty.
template <detail::Holder H>
requires std::ranges::input_range<decltype(*std::declval<const H&>())>
bool IsNullOrEmpty(const H& holder) { return !holder || IsNullOrEmpty(*holder); }

namespace detail {

// The element whose key wins against the best so far (`wins(key, best)`); the first element's
// key is the best without a comparison. An empty range gives a value-initialised element.
template <class R, class Selector, class Wins>
std::ranges::range_value_t<R> FindBest(R&& range, Selector&& selector, Wins wins) {
  auto it = std::ranges::begin(range);
  auto end = std::ranges::end(range);
  if (it == end) return {};
  std::ranges::range_value_t<R> best = *it;
  auto bestKey = selector(best);
  for (++it; it != end; ++it) {
    auto key = selector(*it);
    if (wins(key, bestKey)) {
      best = *it;
      bestKey = std::move(key);
    }
  }
  return best;
}

}  // namespace detail

// The element with the largest key; of equal keys the first wins.
template <std::ranges::input_range R, class Selector>
std::ranges::range_value_t<R> FindMax(R&& range, Selector&& selector) {
  return detail::FindBest(range, selector,
                          [](const auto& key, const auto& best) { return best < key; });
}
// The element with the smallest key; of equal keys the first wins.
template <std::ranges::input_range R, class Selector>
std::ranges::range_value_t<R> FindMin(R&& range, Selector&& selector) {
  return detail::FindBest(range, selector,
                          [](const auto& key, const auto& best) { return key < best; });
}

// The position of the last element equal to `value`, -1 when there is none.
template <std::ranges::input_range R, class T>
int32_t LastIndexOf(R&& range, const T& value) {
  int32_t last = -1;
  int32_t index = 0;
  for (const auto& element : range) {
    if (element == value) last = index;
    ++index;
  }
  return last;
}

template <std::ranges::input_range R>
std::unordered_set<std::ranges::range_value_t<R>> ToHashSet(R&& range) {
  return {std::ranges::begin(range), std::ranges::end(range)};
}

// ---- Lists ----

template <class T>
ListConcatEnumerable<T> Concat(const std::vector<T>& first, const std::vector<T>& second) {
  return ListConcatEnumerable<T>(first, second);
}

// Removes and returns the element at `index`; a bad index is an ArgumentException and changes
// nothing.
template <class T>
T GetAndRemoveAt(std::vector<T>& list, int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(list.size())) {
    throw base::ArgumentException("index < 0 || index >= list.Count");
  }
  T item = std::move(list[static_cast<size_t>(index)]);
  list.erase(list.begin() + index);
  return item;
}

// "[ a, b ]": each element's text (see detail::AppendItemText), "Null" for a missing one;
// "[  ]" when empty.
template <class T>
std::string AsFormattedString(const std::vector<T>& list) {
  return AsFormattedString(list, [](const T& item) -> const T& { return item; });
}
// The same with each element's text taken from `asString(element)`.
template <class T, class Converter>
std::string AsFormattedString(const std::vector<T>& list, Converter&& asString) {
  std::string text = "[ ";
  for (size_t i = 0; i < list.size(); ++i) {
    if (i > 0) text += ", ";
    detail::AppendItemText(text, asString(list[i]));
  }
  text += " ]";
  return text;
}

// ---- Dictionaries ----

template <class K, class V, class H, class E>
V SafeGet(const base::Dictionary<K, V, H, E>& dictionary, const std::type_identity_t<K>& key,
          std::type_identity_t<V> def = V()) {
  auto entry = dictionary.find(key);
  return entry == dictionary.end() ? std::move(def) : entry->second;
}

// The value under the key; when absent, the factory's result stored under the key.
template <class K, class V, class H, class E, class Factory>
V& GetOrAdd(base::Dictionary<K, V, H, E>& dictionary, const std::type_identity_t<K>& key,
            Factory&& value) {
  auto entry = dictionary.find(key);
  if (entry != dictionary.end()) return entry->second;
  V created = value();  // may touch the dictionary: look up again when storing
  return dictionary.Set(key, std::move(created));
}

// Stores `sum(current, value)`, current being the value under the key or V() when absent.
template <class K, class V, class H, class E, class Sum>
void AddValueByKey(base::Dictionary<K, V, H, E>& dictionary, const std::type_identity_t<K>& key,
                   const std::type_identity_t<V>& value, Sum&& sum) {
  V current = SafeGet(dictionary, key);
  V result = sum(std::move(current), value);
  dictionary.Set(key, std::move(result));
}
// Adds `value` to the number under the key (0 when absent).
template <class K, class V, class H, class E>
requires std::is_arithmetic_v<V>
void AddValueByKey(base::Dictionary<K, V, H, E>& dictionary, const std::type_identity_t<K>& key,
                   std::type_identity_t<V> value) {
  AddValueByKey(dictionary, key, value, [](V a, V b) { return a + b; });
}

// Copies the entries of `second`, in its order, into `first`; a key present in both gets
// `selector(firstValue, secondValue)`.
template <class K, class V, class H, class E, class Selector>
void Merge(base::Dictionary<K, V, H, E>& first, const base::Dictionary<K, V, H, E>& second,
           Selector&& selector) {
  for (const auto& [key, value] : second) {
    auto entry = first.find(key);
    if (entry == first.end()) {
      first.Add(key, value);
    } else {
      V merged = selector(std::as_const(entry->second), value);
      first.Set(key, std::move(merged));
    }
  }
}
// Copies the entries of `second`, in its order, into `first`; a key present in both gets
// `second`'s value.
template <class K, class V, class H, class E>
void Merge(base::Dictionary<K, V, H, E>& first, const base::Dictionary<K, V, H, E>& second) {
  Merge(first, second, [](const V&, const V& secondValue) { return secondValue; });
}
// For integer counts: a key present in both gets the sum of the two values.
inline void Merge(base::Dictionary<int32_t, int32_t>& first,
                  const base::Dictionary<int32_t, int32_t>& second) {
  Merge(first, second, [](int32_t a, int32_t b) { return a + b; });
}

// A new dictionary of `first`'s entries in order (removed slots not kept), merged with `second`.
template <class K, class V, class H, class E, class Selector>
base::Dictionary<K, V, H, E> Concat(const base::Dictionary<K, V, H, E>& first,
                                    const base::Dictionary<K, V, H, E>& second,
                                    Selector&& selector) {
  base::Dictionary<K, V, H, E> result = first;
  Merge(result, second, selector);
  return result;
}

// ---- Collections, sets and arrays ----

template <std::ranges::input_range R>
std::vector<std::ranges::range_value_t<R>> ToList(R&& collection) {
  std::vector<std::ranges::range_value_t<R>> list;
  if constexpr (std::ranges::sized_range<R>) list.reserve(std::ranges::size(collection));
  for (auto&& element : collection) list.push_back(element);
  return list;
}
template <std::ranges::input_range R>
std::vector<std::ranges::range_value_t<R>> ToArray(R&& collection) {
  return ToList(collection);
}

// Adds each item to the set in order; items already present are ignored.
template <class Set, std::ranges::input_range R>
requires requires(Set& set, std::ranges::range_reference_t<R> item) { set.insert(item); }
void AddRange(Set& set, R&& items) {
  for (auto&& item : items) set.insert(item);
}

// The elements of `a` followed by those of `b`.
template <class T>
std::vector<T> Combine(const std::vector<T>& a, const std::vector<T>& b) {
  std::vector<T> combined;
  combined.reserve(a.size() + b.size());
  combined.insert(combined.end(), a.begin(), a.end());
  combined.insert(combined.end(), b.begin(), b.end());
  return combined;
}

}  // namespace core
