#pragma once
// Counts every global operator new of a benchmark program, so a benchmark can report the heap
// allocations of its timed loop. A program gets the counting replacements by listing
// AllocationCounter.cpp among its sources.
#include <cstdint>

namespace vl::bench {

// Global operator new calls (plain, array, aligned, nothrow) since the program started.
std::uint64_t AllocationCount();

}  // namespace vl::bench
