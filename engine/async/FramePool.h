#pragma once
// Storage for coroutine frames and routine records: freed blocks are kept on per-size free lists and
// handed out again, so starting and ending routines and tasks in a steady game allocates nothing once
// the pool has grown to the game's peak. Blocks are never given back to the system. Each thread keeps
// its own lists.
#include <cstddef>

namespace vl::frame_pool {

void* Allocate(std::size_t size);
void Free(void* p, std::size_t size) noexcept;

struct Stats {
    std::size_t blocksFromSystem;  // blocks ever taken from operator new by this thread's pool
    std::size_t blocksFree;        // blocks on this thread's free lists now
};
Stats ThreadStats();

}  // namespace vl::frame_pool
