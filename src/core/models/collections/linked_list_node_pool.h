#pragma once

// Spare nodes of std::list, recycled by splicing them between the owner's list and the pool, so a
// list that is filled and drained every frame allocates nothing once warm. Not synchronised: the
// owner's lock covers it.

#include <cstdint>
#include <list>
#include <utility>

namespace core {

template <class T>
class LinkedListNodePool {
 public:
  using Node = typename std::list<T>::iterator;

  explicit LinkedListNodePool(int32_t limit) : _limit(limit) {}

  // Puts a node holding `value` before `position` in `list`: the oldest idle node, or a new one
  // when none is idle.
  Node GetOrCreate(std::list<T>& list, typename std::list<T>::const_iterator position, T value) {
    if (_nodes.empty()) return list.insert(position, std::move(value));
    Node node = _nodes.begin();
    *node = std::move(value);
    list.splice(position, _nodes, node);
    return node;
  }

  // Takes `node` out of `list` and answers its value, so that the owner can let go of it after
  // leaving its lock. While fewer than the limit are idle the node is kept, reset to T() so that
  // it holds nothing alive; otherwise it is freed.
  T Put(std::list<T>& list, Node node) {
    T value = std::exchange(*node, T());
    if (static_cast<int32_t>(_nodes.size()) >= _limit) {
      list.erase(node);
    } else {
      _nodes.splice(_nodes.end(), list, node);
    }
    return value;
  }

  int32_t IdleCount() const noexcept { return static_cast<int32_t>(_nodes.size()); }

 private:
  int32_t _limit;
  std::list<T> _nodes;
};

}  // namespace core
