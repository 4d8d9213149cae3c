#pragma once

// A thread-safe first-in-first-out queue that never holds an item twice: enqueueing an item that
// is already waiting moves it to the back. Every operation holds the queue's one lock for its
// whole duration and calls no outside code but the items' hashing and equality: the items an
// operation lets go of are destroyed after the lock is released (an item may hold the last
// reference to an object whose destructor uses this queue).

#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

#include "base/exceptions.h"
#include "core/models/collections/linked_list_node_pool.h"

namespace core {

template <class T, class Hash = std::hash<T>, class Eq = std::equal_to<T>>
class DistinctQueue {
 public:
  static constexpr int32_t PoolLimit = 500;

  DistinctQueue() = default;
  explicit DistinctQueue(Hash hash, Eq eq = Eq()) : _set(0, std::move(hash), std::move(eq)) {}
  DistinctQueue(const DistinctQueue&) = delete;
  DistinctQueue& operator=(const DistinctQueue&) = delete;

  int32_t Count() const {
    std::lock_guard lock(_lock);
    return static_cast<int32_t>(_list.size());
  }

  // Appends the item; an equal item already queued leaves its place. The queue then holds the
  // new instance while the index keeps the first one as its key.
  void Enqueue(T item) {
    [[maybe_unused]] T replaced{};  // released after the lock
    std::lock_guard lock(_lock);
    auto [entry, added] = _set.try_emplace(item);
    typename Set::mapped_type node;
    try {
      node = _pool.GetOrCreate(_list, _list.end(), std::move(item));
    } catch (...) {
      if (added) _set.erase(entry);
      throw;
    }
    if (!added) replaced = _pool.Put(_list, entry->second);
    entry->second = node;
  }

  // Removes and returns the oldest item; an empty queue is an InvalidOperationException.
  T Dequeue() {
    typename Set::node_type key;
    std::lock_guard lock(_lock);
    if (_list.empty()) throw base::InvalidOperationException(kEmptyMessage);
    return TakeFront(key);
  }

  // The oldest item, or none when the queue is empty; for consumers racing other consumers.
  std::optional<T> TryDequeue() {
    typename Set::node_type key;
    std::lock_guard lock(_lock);
    if (_list.empty()) return std::nullopt;
    return TakeFront(key);
  }

  // The oldest item, left in place; an empty queue is an InvalidOperationException.
  T Peek() const {
    std::lock_guard lock(_lock);
    if (_list.empty()) throw base::InvalidOperationException(kEmptyMessage);
    return _list.front();
  }

  // Removes a queued item wherever it waits; false when it is not queued.
  bool Remove(const T& item) {
    [[maybe_unused]] T removed{};
    typename Set::node_type key;
    std::lock_guard lock(_lock);
    auto entry = _set.find(item);
    if (entry == _set.end()) return false;
    removed = _pool.Put(_list, entry->second);
    key = _set.extract(entry);
    return true;
  }

  // Drops every item; the nodes are freed, not pooled.
  void Clear() {
    std::list<T> list;
    std::optional<Set> set;
    std::lock_guard lock(_lock);
    list.swap(_list);
    set.emplace(0, _set.hash_function(), _set.key_eq());
    set->swap(_set);
  }

 private:
  using Set = std::unordered_map<T, typename std::list<T>::iterator, Hash, Eq>;
  static constexpr const char* kEmptyMessage = "Queue empty.";

  // Hands the set's key out through `key`, for the caller to release after the lock.
  T TakeFront(typename Set::node_type& key) {
    key = _set.extract(_list.front());
    return _pool.Put(_list, _list.begin());
  }

  mutable std::mutex _lock;
  LinkedListNodePool<T> _pool{PoolLimit};
  std::list<T> _list;  // oldest at the front
  Set _set;            // every queued item, mapped to its node in _list
};

}  // namespace core
