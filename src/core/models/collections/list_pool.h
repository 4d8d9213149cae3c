#pragma once

// Temporary lists for the span of one operation, lent from a process-wide pool per element type.
//
//   auto guard = ListPool<Vec2Int>::Get();
//   std::vector<Vec2Int>& cells = guard.List();   // empty; returned cleared when guard ends

#include <cstdint>
#include <vector>

#include "core/models/collections/collection_pool.h"

namespace core {

template <class T>
class ListPool {
 public:
  static constexpr int32_t PoolLimit = detail::CollectionPool<std::vector<T>>::PoolLimit;

  class Guard : public detail::CollectionLoan<std::vector<T>> {
   public:
    std::vector<T>& List() const noexcept { return this->Collection(); }

   private:
    friend class ListPool;
    Guard() = default;
  };

  // Lends an empty list (with the capacity it grew to in earlier loans).
  static Guard Get() { return Guard(); }
};

}  // namespace core
