#pragma once

// Two lists walked one after the other without copying them. The sizes are read at every step,
// so elements appended to either list while walking are seen.

#include <cstddef>
#include <iterator>
#include <vector>

namespace core {

template <class T>
class ListConcatEnumerable {
 public:
  class Enumerator {
   public:
    using iterator_concept = std::forward_iterator_tag;
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using reference = const T&;

    Enumerator() = default;
    Enumerator(const std::vector<T>* first, const std::vector<T>* second) noexcept
        : _first(first), _second(second) {}

    const T& operator*() const {
      size_t firstCount = _first->size();
      return _index < firstCount ? (*_first)[_index] : (*_second)[_index - firstCount];
    }
    Enumerator& operator++() noexcept {
      ++_index;
      return *this;
    }
    Enumerator operator++(int) noexcept {
      Enumerator old = *this;
      ++_index;
      return old;
    }
    friend bool operator==(const Enumerator& a, const Enumerator& b) noexcept {
      return a._first == b._first && a._second == b._second && a._index == b._index;
    }
    // At the end when past the last element of the two lists as they are now; an enumerator
    // without lists is always at the end.
    friend bool operator==(const Enumerator& e, std::default_sentinel_t) noexcept {
      return e._first == nullptr || e._index >= e._first->size() + e._second->size();
    }

   private:
    const std::vector<T>* _first = nullptr;
    const std::vector<T>* _second = nullptr;
    size_t _index = 0;
  };

  ListConcatEnumerable(const std::vector<T>& first, const std::vector<T>& second) noexcept
      : _first(&first), _second(&second) {}

  Enumerator begin() const noexcept { return Enumerator(_first, _second); }
  std::default_sentinel_t end() const noexcept { return {}; }

 private:
  const std::vector<T>* _first;
  const std::vector<T>* _second;
};

}  // namespace core
