#pragma once

// The shared machinery of ListPool and HashSetPool: one immortal pool per collection type that
// lends collections to any thread and keeps at most PoolLimit idle ones, and the move-only loan
// that clears its collection and gives it back when it ends.

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>

#include "base/immortal.h"

namespace core::detail {

template <class C>
class CollectionPool {
 public:
  static constexpr int32_t PoolLimit = 20;

  // The process-wide pool of C; never destroyed, since loans may end on any thread at exit.
  static CollectionPool& Shared() {
    static base::NoDestructor<CollectionPool> pool;
    return pool.Get();
  }

  // The oldest idle collection, or a new empty one.
  std::unique_ptr<C> Take() {
    {
      std::lock_guard lock(_lock);
      if (!_pool.empty()) {
        std::unique_ptr<C> collection = std::move(_pool.front());
        _pool.pop_front();
        return collection;
      }
    }
    return std::make_unique<C>();
  }

  // Keeps an emptied collection while fewer than PoolLimit are idle; otherwise it is freed.
  void Return(std::unique_ptr<C> collection) noexcept {
    std::lock_guard lock(_lock);
    if (static_cast<int32_t>(_pool.size()) >= PoolLimit) return;
    try {
      _pool.push_back(std::move(collection));
    } catch (...) {
      // Out of memory for the queue: the collection is simply freed.
    }
  }

 private:
  std::mutex _lock;
  std::deque<std::unique_ptr<C>> _pool;
};

// A lent collection; moving hands the loan on, so it is returned exactly once.
template <class C>
class CollectionLoan {
 public:
  CollectionLoan(CollectionLoan&& other) noexcept = default;
  CollectionLoan& operator=(CollectionLoan&& other) noexcept {
    if (this != &other) {
      Dispose();
      _collection = std::move(other._collection);
    }
    return *this;
  }
  ~CollectionLoan() { Dispose(); }

  // Clears the collection and returns it to the pool; later calls do nothing.
  void Dispose() noexcept {
    if (!_collection) return;
    _collection->clear();  // before the pool's lock
    CollectionPool<C>::Shared().Return(std::move(_collection));
  }

 protected:
  CollectionLoan() : _collection(CollectionPool<C>::Shared().Take()) {}
  // The lent collection; a loan that was moved from or disposed holds none.
  C& Collection() const noexcept { return *_collection; }

 private:
  std::unique_ptr<C> _collection;
};

}  // namespace core::detail
