// Poses set by code reach Box2D before the next step, also when they are set after the world
// was last brought up to date (by a step, or by a query that syncs first), and a body that did
// not move is left where it is.
#include <box2d/b2_body.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "common/alloc_counter.h"
#include "common/engine_fixture.h"
#include "hop/platform/physics/collider.h"
#include "hop/platform/physics/physics.h"
#include "hop/platform/physics/physics_world.h"
#include "hop/platform/physics/rigidbody.h"

namespace hop::test {
namespace {

// A ray along the view axis through (x, y): the query syncs the world first.
bool HitsAt(float x, float y) {
    RaycastHit hits[4];
    return Physics::RaycastNonAlloc(Ray({x, y, -10}, {0, 0, 1}), hits, 4, 100) > 0;
}

struct ScriptMove {
    const char* what;
    bool kinematic;  // else a static collider (no Rigidbody)
    bool parented;   // the collider's object is a child, and its parent is moved
    // What runs between the world's last sync and the move.
    std::function<void()> before;
};

void PrintTo(const ScriptMove& m, std::ostream* os) { *os << m.what; }

class PhysicsSyncTest : public EngineTest, public ::testing::WithParamInterface<ScriptMove> {};

TEST_P(PhysicsSyncTest, AMoveAfterTheLastSyncLandsBeforeTheNextStep) {
    const ScriptMove& m = GetParam();
    Physics::SetGravity({0, 0, 0});
    GameObject* root = Make("Root");
    GameObject* go = m.parented ? Make("Part", root->transform()) : root;
    go->transform()->SetPosition({1, 1, 0});
    if (m.kinematic) go->AddComponent<Rigidbody>()->isKinematic = true;
    go->AddComponent<BoxCollider>();
    engine->RunFrames(3);
    ASSERT_TRUE(HitsAt(1, 1));

    m.before();
    (m.parented ? root : go)->transform()->Translate(5, 0, 0);
    ASSERT_TRUE(HitsAt(6, 1)) << "a query sees the move at once";
    EXPECT_FALSE(HitsAt(1, 1));
    // Moved again after that query's sync: the step must still take it up.
    (m.parented ? root : go)->transform()->Translate(0, 5, 0);
    engine->Frame();
    if (auto* rb = go->GetComponent<Rigidbody>()) {
        const b2Vec2 p = rb->body()->GetPosition();
        EXPECT_EQ(p.x, 6.0f);
        EXPECT_EQ(p.y, 6.0f);
        EXPECT_EQ(rb->velocity(), Vector3::zero()) << "a teleport gives no speed";
    }
    EXPECT_TRUE(HitsAt(6, 6));
    EXPECT_FALSE(HitsAt(6, 1));
    EXPECT_EQ(go->transform()->position(), (Vector3{6, 6, 0})) << "the step keeps the move";
}

INSTANTIATE_TEST_SUITE_P(
    Moves, PhysicsSyncTest,
    ::testing::Values(ScriptMove{"KinematicAfterAStep", true, false, [] {}},
                      ScriptMove{"KinematicAfterAQuery", true, false, [] { HitsAt(0, 0); }},
                      ScriptMove{"KinematicChildAfterAQuery", true, true, [] { HitsAt(0, 0); }},
                      ScriptMove{"StaticAfterAQuery", false, false, [] { HitsAt(0, 0); }},
                      ScriptMove{"StaticChildAfterAQuery", false, true, [] { HitsAt(0, 0); }}),
    [](const auto& info) { return std::string(info.param.what); });

using PhysicsSteadyTest = EngineTest;

// Frames with a moving body, a body at rest and a static collider moved by code allocate
// nothing; each ends where it should.
TEST_F(PhysicsSteadyTest, FramesMoveWhatMovedAndAllocateNothing) {
    Physics::SetGravity({0, 0, 0});
    GameObject* mover = Make("Mover");
    auto* moving = mover->AddComponent<Rigidbody>();
    moving->isKinematic = true;
    moving->SetVelocity({1, 0, 0});
    mover->AddComponent<BoxCollider>();
    GameObject* still = Make("Still");
    still->transform()->SetPosition({0, 5, 0});
    auto* resting = still->AddComponent<Rigidbody>();
    resting->isKinematic = true;
    still->AddComponent<BoxCollider>();
    GameObject* scrolled = Make("Scrolled");
    scrolled->AddComponent<BoxCollider>();
    engine->RunFrames(3);

    const b2Vec2 stillAt = resting->body()->GetPosition();
    const float moverFrom = mover->transform()->position().x;
    AllocCounter count;
    for (int i = 0; i < 60; ++i) {
        scrolled->transform()->Translate(0.1f, 0, 0);
        engine->Frame();
    }
    EXPECT_EQ(count.allocations(), 0u);
    EXPECT_NEAR(mover->transform()->position().x - moverFrom, 1.0f, 1e-3f);
    EXPECT_EQ(resting->body()->GetPosition().x, stillAt.x);
    EXPECT_EQ(resting->body()->GetPosition().y, stillAt.y);
    EXPECT_TRUE(HitsAt(scrolled->transform()->position().x, 0));
}

}  // namespace
}  // namespace hop::test
