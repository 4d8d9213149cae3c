#pragma once

// Temporary sets for the span of one operation, lent from a process-wide pool per element type.

#include <cstdint>
#include <unordered_set>

#include "core/models/collections/collection_pool.h"

namespace core {

template <class T>
class HashSetPool {
 public:
  static constexpr int32_t PoolLimit = detail::CollectionPool<std::unordered_set<T>>::PoolLimit;

  class Guard : public detail::CollectionLoan<std::unordered_set<T>> {
   public:
    std::unordered_set<T>& Instance() const noexcept { return this->Collection(); }

   private:
    friend class HashSetPool;
    Guard() = default;
  };

  // Lends an empty set.
  static Guard Get() { return Guard(); }
};

}  // namespace core
