// Read first: a free list for the small objects the game makes and drops by
// the dozen every frame (actions, effect sprites). Freed blocks are kept by
// size and handed out again, so a blast that starts sixty actions does not
// pay sixty trips through the general allocator. Memory kept here is only
// ever reused, never given back; each size keeps at most a bounded number.
//
// Single-threaded, like the scene tree. Under AddressSanitizer the pool is
// off, so use-after-free and leak checks still see every object.
#pragma once
#include <cstddef>

namespace engine::smallpool {

void* allocate(std::size_t size);
void release(void* block, std::size_t size);

}  // namespace engine::smallpool
