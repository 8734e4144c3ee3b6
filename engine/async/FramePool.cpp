/*
 * Hands out blocks by size class from lists local to the thread. Allocate pops the matching list
 * or asks the system for a whole class-sized block. Free pushes the block back, and larger sizes
 * bypass the lists both ways.
 */
#include "engine/async/FramePool.h"

#include <new>

namespace vl::frame_pool {
namespace {

// Size classes of 64 bytes up to 4 KiB; frames larger than that are rare and go to operator new.
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 64;

struct FreeBlock {
    FreeBlock* next;
};

struct ThreadPool {
    FreeBlock* heads[kClasses] = {};
    std::size_t fromSystem = 0;
    std::size_t free = 0;
};

thread_local ThreadPool pool;

// 65 bytes give (65 + 63) / 64 - 1 = 1, the 128-byte class; 4096 bytes give 63, the last.
std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

}  // namespace

void* Allocate(std::size_t size) {
    if (size == 0) size = 1;
    const std::size_t k = ClassOf(size);
    if (k >= kClasses) return ::operator new(size);
    if (FreeBlock* b = pool.heads[k]) {
        pool.heads[k] = b->next;
        --pool.free;
        return b;
    }
    ++pool.fromSystem;
    return ::operator new((k + 1) * kGranule);
}

// size must equal the allocated one, since it alone picks the list.
void Free(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (size == 0) size = 1;
    const std::size_t k = ClassOf(size);
    if (k >= kClasses) {
        ::operator delete(p);
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    b->next = pool.heads[k];
    pool.heads[k] = b;
    ++pool.free;
}

Stats ThreadStats() { return {pool.fromSystem, pool.free}; }

}  // namespace vl::frame_pool
