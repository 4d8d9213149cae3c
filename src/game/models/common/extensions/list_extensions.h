#pragma once

// Navigation in lists and sequences. The two families answer differently (a list's NextTo of an
// absent item is its first element, a sequence's is none), so each keeps its design name as a
// class of static functions: ListExtensions for indexable lists, EnumerableExtensions for any
// sequence, enumerated once. "None" is the element type's default value (0, null), as callers
// of these rules expect.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <ranges>
#include <string>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "base/format.h"
#include "base/type_name.h"
#include "core/models/network/logic_exception.h"

namespace game {

struct ListExtensions {
  // The element after the first one equal to `item`; an absent item gives the first element.
  // After the last element: the first with `ring`, else none. An empty list gives none.
  template <class T>
  static T NextTo(const std::vector<T>& list, const T& item, bool ring) {
    if (list.empty()) return T{};
    const size_t next = static_cast<size_t>(IndexOf(list, item) + 1);
    if (next != list.size()) return list[next];
    return ring ? list.front() : T{};
  }

  // The element before `item`. Before the first element: the last with `ring`, else none. An
  // absent item is the caller's error: ArgumentOutOfRangeException naming "index".
  template <class T>
  static T PreviousTo(const std::vector<T>& list, const T& item, bool ring) {
    const int64_t index = IndexOf(list, item);
    if (index == 0) return ring ? list.back() : T{};
    if (index < 0) throw base::ArgumentOutOfRangeException("index");
    return list[static_cast<size_t>(index - 1)];
  }

  // The element at `index`, or a LogicException naming the element type, the index and the
  // count.
  template <class T>
  static const T& OneAt(const std::vector<T>& list, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) {
      throw core::LogicException(
          "Couldn't find [ {0} ] with [ {1} ]: there are only [ {2} ] number of elements.",
          base::ShortTypeName<T>(), index, list.size());
    }
    return list[static_cast<size_t>(index)];
  }

  // The element at random(0, count), where random draws an integer from its first argument
  // (inclusive) to its second (exclusive), usually one StatefulRandom::Next(minValue, maxValue)
  // of the player's generator, so a pick takes exactly one draw. An empty list fails
  // with ArgumentException; so does an index outside the list from a custom picking function.
  template <class T, class Random>
  requires std::invocable<Random&, int32_t, int32_t>
  static const T& PickRandom(const std::vector<T>& list, Random&& random) {
    if (list.empty()) throw base::ArgumentException("Couldn't pick random from empty collection.");
    const int32_t index = random(0, static_cast<int32_t>(list.size()));
    if (index < 0 || static_cast<size_t>(index) >= list.size())
      throw base::ArgumentOutOfRangeException("index");
    return list[static_cast<size_t>(index)];
  }

 private:
  template <class T>
  static int64_t IndexOf(const std::vector<T>& list, const T& item) {
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i] == item) return static_cast<int64_t>(i);
    return -1;
  }
};

struct EnumerableExtensions {
  // After the first element equal to `item`, the first later element not equal to it. When none
  // follows: the first element with `ring`, else none. An absent item gives none.
  template <std::ranges::input_range R>
  static std::ranges::range_value_t<R> NextTo(R&& sequence,
                                              const std::ranges::range_value_t<R>& item,
                                              bool ring) {
    using T = std::ranges::range_value_t<R>;
    std::optional<T> first;
    bool found = false;
    for (auto&& element : sequence) {
      if (!first) first.emplace(element);
      if (!found) {
        found = element == item;
      } else if (!(element == item)) {
        return element;
      }
    }
    return found && ring ? std::move(*first) : T{};
  }

  // The element just before the first one equal to `item`. When the item is the first element:
  // the last element with `ring`, else none. An absent item gives the last element (none for an
  // empty sequence).
  template <std::ranges::input_range R>
  static std::ranges::range_value_t<R> PreviousTo(R&& sequence,
                                                  const std::ranges::range_value_t<R>& item,
                                                  bool ring) {
    using T = std::ranges::range_value_t<R>;
    std::optional<T> previous;
    auto it = std::ranges::begin(sequence);
    const auto end = std::ranges::end(sequence);
    for (; it != end; ++it) {
      auto&& element = *it;
      if (element == item) {
        if (previous) return std::move(*previous);
        if (!ring) return T{};
        // The item is the first element: the last one is wanted, in the same single pass.
        for (; it != end; ++it) previous.emplace(*it);
        return std::move(*previous);
      }
      previous.emplace(element);
    }
    return previous ? std::move(*previous) : T{};
  }

  template <class T>
  static bool Equals(const T& a, const T& b) {
    return a == b;
  }

  template <std::ranges::input_range R, class Action>
  static void ForEach(R&& sequence, Action&& action) {
    for (auto&& element : sequence) action(element);
  }
};

}  // namespace game
