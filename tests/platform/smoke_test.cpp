/*
 * Counts updates over three frames, then requires the fourth to allocate nothing; the earlier
 * frames leave room for one-time allocations such as buffers growing.
 */
#include "common/alloc_counter.h"
#include "common/engine_fixture.h"

namespace hop::test {
namespace {

class Counter : public Behaviour {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

using SmokeTest = EngineTest;

TEST_F(SmokeTest, FramesRunAndSteadyFrameAllocatesNothing) {
    auto* c = Make("A")->AddComponent<Counter>();
    engine->RunFrames(3);
    EXPECT_EQ(c->updates, 3);
    AllocCounter count;
    engine->Frame();
    EXPECT_EQ(count.allocations(), 0u);
}

}  // namespace
}  // namespace hop::test
