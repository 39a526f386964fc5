// The tracker's per-frame update allocates nothing, with every touch record in use and the
// handlers moving the colliders they hold (so the registry re-reads and re-files them).
#include "common/alloc_counter.h"
#include "hop/platform/physics/collider.h"
#include "input/touch_fixture.h"

namespace hop::test {
namespace {

using FrameAllocTest = TouchTest;

TEST_F(FrameAllocTest, EightTouchesDownAllocateNothing) {
    int raised = 0;
    bool up[8] = {};
    for (int i = 0; i < 8; ++i) {
        ObserverCollider* c =
            Button("btn", {4.f + 2 * static_cast<float>(i), 5, static_cast<float>(i % 3)});
        c->gameObject()->AddComponent<BoxCollider>();  // also found by the physics ray
        for (ObserverColliderTouchEvent* e :
             {&c->TouchDown, &c->BeginMove, &c->Moving, &c->TouchUp})
            *e += ObserverColliderTouchEventHandler::FromCallable(
                [&raised](ObserverTouch&) { ++raised; });
        // Each move nudges the collider up and back and grows or shrinks its box in turn.
        c->Moving += ObserverColliderTouchEventHandler::FromCallable([c, &up, i](ObserverTouch&) {
            const float step = up[i] ? 0.25f : -0.25f;
            up[i] = !up[i];
            c->transform()->Translate(0, step, 0);
            c->SetColliderSize(c->ColliderSize() + Vector3(step, 0, 0));
        });
    }
    for (int i = 0; i < 40; ++i) Button("extra", {-20.f - static_cast<float>(i), 0, 0});
    observer->NCMoving +=
        ObserverColliderTouchEventHandler::FromCallable([&raised](ObserverTouch&) { ++raised; });
    for (int f = 0; f < 8; ++f) Down(f, 4.f + 2 * static_cast<float>(f), 5);
    engine->RunFrames(3);
    ASSERT_EQ(observer->GetNextTouch(6), 7);

    for (bool physics : {false, true}) {
        observer->UsePhysics = physics;
        engine->Frame();
        AllocCounter count;
        for (int frame = 0; frame < 10; ++frame) {
            for (int f = 0; f < 8; f += 2)
                MoveTo(f, 4.f + 2 * static_cast<float>(f),
                       5.f + 0.0625f * static_cast<float>(frame % 4));
            engine->Frame();
        }
        EXPECT_EQ(count.allocations(), 0u) << (physics ? "with" : "without") << " the physics ray";
    }
    EXPECT_GT(raised, 8);
}

}  // namespace
}  // namespace hop::test
