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
#include <vector>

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
    auto entry = _set.find(item);
    const bool added = entry == _set.end();
    if (added) entry = AddKey(item);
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
    Released released;
    std::lock_guard lock(_lock);
    if (_list.empty()) throw base::InvalidOperationException(kEmptyMessage);
    return TakeFront(released);
  }

  // The oldest item, or none when the queue is empty; for consumers racing other consumers.
  std::optional<T> TryDequeue() {
    Released released;
    std::lock_guard lock(_lock);
    if (_list.empty()) return std::nullopt;
    return TakeFront(released);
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
    Released released;
    std::lock_guard lock(_lock);
    auto entry = _set.find(item);
    if (entry == _set.end()) return false;
    removed = _pool.Put(_list, entry->second);
    DropKey(entry, released);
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

  // What an operation lets go of, for the caller to release after the lock: a key taken out of
  // the index, or the index's node when no spare is kept.
  struct Released {
    T key{};
    typename Set::node_type node;
  };

  // Indexes `item` in a spare node of the index when one is kept, else in a new one.
  typename Set::iterator AddKey(const T& item) {
    if (_spareKeys.empty()) return _set.try_emplace(item).first;
    typename Set::node_type node = std::move(_spareKeys.back());
    _spareKeys.pop_back();
    node.key() = item;
    return _set.insert(std::move(node)).position;
  }

  // Takes the entry out of the index; its node is kept as a spare, holding T(), while fewer than
  // the pool's limit are, so that an index filled and drained every frame allocates nothing.
  void DropKey(typename Set::iterator entry, Released& released) {
    typename Set::node_type node = _set.extract(entry);
    if (static_cast<int32_t>(_spareKeys.size()) >= PoolLimit) {
      released.node = std::move(node);
      return;
    }
    released.key = std::exchange(node.key(), T());
    if (_spareKeys.capacity() == 0) _spareKeys.reserve(PoolLimit);
    _spareKeys.push_back(std::move(node));
  }

  T TakeFront(Released& released) {
    DropKey(_set.find(_list.front()), released);
    return _pool.Put(_list, _list.begin());
  }

  mutable std::mutex _lock;
  LinkedListNodePool<T> _pool{PoolLimit};
  std::list<T> _list;  // oldest at the front
  Set _set;            // every queued item, mapped to its node in _list
  std::vector<typename Set::node_type> _spareKeys;  // emptied nodes of _set
};

}  // namespace core
