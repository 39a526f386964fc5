/*
 * Replaces the global operator new and delete so that a test can measure how many heap allocations
 * a stretch of code makes. The new forms bump a per-thread counter while counting is on, then take
 * memory from the C allocator, and the delete forms hand it back with std::free. AllocCounter
 * switches counting on for its lifetime and reports the growth of the counter since it was
 * constructed.
 */
#include "common/alloc_counter.h"

#include <cstdlib>
#include <new>

namespace {
thread_local bool gCounting = false;
// Never reset: a counter object subtracts the value it saw at construction, so nested counters do
// not disturb one another.
thread_local std::size_t gCount = 0;

void* Allocate(std::size_t n) {
    if (gCounting) ++gCount;
    // operator new must return a non-null pointer even for zero bytes, while malloc(0) may return
    // null, which would be mistaken for exhaustion here.
    if (n == 0) n = 1;
    if (void* p = std::malloc(n)) return p;
    throw std::bad_alloc();
}
void* AllocateAligned(std::size_t n, std::align_val_t a) {
    if (gCounting) ++gCount;
    std::size_t al = static_cast<std::size_t>(a);
    // aligned_alloc wants a size that is a multiple of the alignment, so round up: 20 bytes at
    // alignment 16 become 35 / 16 * 16 = 32. Zero bytes round to 0, and the call below then asks
    // for one full alignment unit.
    std::size_t size = (n + al - 1) / al * al;
    if (void* p = std::aligned_alloc(al, size ? size : al)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
// The nothrow forms (used by std::stable_sort's buffer) must come from the same allocator as the
// deletes below.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    if (gCounting) ++gCount;
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    if (gCounting) ++gCount;
    return std::malloc(n ? n : 1);
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        // AllocateAligned does the counting, so adding to gCount here as well would count the
        // request twice.
        return AllocateAligned(n, a);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(n, a);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace hop::test {

AllocCounter::AllocCounter() : start_(gCount), wasCounting_(gCounting) { gCounting = true; }
// Restores the earlier state instead of clearing it, so that an inner counter going out of scope
// leaves an outer one still counting.
AllocCounter::~AllocCounter() { gCounting = wasCounting_; }
std::size_t AllocCounter::allocations() const { return gCount - start_; }

}  // namespace hop::test
