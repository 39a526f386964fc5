#pragma once
/// \file
/// Pooled storage for engine objects (scene objects, components, the anchors their handles share).
///
/// A SlabPool hands out slots of one size, cut from chunks in address order, and keeps freed slots
/// on a free list for the next object of that size. Objects made together therefore sit side by
/// side, and a frame's pass over them (the behaviours of the Update list, their transforms) walks
/// memory forwards instead of hopping across the general heap, which at 100,000 objects is what
/// the pass waits on. Slots of 64 bytes or more are 64-byte aligned and a whole number of cache
/// lines long, so a field sits on the same line of its slot in every object. Chunks grow from
/// 16 KiB, doubling, up to 2 MiB; on Linux those are 2 MiB aligned and asked to be backed by huge
/// pages (one TLB entry then maps thousands of objects; the game's few hundred objects never get
/// that far).
///
/// PoolAllocate / PoolFree serve any size: each size class (the size rounded up to 16 bytes, up to
/// kMaxPooledSize) has its own SlabPool, so types of different sizes do not interleave. Objects
/// and the blocks that keep their bookkeeping (handle anchors, component lists; PoolAllocator) have
/// separate sets of pools, so the anchors made along with objects of the same size do not sit
/// between them. The pools
/// are per thread, and their chunks are kept until the process ends: a slot freed on another
/// thread joins that thread's free list. The freeing call must pass the size the allocation asked
/// for (sized delete does).
///
/// Under AddressSanitizer PoolAllocate and PoolFree are plain new and delete, so a use after free
/// of an engine object is still caught at once; a SlabPool used directly poisons its free slots.
#include <cstddef>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define HOP_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOP_ADDRESS_SANITIZER 1
#endif
#endif

namespace hop {

/// False under AddressSanitizer, where PoolAllocate is plain new.
#if HOP_ADDRESS_SANITIZER
inline constexpr bool kObjectsPooled = false;
#else
inline constexpr bool kObjectsPooled = true;
#endif

/// A pool of equal-sized slots, taken from chunks that grow (see the file's description).
class SlabPool {
  public:
    /// `slotSize` is rounded up as described above.
    explicit SlabPool(std::size_t slotSize);
    ~SlabPool();
    SlabPool(const SlabPool&) = delete;
    SlabPool& operator=(const SlabPool&) = delete;

    /// A slot.
    void* Allocate();
    /// Gives a slot back.
    void Free(void* p) noexcept;

    /// Bytes per slot.
    std::size_t slotSize() const { return slot_; }
    /// Bytes of the chunks taken so far (headers included).
    std::size_t reserved() const { return reserved_; }

    static constexpr std::size_t kFirstChunk = 16 * 1024;          ///< bytes of the first chunk
    static constexpr std::size_t kLargestChunk = 2 * 1024 * 1024;  ///< chunks grow up to this

  private:
    struct FreeSlot {
        FreeSlot* next;
    };
    struct Chunk {
        Chunk* previous;
        std::size_t bytes;
    };
    void Grow();

    std::size_t slot_;
    FreeSlot* free_ = nullptr;
    char* next_ = nullptr;  ///< the current chunk's first slot never handed out
    char* end_ = nullptr;
    Chunk* chunks_ = nullptr;
    std::size_t reserved_ = 0;
};

/// Larger allocations come from the global allocator.
inline constexpr std::size_t kMaxPooledSize = 2048;

/// Which set of pools an allocation comes from.
enum class PoolSet : unsigned char { kObjects, kBookkeeping };

/// `size` bytes from the pool of that size in `set`.
void* PoolAllocate(std::size_t size, PoolSet set = PoolSet::kObjects);
/// Gives back memory from PoolAllocate (the same size and set).
void PoolFree(void* p, std::size_t size, PoolSet set = PoolSet::kObjects) noexcept;

/// An allocator over the bookkeeping pools, for std::allocate_shared and containers.
template <class T>
struct PoolAllocator {
    using value_type = T;  ///< what it allocates
    PoolAllocator() = default;
    /// Rebinding: allocators of every type are interchangeable.
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) {}
    /// Room for `n` T.
    T* allocate(std::size_t n) {
        return static_cast<T*>(PoolAllocate(n * sizeof(T), PoolSet::kBookkeeping));
    }
    /// Gives back room for `n` T.
    void deallocate(T* p, std::size_t n) noexcept {
        PoolFree(p, n * sizeof(T), PoolSet::kBookkeeping);
    }
    /// Always equal.
    template <class U>
    bool operator==(const PoolAllocator<U>&) const {
        return true;
    }
};

}  // namespace hop
