#include "views/counting_new.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::int64_t> countedAllocations{0};

}  // namespace

// The replaced pair is malloc and free underneath, which the mismatch warning cannot see through
// once inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  countedAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t /*size*/) noexcept { std::free(block); }
#pragma GCC diagnostic pop

namespace bench {

std::int64_t CountedAllocations() noexcept {
  return countedAllocations.load(std::memory_order_relaxed);
}

}  // namespace bench
