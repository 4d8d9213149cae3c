#pragma once

// A program-wide count of heap allocations for the benchmarks that report their own: a program
// that links counting_new.cc has every operator new counted (malloc and free underneath).

#include <cstdint>

namespace bench {

// The allocations of the program so far.
std::int64_t CountedAllocations() noexcept;

}  // namespace bench
