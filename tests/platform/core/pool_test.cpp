// The pools engine objects are allocated from: slot sizes and alignment, reuse, growth, and the
// layout the frame's passes rely on (objects of one type made in a row lie in order).
#include "hop/platform/core/pool.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "common/engine_fixture.h"

#if HOP_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace hop::test {
namespace {

std::uintptr_t Address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

TEST(SlabPoolTest, SlotSizesAndAlignment) {
    struct Case {
        std::size_t asked, slot, alignment;
    };
    for (const Case c : {Case{1, 16, 16}, Case{24, 32, 16}, Case{48, 48, 16}, Case{64, 64, 64},
                         Case{65, 128, 64}, Case{120, 128, 64}, Case{336, 384, 64}}) {
        SlabPool pool(c.asked);
        EXPECT_EQ(pool.slotSize(), c.slot) << c.asked;
        void* a = pool.Allocate();
        void* b = pool.Allocate();
        EXPECT_EQ(Address(a) % c.alignment, 0u) << c.asked;
        EXPECT_EQ(Address(b) - Address(a), c.slot) << "consecutive slots, in address order";
        std::memset(a, 0xAB, c.asked);
        std::memset(b, 0xCD, c.asked);
        EXPECT_EQ(static_cast<unsigned char*>(a)[c.asked - 1], 0xAB);
        pool.Free(a);
        pool.Free(b);
    }
}

TEST(SlabPoolTest, FreedSlotsAreReusedAndChunksGrowToTheLargest) {
    SlabPool pool(100);
    std::vector<void*> slots;
    std::set<void*> distinct;
    for (int i = 0; i < 40000; ++i) {  // 5 MB of slots: past the largest chunk size twice
        void* p = pool.Allocate();
        ASSERT_EQ(Address(p) % 64, 0u);
        std::memset(p, i & 0xFF, pool.slotSize());
        slots.push_back(p);
        distinct.insert(p);
    }
    EXPECT_EQ(distinct.size(), slots.size()) << "no slot handed out twice";
    const std::size_t reserved = pool.reserved();
    EXPECT_GE(reserved, 40000 * pool.slotSize());
    EXPECT_LE(reserved, 40000 * pool.slotSize() + 2 * SlabPool::kLargestChunk)
        << "chunks double up to the largest size, then stay there";

    pool.Free(slots[7]);
    pool.Free(slots[3]);
    EXPECT_EQ(pool.Allocate(), slots[3]) << "the last freed slot goes first";
    EXPECT_EQ(pool.Allocate(), slots[7]);
    EXPECT_EQ(pool.reserved(), reserved) << "reuse takes no new chunk";
    for (void* p : slots) pool.Free(p);
}

#if HOP_ADDRESS_SANITIZER
TEST(SlabPoolTest, FreeAndUnusedSlotsArePoisoned) {
    SlabPool pool(64);
    void* a = pool.Allocate();
    void* b = pool.Allocate();
    EXPECT_FALSE(__asan_address_is_poisoned(a));
    EXPECT_TRUE(__asan_address_is_poisoned(static_cast<char*>(b) + 64)) << "not yet handed out";
    pool.Free(a);
    EXPECT_TRUE(__asan_address_is_poisoned(static_cast<char*>(a) + 8));
    EXPECT_EQ(pool.Allocate(), a);
    EXPECT_FALSE(__asan_address_is_poisoned(static_cast<char*>(a) + 63));
    pool.Free(a);
    pool.Free(b);
}
#endif

TEST(PoolTest, SizesOutsideThePoolsAndFreesFromAnotherThread) {
    for (std::size_t size : {std::size_t{0}, kMaxPooledSize + 1, std::size_t{1} << 20}) {
        void* p = PoolAllocate(size);
        ASSERT_NE(p, nullptr);
        std::memset(p, 1, size);
        PoolFree(p, size);
    }
    // A slot made on one thread and freed on another joins that thread's free list.
    void* made = nullptr;
    std::thread([&] { made = PoolAllocate(200); }).join();
    PoolFree(made, 200);
    if (kObjectsPooled) {
        EXPECT_EQ(PoolAllocate(200), made);
        PoolFree(made, 200);
    }
}

class Payload : public Behaviour {
  public:
    double values[9] = {};
    void Update() override { values[0] += 1; }
};
class Marker : public Behaviour {};

TEST_F(EngineTest, ComponentsOfOneTypeMadeInARowLieInOrder) {
    if (!kObjectsPooled) GTEST_SKIP() << "plain new under AddressSanitizer";
    auto sizeClass = [](std::size_t n) { return (n + 15) / 16; };
    for (std::size_t other : {sizeof(GameObject), sizeof(Transform), sizeof(Marker)})
        ASSERT_NE(sizeClass(sizeof(Payload)), sizeClass(other)) << "the test needs its own pool";
    // Objects, transforms and two behaviour types made interleaved: each type's own pool keeps
    // the payloads one slot apart.
    std::vector<Payload*> made;
    for (int i = 0; i < 300; ++i) {
        GameObject* go = Make("o");
        go->AddComponent<Marker>();
        made.push_back(go->AddComponent<Payload>());
    }
    const std::size_t slot = SlabPool(sizeof(Payload)).slotSize();
    std::size_t steps = 0;
    for (std::size_t i = 1; i < made.size(); ++i) {
        EXPECT_EQ(Address(made[i]) % 64, 0u);
        if (Address(made[i]) - Address(made[i - 1]) == slot) ++steps;
    }
    EXPECT_GE(steps, made.size() - 4) << "one slot each, except where a new chunk begins";
}

// A pass reads a behaviour's flags, its transform pointer and its first fields: with a few fields
// of its own a behaviour fits one cache line, and those made in a row, each on its own object,
// take consecutive lines (the anchors made with them, of the same size, are pooled apart).
class OneLine : public Behaviour {
  public:
    float phase = 0;
    void Update() override { phase += 1; }
};

TEST_F(EngineTest, ABehaviourWithAFewFieldsFitsOneLineAndTheyLieInARow) {
    if (sizeof(void*) != 8) GTEST_SKIP() << "sized for 64-bit pointers";
    EXPECT_LE(sizeof(OneLine), 64u);
    if (!kObjectsPooled) GTEST_SKIP() << "plain new under AddressSanitizer";
    // Sorted: slots freed by earlier objects of this size are reused in the order they were freed.
    std::vector<std::uintptr_t> made;
    for (int i = 0; i < 300; ++i) made.push_back(Address(Make("o")->AddComponent<OneLine>()));
    std::sort(made.begin(), made.end());
    std::size_t steps = 0;
    for (std::size_t i = 1; i < made.size(); ++i)
        if (made[i] - made[i - 1] == 64) ++steps;
    EXPECT_GE(steps, made.size() - 4) << "one line each, except where a new chunk begins";
}

}  // namespace
}  // namespace hop::test
