#include "hop/platform/core/pool.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if HOP_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#define HOP_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define HOP_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define HOP_POISON(p, n) ((void)(p), (void)(n))
#define HOP_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace hop {

namespace {

constexpr std::size_t kLine = 64;
// The chunk header takes a whole line, so that the slots after it stay line aligned.
constexpr std::size_t kHeader = kLine;

std::size_t RoundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

void* TakeChunk(std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (bytes == SlabPool::kLargestChunk) {
        // Mapped with room to spare and trimmed to a 2 MiB boundary, so that the whole chunk can
        // be one huge page.
        const std::size_t span = 2 * bytes;
        void* m = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m == MAP_FAILED) throw std::bad_alloc();
        const auto base = reinterpret_cast<std::uintptr_t>(m);
        const std::uintptr_t aligned = RoundUp(base, bytes);
        if (aligned > base) munmap(m, aligned - base);
        if (aligned + bytes < base + span)
            munmap(reinterpret_cast<void*>(aligned + bytes), base + span - (aligned + bytes));
        void* chunk = reinterpret_cast<void*>(aligned);
        madvise(chunk, bytes, MADV_HUGEPAGE);
        return chunk;
    }
#endif
    return ::operator new (bytes, std::align_val_t{kLine});
}

void GiveBackChunk(void* chunk, [[maybe_unused]] std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (bytes == SlabPool::kLargestChunk) {
        munmap(chunk, bytes);
        return;
    }
#endif
    ::operator delete (chunk, std::align_val_t{kLine});
}

}  // namespace

SlabPool::SlabPool(std::size_t slotSize) {
    slotSize = RoundUp(slotSize ? slotSize : 1, 16);
    slot_ = slotSize >= kLine ? RoundUp(slotSize, kLine) : slotSize;
}

SlabPool::~SlabPool() {
    while (Chunk* c = chunks_) {
        HOP_UNPOISON(c, c->bytes);
        chunks_ = c->previous;
        GiveBackChunk(c, c->bytes);
    }
}

void SlabPool::Grow() {
    const std::size_t last = chunks_ ? chunks_->bytes : 0;
    std::size_t bytes = last ? last * 2 : kFirstChunk;
    if (bytes > kLargestChunk) bytes = kLargestChunk;
    while (bytes < kHeader + slot_) bytes *= 2;  // a slot bigger than a chunk (not pooled sizes)
    auto* c = static_cast<Chunk*>(TakeChunk(bytes));
    c->previous = chunks_;
    c->bytes = bytes;
    chunks_ = c;
    reserved_ += bytes;
    next_ = reinterpret_cast<char*>(c) + kHeader;
    end_ = next_ + (bytes - kHeader) / slot_ * slot_;
    HOP_POISON(next_, static_cast<std::size_t>(end_ - next_));
}

void* SlabPool::Allocate() {
    // The next object of this size is usually made a while later (after the rest of its object):
    // its slot is fetched now, so that neither the pop nor the constructor waits on memory then.
    if (FreeSlot* f = free_) {
        HOP_UNPOISON(f, slot_);
        free_ = f->next;
        if (free_) __builtin_prefetch(free_, 1);
        return f;
    }
    if (next_ == end_) Grow();
    void* p = next_;
    next_ += slot_;
    if (next_ != end_) __builtin_prefetch(next_, 1);
    HOP_UNPOISON(p, slot_);
    return p;
}

void SlabPool::Free(void* p) noexcept {
    if (!p) return;
    auto* f = static_cast<FreeSlot*>(p);
    f->next = free_;
    free_ = f;
    HOP_POISON(p, slot_);
}

#if HOP_ADDRESS_SANITIZER

void* PoolAllocate(std::size_t size, PoolSet) { return ::operator new(size); }
void PoolFree(void* p, std::size_t, PoolSet) noexcept { ::operator delete(p); }

#else

namespace {

constexpr std::size_t kClasses = kMaxPooledSize / 16;

// One pool per size class, made on first use; never destroyed (objects may be freed as late as
// the destructors of statics).
struct Pools {
    alignas(SlabPool) unsigned char storage[kClasses][sizeof(SlabPool)];
    bool made[kClasses] = {};
    SlabPool& For(std::size_t size) {
        const std::size_t c = (size + 15) / 16 - 1;
        auto* pool = reinterpret_cast<SlabPool*>(storage[c]);
        if (!made[c]) {
            new (pool) SlabPool((c + 1) * 16);
            made[c] = true;
        }
        return *pool;
    }
};

// This thread's pools of one set.
Pools& ThreadPools(PoolSet set) {
    thread_local Pools* pools[2] = {};
    Pools*& p = pools[set == PoolSet::kObjects ? 0 : 1];
    if (!p) p = new Pools();
    return *p;
}

}  // namespace

void* PoolAllocate(std::size_t size, PoolSet set) {
    if (size == 0 || size > kMaxPooledSize) return ::operator new(size);
    return ThreadPools(set).For(size).Allocate();
}

void PoolFree(void* p, std::size_t size, PoolSet set) noexcept {
    if (!p) return;
    if (size == 0 || size > kMaxPooledSize) {
        ::operator delete(p);
        return;
    }
    ThreadPools(set).For(size).Free(p);
}

#endif

}  // namespace hop
