#pragma once

// A thread-safe first-in-first-out queue that never holds an item twice: enqueueing an item that
// is already waiting moves it to the back. Every operation holds the queue's one lock for its
// whole duration and calls no outside code but the items' hashing and equality: the items an
// operation lets go of are destroyed after the lock is released (an item may hold the last
// reference to an object whose destructor uses this queue).
//
// The items wait in a table of nodes linked in their order, found through an open-addressing
// index of node numbers; a node a dequeued item leaves is reset to T() (it holds nothing alive)
// and used again. Both tables keep the room of the largest fill until Clear, so a queue filled
// and drained every frame allocates nothing once warm.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "base/exceptions.h"

namespace core {

template <class T, class Hash = std::hash<T>, class Eq = std::equal_to<T>>
class DistinctQueue {
 public:
  DistinctQueue() = default;
  explicit DistinctQueue(Hash hash, Eq eq = Eq()) : _hash(std::move(hash)), _eq(std::move(eq)) {}
  DistinctQueue(const DistinctQueue&) = delete;
  DistinctQueue& operator=(const DistinctQueue&) = delete;

  int32_t Count() const {
    std::lock_guard lock(_lock);
    return static_cast<int32_t>(_count);
  }

  // Appends the item; an equal item already queued leaves its place. The queue then holds the
  // new instance while the index keeps the first one as its key.
  void Enqueue(T item) {
    [[maybe_unused]] T replaced{};  // released after the lock
    std::lock_guard lock(_lock);
    const size_t hash = _hash(item);
    const size_t slot = Find(item, hash);
    if (slot != kNone) {
      const int32_t number = _index[slot];
      Node& node = _nodes[static_cast<size_t>(number)];
      replaced = std::exchange(node.queued, std::move(item));
      Unlink(number);
      LinkLast(number);
      return;
    }
    ReserveOneMore();
    const int32_t number = TakeFreeNode();
    Node& node = _nodes[static_cast<size_t>(number)];
    try {
      node.key = item;
    } catch (...) {
      node.key = T();
      PutFreeNode(number);
      throw;
    }
    node.queued = std::move(item);
    node.hash = hash;
    Place(number, hash);
    LinkLast(number);
    ++_count;
  }

  // Removes and returns the oldest item; an empty queue is an InvalidOperationException.
  T Dequeue() {
    T key{};
    std::lock_guard lock(_lock);
    if (_count == 0) throw base::InvalidOperationException(kEmptyMessage);
    return TakeOut(_head, key);
  }

  // The oldest item, or none when the queue is empty; for consumers racing other consumers.
  std::optional<T> TryDequeue() {
    T key{};
    std::lock_guard lock(_lock);
    if (_count == 0) return std::nullopt;
    return TakeOut(_head, key);
  }

  // The oldest item, left in place; an empty queue is an InvalidOperationException.
  T Peek() const {
    std::lock_guard lock(_lock);
    if (_count == 0) throw base::InvalidOperationException(kEmptyMessage);
    return _nodes[static_cast<size_t>(_head)].queued;
  }

  // Removes a queued item wherever it waits; false when it is not queued.
  bool Remove(const T& item) {
    [[maybe_unused]] T removed{};
    T key{};
    std::lock_guard lock(_lock);
    const size_t slot = Find(item, _hash(item));
    if (slot == kNone) return false;
    removed = TakeOut(_index[slot], key);
    return true;
  }

  // Drops every item and the tables' room.
  void Clear() {
    std::vector<Node> nodes;
    std::vector<int32_t> index;
    std::lock_guard lock(_lock);
    nodes.swap(_nodes);
    index.swap(_index);
    _count = 0;
    _head = _tail = _free = kNoNode;
  }

 private:
  static constexpr const char* kEmptyMessage = "Queue empty.";
  static constexpr int32_t kNoNode = -1;
  static constexpr size_t kNone = static_cast<size_t>(-1);
  static constexpr size_t kFirstIndexSize = 16;

  struct Node {
    T queued{};  // the instance the queue hands out
    T key{};     // the first instance enqueued while the item waits
    size_t hash = 0;
    int32_t prev = kNoNode;
    int32_t next = kNoNode;  // in the order, or in the free list
  };

  // The index's first slot for a hash: its high bits after a multiplicative mix, so that hashes
  // that differ only in high bits (pointers, ids) still spread.
  size_t Home(size_t hash) const noexcept {
    return static_cast<size_t>((static_cast<uint64_t>(hash) * 0x9E3779B97F4A7C15ULL) >> _shift);
  }
  size_t Mask() const noexcept { return _index.size() - 1; }

  // The index slot of the queued item equal to `item`, or kNone.
  size_t Find(const T& item, size_t hash) const {
    if (_count == 0) return kNone;
    for (size_t slot = Home(hash);; slot = (slot + 1) & Mask()) {
      const int32_t number = _index[slot];
      if (number == kNoNode) return kNone;
      const Node& node = _nodes[static_cast<size_t>(number)];
      if (node.hash == hash && _eq(node.key, item)) return slot;
    }
  }

  // Room for one more item: the index is kept at most half full.
  void ReserveOneMore() {
    if ((_count + 1) * 2 <= _index.size()) return;
    const size_t size = _index.empty() ? kFirstIndexSize : _index.size() * 2;
    std::vector<int32_t> index(size, kNoNode);
    _index.swap(index);
    _shift = 64;
    for (size_t s = size; s > 1; s >>= 1) --_shift;
    for (int32_t number = _head; number != kNoNode;
         number = _nodes[static_cast<size_t>(number)].next) {
      Place(number, _nodes[static_cast<size_t>(number)].hash);
    }
  }

  void Place(int32_t number, size_t hash) noexcept {
    size_t slot = Home(hash);
    while (_index[slot] != kNoNode) slot = (slot + 1) & Mask();
    _index[slot] = number;
  }

  // Takes the node out of the index, moving later nodes of its run back so that every node
  // stays reachable from its home slot.
  void Unplace(int32_t number) noexcept {
    size_t hole = Home(_nodes[static_cast<size_t>(number)].hash);
    while (_index[hole] != number) hole = (hole + 1) & Mask();
    for (size_t slot = (hole + 1) & Mask(); _index[slot] != kNoNode; slot = (slot + 1) & Mask()) {
      const size_t home = Home(_nodes[static_cast<size_t>(_index[slot])].hash);
      // The node at `slot` may fill the hole unless its home lies after the hole, up to it.
      const bool stays =
          hole <= slot ? (hole < home && home <= slot) : (hole < home || home <= slot);
      if (stays) continue;
      _index[hole] = _index[slot];
      hole = slot;
    }
    _index[hole] = kNoNode;
  }

  int32_t TakeFreeNode() {
    if (_free == kNoNode) {
      _nodes.emplace_back();
      return static_cast<int32_t>(_nodes.size() - 1);
    }
    const int32_t number = _free;
    _free = _nodes[static_cast<size_t>(number)].next;
    return number;
  }
  void PutFreeNode(int32_t number) noexcept {
    Node& node = _nodes[static_cast<size_t>(number)];
    node.prev = kNoNode;
    node.next = _free;
    _free = number;
  }

  void LinkLast(int32_t number) noexcept {
    Node& node = _nodes[static_cast<size_t>(number)];
    node.prev = _tail;
    node.next = kNoNode;
    if (_tail == kNoNode) {
      _head = number;
    } else {
      _nodes[static_cast<size_t>(_tail)].next = number;
    }
    _tail = number;
  }
  void Unlink(int32_t number) noexcept {
    Node& node = _nodes[static_cast<size_t>(number)];
    if (node.prev == kNoNode) {
      _head = node.next;
    } else {
      _nodes[static_cast<size_t>(node.prev)].next = node.next;
    }
    if (node.next == kNoNode) {
      _tail = node.prev;
    } else {
      _nodes[static_cast<size_t>(node.next)].prev = node.prev;
    }
  }

  // Takes the item out of the queue and the index: answers its queued instance, and hands its
  // key to `key`, both for the caller to release after the lock; the node holds T() again.
  T TakeOut(int32_t number, T& key) {
    Unplace(number);
    Unlink(number);
    Node& node = _nodes[static_cast<size_t>(number)];
    key = std::exchange(node.key, T());
    T item = std::exchange(node.queued, T());
    PutFreeNode(number);
    --_count;
    return item;
  }

  mutable std::mutex _lock;
  Hash _hash;
  Eq _eq;
  std::vector<Node> _nodes;     // the items, linked oldest first from _head; spare ones from _free
  std::vector<int32_t> _index;  // node numbers by hash; a power of two long, at most half full
  size_t _count = 0;
  int _shift = 64;
  int32_t _head = kNoNode;
  int32_t _tail = kNoNode;
  int32_t _free = kNoNode;
};

}  // namespace core
