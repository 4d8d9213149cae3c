#pragma once

// An insertion-ordered hash map that enumerates exactly as the platform's Dictionary does.
//
// Entries live in a slot array. Add appends at the end of the used slots unless a removed slot is
// free; then the most recently freed slot is reused (the free list is last in, first out).
// Enumeration walks the slot array in order and skips free slots, so after removals a new key can
// appear before older ones. Clear forgets all slots. Lookup goes through a bucket table of chains
// over the slots (O(1) on average).
//
// Iterators and references stay valid across Remove (of other entries) and Set/operator[] writes;
// Add, TryAdd, Set of a new key and reserve may move the slots and invalidate them.

#include <algorithm>
#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/exceptions.h"

namespace base {

namespace detail {

// A value with a plain text: a string, or an integer that is neither bool nor a character.
template <class T>
concept HasPlainText = std::is_convertible_v<const T&, std::string_view> ||
    (std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
     !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> &&
     !std::is_same_v<T, char32_t>);

template <HasPlainText T>
void AppendPlainText(std::string& out, const T& value) {
  if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    out += std::string_view(value);
  } else {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
  }
}

}  // namespace detail

template <class TKey, class TValue, class Hash = std::hash<TKey>, class Eq = std::equal_to<TKey>>
class Dictionary {
  struct Slot;

 public:
  using key_type = TKey;
  using mapped_type = TValue;
  using value_type = std::pair<const TKey, TValue>;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using hasher = Hash;
  using key_equal = Eq;
  using reference = value_type&;
  using const_reference = const value_type&;

  // Walks the used slots in order, skipping free ones.
  template <bool Const>
  class Iterator {
    using SlotPtr = std::conditional_t<Const, const Slot*, Slot*>;

   public:
    using iterator_concept = std::forward_iterator_tag;
    using iterator_category = std::forward_iterator_tag;
    using value_type = Dictionary::value_type;
    using difference_type = std::ptrdiff_t;
    using reference = std::conditional_t<Const, const value_type&, value_type&>;
    using pointer = std::conditional_t<Const, const value_type*, value_type*>;

    Iterator() = default;
    operator Iterator<true>() const noexcept  // NOLINT: iterator to const_iterator
        requires(!Const) {
      return Iterator<true>(_slot, _end);
    }

    reference operator*() const noexcept { return _slot->entry; }
    pointer operator->() const noexcept { return &_slot->entry; }
    Iterator& operator++() noexcept {
      ++_slot;
      SkipFree();
      return *this;
    }
    Iterator operator++(int) noexcept {
      Iterator old = *this;
      ++*this;
      return old;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) noexcept {
      return a._slot == b._slot;
    }

   private:
    friend class Dictionary;
    Iterator(SlotPtr slot, SlotPtr end) noexcept : _slot(slot), _end(end) { SkipFree(); }
    void SkipFree() noexcept {
      while (_slot != _end && _slot->next < -1) ++_slot;
    }

    SlotPtr _slot = nullptr;
    SlotPtr _end = nullptr;
  };
  using iterator = Iterator<false>;
  using const_iterator = Iterator<true>;

  // A live view of the keys or the values, in enumeration order.
  template <bool Const, bool Keys>
  class View {
    using Base = Iterator<Const>;
    using Dict = std::conditional_t<Const, const Dictionary, Dictionary>;

   public:
    using value_type = std::conditional_t<Keys, TKey, TValue>;
    class iterator {
     public:
      using iterator_concept = std::forward_iterator_tag;
      using iterator_category = std::forward_iterator_tag;
      using value_type = View::value_type;
      using difference_type = std::ptrdiff_t;
      using reference = std::conditional_t<Const || Keys, const value_type&, value_type&>;
      using pointer = std::remove_reference_t<reference>*;

      iterator() = default;
      explicit iterator(Base base) noexcept : _base(base) {}
      reference operator*() const noexcept {
        if constexpr (Keys) {
          return _base->first;
        } else {
          return _base->second;
        }
      }
      pointer operator->() const noexcept { return &**this; }
      iterator& operator++() noexcept {
        ++_base;
        return *this;
      }
      iterator operator++(int) noexcept {
        iterator old = *this;
        ++_base;
        return old;
      }
      friend bool operator==(const iterator&, const iterator&) noexcept = default;

     private:
      Base _base;
    };

    explicit View(Dict& dictionary) noexcept : _dictionary(&dictionary) {}
    iterator begin() const noexcept { return iterator(_dictionary->begin()); }
    iterator end() const noexcept { return iterator(_dictionary->end()); }
    size_type size() const noexcept { return _dictionary->size(); }
    bool empty() const noexcept { return _dictionary->empty(); }

   private:
    Dict* _dictionary;
  };

  Dictionary() = default;
  explicit Dictionary(const Hash& hash, const Eq& eq = Eq()) : _hash(hash), _eq(eq) {}
  // Adds the entries in order; a repeated key fails as Add does.
  Dictionary(std::initializer_list<value_type> entries) {
    reserve(entries.size());
    for (const value_type& entry : entries) Add(entry.first, entry.second);
  }

  // A copy holds the entries in enumeration order without free slots, as the platform's copy
  // constructor does: the slots removed from the original are not refilled by the copy's adds.
  Dictionary(const Dictionary& other) : _hash(other._hash), _eq(other._eq) {
    if (other.empty()) return;
    Resize(RoundUpCapacity(other.size()));
    try {
      for (int32_t i = 0; i < other._count; ++i) {
        const Slot& from = other._slots[i];
        if (from.next < -1) continue;
        Slot& to = _slots[_count];
        new (&to.entry) value_type(from.entry);
        to.hash = from.hash;
        Link(_count++);
      }
    } catch (...) {
      DestroyEntries();  // the entries built so far
      throw;
    }
  }
  Dictionary(Dictionary&& other) noexcept
      : _hash(std::move(other._hash)),
        _eq(std::move(other._eq)),
        _slots(std::move(other._slots)),
        _buckets(std::move(other._buckets)),
        _capacity(std::exchange(other._capacity, 0)),
        _count(std::exchange(other._count, 0)),
        _freeList(std::exchange(other._freeList, -1)),
        _freeCount(std::exchange(other._freeCount, 0)),
        _shift(other._shift) {}
  Dictionary& operator=(const Dictionary& other) {
    if (this != &other) *this = Dictionary(other);
    return *this;
  }
  Dictionary& operator=(Dictionary&& other) noexcept {
    if (this != &other) {
      DestroyEntries();
      _hash = std::move(other._hash);
      _eq = std::move(other._eq);
      _slots = std::move(other._slots);
      _buckets = std::move(other._buckets);
      _capacity = std::exchange(other._capacity, 0);
      _count = std::exchange(other._count, 0);
      _freeList = std::exchange(other._freeList, -1);
      _freeCount = std::exchange(other._freeCount, 0);
      _shift = other._shift;
    }
    return *this;
  }
  ~Dictionary() { DestroyEntries(); }

  // The number of entries.
  int32_t Count() const noexcept { return _count - _freeCount; }
  size_type size() const noexcept { return static_cast<size_type>(Count()); }
  bool empty() const noexcept { return Count() == 0; }

  // Adds a new entry; a key already present is an ArgumentException and changes nothing.
  void Add(TKey key, TValue value) {
    if (!Insert(key, std::move(value), InsertMode::kAdd).second) {
      throw ArgumentException(DuplicateKeyMessage(key));
    }
  }
  // Adds a new entry and answers true; false, changing nothing, when the key is present.
  bool TryAdd(TKey key, TValue value) {
    return Insert(key, std::move(value), InsertMode::kAdd).second;
  }
  // Stores the value under the key: overwrites an entry in place or adds a new one.
  TValue& Set(TKey key, TValue value) {
    return Insert(key, std::move(value), InsertMode::kSet).first->second;
  }

  // The value under the key; an absent key is a KeyNotFoundException (never inserts).
  const TValue& operator[](const TKey& key) const { return ValueAt(*this, key); }
  TValue& operator[](const TKey& key) { return ValueAt(*this, key); }

  // Copies the value under the key into `value`; when absent, resets `value` to TValue() and
  // answers false, as the platform's out parameter does.
  bool TryGetValue(const TKey& key, TValue& value) const {
    int32_t index = FindIndex(key);
    value = index < 0 ? TValue() : _slots[index].entry.second;
    return index >= 0;
  }
  bool ContainsKey(const TKey& key) const { return FindIndex(key) >= 0; }
  iterator find(const TKey& key) {
    int32_t index = FindIndex(key);
    return index < 0 ? end() : iterator(_slots.get() + index, SlotsEnd());
  }
  const_iterator find(const TKey& key) const {
    int32_t index = FindIndex(key);
    return index < 0 ? end() : const_iterator(_slots.get() + index, SlotsEnd());
  }

  // Removes the entry under the key; its slot becomes the first to be reused. False when absent.
  bool Remove(const TKey& key) {
    if (_capacity == 0) return false;
    std::size_t hash = _hash(key);
    int32_t& bucket = _buckets[BucketOf(hash)];
    for (int32_t last = -1, index = bucket - 1; index >= 0;
         last = index, index = _slots[index].next) {
      Slot& slot = _slots[index];
      if (slot.hash != hash || !_eq(slot.entry.first, key)) continue;
      if (last < 0) {
        bucket = slot.next + 1;
      } else {
        _slots[last].next = slot.next;
      }
      slot.entry.~value_type();
      slot.next = EncodeFree(_freeList);
      _freeList = index;
      ++_freeCount;
      return true;
    }
    return false;
  }

  void Clear() noexcept {
    if (_count == 0) return;
    DestroyEntries();
    std::fill(_buckets.get(), _buckets.get() + _capacity, 0);
    _count = 0;
    _freeList = -1;
    _freeCount = 0;
  }

  // Makes room for `capacity` slots so that adding up to that many entries moves nothing.
  void reserve(size_type capacity) {
    if (capacity > static_cast<size_type>(_capacity)) Resize(RoundUpCapacity(capacity));
  }

  iterator begin() noexcept { return iterator(_slots.get(), SlotsEnd()); }
  iterator end() noexcept { return iterator(SlotsEnd(), SlotsEnd()); }
  const_iterator begin() const noexcept { return const_iterator(_slots.get(), SlotsEnd()); }
  const_iterator end() const noexcept { return const_iterator(SlotsEnd(), SlotsEnd()); }
  const_iterator cbegin() const noexcept { return begin(); }
  const_iterator cend() const noexcept { return end(); }

  View<true, true> Keys() const noexcept { return View<true, true>(*this); }
  View<true, false> Values() const noexcept { return View<true, false>(*this); }
  View<false, false> Values() noexcept { return View<false, false>(*this); }

  // Equal when both hold the same keys with equal values; the enumeration order is not compared.
  friend bool operator==(const Dictionary& a,
                         const Dictionary& b) requires std::equality_comparable<TValue> {
    if (a.Count() != b.Count()) return false;
    for (const value_type& entry : a) {
      int32_t index = b.FindIndex(entry.first);
      if (index < 0 || !(b._slots[index].entry.second == entry.second)) return false;
    }
    return true;
  }

 private:
  // A used slot has next >= -1 (the next slot of its chain, -1 at the end); a free slot holds
  // EncodeFree(the next free slot).
  struct Slot {
    int32_t next;
    std::size_t hash;
    union {
      value_type entry;
    };
    Slot() noexcept {}
    ~Slot() {}
  };
  static constexpr int32_t EncodeFree(int32_t nextFree) noexcept { return -3 - nextFree; }
  static constexpr int32_t kMinCapacity = 4;
  static constexpr int32_t kMaxCapacity = int32_t{1} << 30;
  enum class InsertMode { kAdd, kSet };

  Slot* SlotsEnd() const noexcept { return _slots.get() + _count; }

  std::size_t BucketOf(std::size_t hash) const noexcept {
    // Fibonacci hashing spreads weak hashes (identity hashes of integers) over the buckets.
    return static_cast<std::size_t>((static_cast<uint64_t>(hash) * 0x9E3779B97F4A7C15ull) >>
                                    _shift);
  }

  int32_t FindIndex(const TKey& key) const {
    if (_capacity == 0) return -1;
    std::size_t hash = _hash(key);
    for (int32_t index = _buckets[BucketOf(hash)] - 1; index >= 0; index = _slots[index].next) {
      const Slot& slot = _slots[index];
      if (slot.hash == hash && _eq(slot.entry.first, key)) return index;
    }
    return -1;
  }

  template <class Self>
  static auto& ValueAt(Self& self, const TKey& key) {
    int32_t index = self.FindIndex(key);
    if (index < 0) throw KeyNotFoundException(KeyNotFoundMessage(key));
    return self._slots[index].entry.second;
  }

  // Moves from `key` only when it adds the entry, so a caller may still name the key it found.
  std::pair<value_type*, bool> Insert(TKey& key, TValue&& value, InsertMode mode) {
    if (_capacity == 0) Resize(kMinCapacity);
    std::size_t hash = _hash(key);
    for (int32_t index = _buckets[BucketOf(hash)] - 1; index >= 0; index = _slots[index].next) {
      Slot& slot = _slots[index];
      if (slot.hash == hash && _eq(slot.entry.first, key)) {
        if (mode == InsertMode::kSet) slot.entry.second = std::move(value);
        return {&slot.entry, false};
      }
    }
    int32_t index;
    if (_freeCount > 0) {
      index = _freeList;
    } else {
      if (_count == _capacity) Resize(_capacity * 2);
      index = _count;
    }
    Slot& slot = _slots[index];
    new (&slot.entry) value_type(std::move(key), std::move(value));
    // Built: now take the slot.
    if (_freeCount > 0) {
      _freeList = EncodeFree(slot.next);
      --_freeCount;
    } else {
      ++_count;
    }
    slot.hash = hash;
    Link(index);
    return {&slot.entry, true};
  }

  static int32_t RoundUpCapacity(size_type wanted) {
    if (wanted > static_cast<size_type>(kMaxCapacity)) throw std::length_error("Dictionary");
    int32_t capacity = kMinCapacity;
    while (static_cast<size_type>(capacity) < wanted) capacity *= 2;
    return capacity;
  }

  // Moves the slots, in order and with their free list, into a table of `capacity` slots.
  void Resize(int32_t capacity) {
    if (capacity > kMaxCapacity) throw std::length_error("Dictionary");
    std::unique_ptr<Slot[]> slots(new Slot[capacity]);
    std::unique_ptr<int32_t[]> buckets(new int32_t[capacity]());
    int shift = 64;
    for (int32_t n = capacity; n > 1; n /= 2) --shift;
    for (int32_t i = 0; i < _count; ++i) {
      Slot& from = _slots[i];
      Slot& to = slots[i];
      to.hash = from.hash;
      if (from.next < -1) {
        to.next = from.next;
        continue;
      }
      try {
        // The key is const inside the entry: a move constructs the value and copies the key.
        new (&to.entry) value_type(std::move(from.entry));
      } catch (...) {
        for (int32_t j = 0; j < i; ++j) {
          if (slots[j].next >= -1) slots[j].entry.~value_type();
        }
        throw;
      }
      to.next = 0;  // used; the chain is linked below
    }
    DestroyEntries();
    _slots = std::move(slots);
    _buckets = std::move(buckets);
    _capacity = capacity;
    _shift = shift;
    for (int32_t i = 0; i < _count; ++i) {
      if (_slots[i].next >= -1) Link(i);
    }
  }

  // Puts the used slot `index` at the head of its hash chain.
  void Link(int32_t index) noexcept {
    Slot& slot = _slots[index];
    int32_t& bucket = _buckets[BucketOf(slot.hash)];
    slot.next = bucket - 1;
    bucket = index + 1;
  }

  void DestroyEntries() noexcept {
    if constexpr (!std::is_trivially_destructible_v<value_type>) {
      for (int32_t i = 0; i < _count; ++i) {
        if (_slots[i].next >= -1) _slots[i].entry.~value_type();
      }
    }
  }

  static std::string DuplicateKeyMessage(const TKey& key) {
    std::string message = "An item with the same key has already been added.";
    if constexpr (detail::HasPlainText<TKey>) {
      message += " Key: ";
      detail::AppendPlainText(message, key);
    }
    return message;
  }
  static std::string KeyNotFoundMessage(const TKey& key) {
    if constexpr (detail::HasPlainText<TKey>) {
      std::string message = "The given key '";
      detail::AppendPlainText(message, key);
      return message + "' was not present in the dictionary.";
    } else {
      return "The given key was not present in the dictionary.";
    }
  }

  [[no_unique_address]] Hash _hash;
  [[no_unique_address]] Eq _eq;
  std::unique_ptr<Slot[]> _slots;
  std::unique_ptr<int32_t[]> _buckets;  // 1-based index of a chain's first slot, 0 for none
  int32_t _capacity = 0;
  int32_t _count = 0;  // slots in use or free; slots beyond are unbuilt
  int32_t _freeList = -1;
  int32_t _freeCount = 0;
  int _shift = 64;
};

}  // namespace base
