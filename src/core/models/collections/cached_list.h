#pragma once

// An ordered list of values that also keeps each value indexed by its own key. Not synchronised:
// used from one thread at a time.

#include <concepts>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "base/dictionary.h"
#include "base/exceptions.h"
#include "json/readers/json_token.h"

namespace core {

// A value that knows its own key.
template <class TKey>
class ICacheEntity {
 public:
  virtual ~ICacheEntity() = default;
  virtual TKey Key() const = 0;
};

template <class TValue, class TKey>
requires std::derived_from<TValue, ICacheEntity<TKey>>
class CachedList {
 public:
  using Item = std::shared_ptr<TValue>;
  using const_iterator = typename std::vector<Item>::const_iterator;

  CachedList() = default;
  template <class Range>
  explicit CachedList(const Range& items) {
    AddRange(items);
  }

  // The value under the key, or null.
  Item Get(const TKey& key) const {
    Item value;
    _cache.TryGetValue(key, value);
    return value;
  }
  bool Contains(const Item& item) const { return _cache.ContainsKey(KeyOf(item)); }
  // The list position of the value under the key, -1 when absent.
  int32_t IndexOf(const TKey& key) const {
    auto entry = _cache.find(key);
    return entry == _cache.end() ? -1 : IndexOf(entry->second);
  }
  // The list position of this very value, -1 when absent.
  int32_t IndexOf(const Item& item) const {
    for (size_t i = 0; i < _values.size(); ++i) {
      if (_values[i] == item) return static_cast<int32_t>(i);
    }
    return -1;
  }
  int32_t Count() const noexcept { return _cache.Count(); }

  const_iterator begin() const noexcept { return _values.begin(); }
  const_iterator end() const noexcept { return _values.end(); }
  // The values in list order.
  const std::vector<Item>& AsReadOnly() const noexcept { return _values; }

  // Appends the item under its key; a key already present is an ArgumentException and nothing
  // changes.
  void Add(Item item) { Insert(Count(), std::move(item)); }
  template <class Range>
  void AddRange(const Range& items) {
    for (const Item& item : items) Add(item);
  }
  // Puts the item at `index` (0 to Count) under its key; a present key or a bad index changes
  // nothing.
  void Insert(int32_t index, Item item) {
    if (index < 0 || index > static_cast<int32_t>(_values.size())) {
      throw base::ArgumentOutOfRangeException("index",
                                              "Index must be within the bounds of the List.");
    }
    TKey key = KeyOf(item);
    _cache.Add(key, item);
    try {
      _values.insert(_values.begin() + index, std::move(item));
    } catch (...) {
      _cache.Remove(key);
      throw;
    }
  }

  // Removes the value stored under the item's key; false when the key is absent.
  bool Remove(const Item& item) {
    TKey key = KeyOf(item);
    Item stored;
    if (!_cache.TryGetValue(key, stored)) return false;
    bool keyRemoved = _cache.Remove(key);
    int32_t index = IndexOf(stored);
    if (index >= 0) _values.erase(_values.begin() + index);
    if (keyRemoved != (index >= 0)) {
      throw base::InvalidOperationException("The value and its key were not stored together.");
    }
    return keyRemoved;
  }
  // Removes every value that matches, visiting from the last to the first; returns how many.
  template <class Predicate>
  int32_t RemoveAll(Predicate match) {
    int32_t removed = 0;
    for (size_t i = _values.size(); i-- > 0;) {
      if (!match(_values[i])) continue;
      RemoveAt(static_cast<int32_t>(i));
      ++removed;
    }
    return removed;
  }
  void RemoveAt(int32_t index) {
    const Item& value = At(index);
    _cache.Remove(KeyOf(value));
    _values.erase(_values.begin() + index);
  }
  void Clear() noexcept {
    _values.clear();
    _cache.Clear();
  }

  const Item& operator[](int32_t index) const { return At(index); }
  // Replaces the value at `index` by one with the same key; a value of another key is an
  // ArgumentException (it would leave the old key pointing at a value that is gone).
  void Set(int32_t index, Item value) {
    const Item& old = At(index);
    TKey key = KeyOf(value);
    if (!(key == KeyOf(old))) {
      throw base::ArgumentException(
          "The value's key differs from the key of the value it replaces.", "value");
    }
    _cache.Set(std::move(key), value);
    _values[static_cast<size_t>(index)] = std::move(value);
  }

 private:
  static TKey KeyOf(const Item& item) {
    if (!item) throw base::NullReferenceException();
    return item->Key();
  }
  const Item& At(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(_values.size())) {
      throw base::ArgumentOutOfRangeException(
          "index",
          "Index was out of range. Must be non-negative and less than the size of the "
          "collection.");
    }
    return _values[static_cast<size_t>(index)];
  }

  std::vector<Item> _values;
  base::Dictionary<TKey, Item> _cache;
};

}  // namespace core

namespace json {

template <class T>
struct contract;
struct WriteCtx;
struct ReadCtx;

// JSON: an array of the values in list order. A key read twice fails as Add does.
template <class TValue, class TKey>
struct contract<core::CachedList<TValue, TKey>> {
  using List = core::CachedList<TValue, TKey>;
  using Values = std::vector<typename List::Item>;
  static constexpr bool nullable = true;

  template <class Out>
  static void Write(Out& out, const List& list, WriteCtx& ctx) {
    contract<Values>::Write(out, list.AsReadOnly(), ctx);
  }
  template <class Src>
  static void Read(Src& src, JsonToken token, List& list, ReadCtx& ctx) {
    Values values;
    contract<Values>::Read(src, token, values, ctx);
    List read;
    read.AddRange(values);
    list = std::move(read);
  }
};

}  // namespace json
