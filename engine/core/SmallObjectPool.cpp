// Read first: the small-object free lists (see SmallObjectPool.h).
#include "engine/core/SmallObjectPool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define FF_SMALL_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FF_SMALL_POOL 0
#endif
#endif
#ifndef FF_SMALL_POOL
#define FF_SMALL_POOL 1
#endif

namespace engine::smallpool {

#if FF_SMALL_POOL
namespace {
// A size class covers 16 bytes, so even the smallest block has room for the link that FreeBlock
// stores in it.
constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = 32;         // blocks of up to 512 bytes
constexpr std::size_t kKeptPerClass = 2048;  // what a busy board frees in a burst
struct FreeBlock {
    FreeBlock* next;
};
FreeBlock* g_free[kClasses];
std::size_t g_kept[kClasses];

// Sizes 1 to 16 give class 0, 17 to 32 class 1 and 497 to 512 class 31; 513 gives 32, which both
// callers send to the general allocator. Zero is handled first because size - 1 would wrap round.
std::size_t classOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }
}  // namespace

void* allocate(std::size_t size) {
    const std::size_t c = classOf(size);
    if (c >= kClasses) return ::operator new(size);
    if (FreeBlock* b = g_free[c]) {
        g_free[c] = b->next;
        --g_kept[c];
        return b;
    }
    // Rounded up to the full class size, so a block made for 20 bytes (32 allocated) can later
    // serve a request for 30.
    return ::operator new((c + 1) * kGrain);
}

// The block carries no record of its size: the caller must pass one of the same class as it gave
// to allocate, or the block lands in the wrong list.
void release(void* block, std::size_t size) {
    if (!block) return;
    const std::size_t c = classOf(size);
    if (c >= kClasses || g_kept[c] >= kKeptPerClass) {
        ::operator delete(block);
        return;
    }
    auto* b = static_cast<FreeBlock*>(block);
    b->next = g_free[c];
    g_free[c] = b;
    ++g_kept[c];
}
#else
void* allocate(std::size_t size) { return ::operator new(size); }
void release(void* block, std::size_t) { ::operator delete(block); }
#endif

}  // namespace engine::smallpool
