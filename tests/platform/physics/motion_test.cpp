/*
 * Runs rigidbodies and colliders through whole engine frames and compares the resulting positions
 * and velocities with numbers worked out from gravity, step length and step count. The fixture
 * fixes gravity and supplies builders for balls and boxes; a test then changes velocity,
 * constraints, forces or transforms between frames and reads the pose back from the object's
 * transform. Falls are compared with the solver's discrete sum, because the continuous formula is
 * off by more than the tight tolerances allow. Other tests cover the number of steps per frame,
 * loading from a scene file, collider bounds and heap use in steady frames.
 */
#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include "common/alloc_counter.h"
#include "common/engine_fixture.h"
#include "hop/platform/data/scene_loader.h"
#include "hop/platform/physics/collider.h"
#include "hop/platform/physics/physics.h"
#include "hop/platform/physics/physics_world.h"
#include "hop/platform/physics/rigidbody.h"

namespace hop::test {
namespace {

// The fixed physics step. With the default frame the engine takes one such step per frame, so n
// frames are n steps in the sums below.
constexpr float kDt = 1 / 60.0f;

class PhysicsMotionTest : public EngineTest {
  protected:
    // Gravity of 25 is behind the expected numbers in this file: 25 / 60 = 0.4167 is the speed
    // gained per step. Changing it means working out the apex, fall and force values again.
    void SetUp() override {
        EngineTest::SetUp();
        Physics::SetGravity({0, -25, 0});
    }
    // The position is a world position even when a parent is given. The radius of 0.3 is part of
    // the expected resting heights, so a ball on a surface at height h has its centre at h + 0.3.
    GameObject* Ball(Vector3 at, Transform* parent = nullptr) {
        GameObject* go = Make("Ball", parent);
        go->transform()->SetPosition(at);
        go->AddComponent<Rigidbody>();
        go->AddComponent<CircleCollider>()->radius = 0.3f;
        return go;
    }
    // Without a Rigidbody the box is a static collider. The position is its centre, so its top
    // face lies half of size.y above it.
    GameObject* Box(const char* name, Vector3 at, Vector3 size) {
        GameObject* go = Make(name);
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>()->size = size;
        return go;
    }
    // Distance fallen from rest after n steps of dt under g: the solver's discrete sum.
    static float DiscreteFall(float g, float dt, int n) { return g * dt * dt * n * (n + 1) / 2.0f; }
};

// Sixty frames make one second. Each step adds to the velocity first and then moves by the new
// velocity, so step k moves the ball 25 k dt^2, and the velocity ends at -25 * 60 / 60 = -25.
TEST_F(PhysicsMotionTest, BallFallsTheDistanceTheSolverGives) {
    GameObject* ball = Ball({0, 10, 0});
    engine->RunFrames(60);
    const float fallen = 10.0f - ball->transform()->position().y;
    EXPECT_NEAR(fallen, DiscreteFall(25, kDt, 60), 1e-3f);
    // The discrete sum is 25 * 60 * 61 / 2 / 3600 = 12.71, which is 0.21 more than the continuous
    // 12.5.
    EXPECT_NEAR(fallen, 12.5f, 0.25f);  // continuous g t^2 / 2 within the step's error
    EXPECT_NEAR(ball->GetComponent<Rigidbody>()->velocity().y, -25.0f, 1e-3f);
    EXPECT_EQ(ball->transform()->position().z, 0.0f);
}

// Box2D times every phase of a step for its profile; the engine replaces its timer with one
// that reads no clock, so a busy step (hundreds of bodies in contact) reports zero time.
TEST_F(PhysicsMotionTest, TheStepReadsNoClock) {
    // The floor spans x from -20 to 20, wide enough for balls placed from -15 to 14.9.
    Box("Floor", {0, -1, 0}, {40, 1, 1});
    // Five rows, 0.7 apart in height. Balls in the same row are 0.5 apart but 0.6 wide, so
    // neighbours overlap from the start and the solver has contacts to work on at once.
    for (int i = 0; i < 300; ++i)
        Ball({-15.0f + 0.1f * static_cast<float>(i), 0.3f + 0.7f * static_cast<float>(i % 5), 0});
    engine->RunFrames(30);
    // Box2D keeps the profile of the latest step, so this looks at the last of the 30 frames.
    const b2Profile& p = PhysicsWorld::Current()->world().GetProfile();
    for (float phase : {p.step, p.collide, p.solve, p.solveInit, p.solveVelocity, p.solvePosition,
                        p.broadphase, p.solveTOI})
        EXPECT_EQ(phase, 0.0f);
}

// Starting at 10 and losing 0.4167 per step, the ball still rises in step 23 and has no speed left
// in step 24. The 23 rises add up to (230 - 115) / 60 = 1.917, a little under the continuous 2.
TEST_F(PhysicsMotionTest, JumpVelocityReachesTheExpectedApex) {
    GameObject* ball = Ball({0, 0, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetVelocity({0, 10, 0});
    float apex = 0;
    int apexFrame = 0;
    for (int i = 1; i <= 60; ++i) {
        engine->Frame();
        // The strict comparison keeps the first frame that reaches the top. Rounding decides
        // whether the nearly motionless step 24 counts as higher, hence the tolerance of one frame
        // on apexFrame.
        if (ball->transform()->position().y > apex) {
            apex = ball->transform()->position().y;
            apexFrame = i;
        }
    }
    // v^2 / 2g = 2 in continuous time; the discrete rise is sum of (10 - 25 k dt) dt.
    float discrete = 0;
    for (int k = 1; 10 - 25 * k * kDt > 0; ++k) discrete += (10 - 25 * k * kDt) * kDt;
    EXPECT_NEAR(apex, discrete, 1e-3f);
    EXPECT_NEAR(apex, 2.0f, 0.1f);
    EXPECT_NEAR(apexFrame, 24, 1);  // 10 / 25 s
}

// Frame time that does not fill a step is carried over: frames of 1/120 s give 0, 1, 0, 1 steps. A
// frame of 0.5 s would need 30 steps and is cut to kMaxStepsPerFrame, and the frame after it is
// held to the same bound.
TEST_F(PhysicsMotionTest, FixedStepsFollowTheFrameTimeUpToTheBound) {
    auto* world = engine->GetSystem<PhysicsWorld>();
    ASSERT_NE(world, nullptr);
    struct Case {
        float frame;
        std::vector<int> steps;
    };
    const Case cases[] = {
        {1 / 60.0f, {1, 1, 1}},
        {1 / 30.0f, {2, 2}},
        {1 / 120.0f, {0, 1, 0, 1}},
        {0.5f, {PhysicsWorld::kMaxStepsPerFrame, PhysicsWorld::kMaxStepsPerFrame}},  // bounded
    };
    for (const Case& c : cases) {
        // A new engine per case starts with no carried time, so one case cannot shift the step
        // counts of the next. The world has to be fetched again, since the earlier pointer belongs
        // to the engine that was just replaced.
        engine = std::make_unique<Engine>();
        engine->CreateScene();
        world = engine->GetSystem<PhysicsWorld>();
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            engine->Frame(c.frame);
            EXPECT_EQ(world->stepsLastFrame(), c.steps[i]) << "frame " << c.frame << " #" << i;
        }
    }
}

// After 20 steps the ball falls at 25 * 20 / 60 = 8.33, so there is real motion to stop. The
// velocity must read zero right after SetConstraints, before any frame runs, and the position must
// then stay exactly equal rather than merely close.
TEST_F(PhysicsMotionTest, FreezeAllStopsTheBallInTheSameStepAndKeepsIt) {
    GameObject* ball = Ball({0, 5, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    engine->RunFrames(20);
    ASSERT_LT(rb->velocity().y, -5.0f);
    const Vector3 at = ball->transform()->position();
    rb->SetConstraints(RigidbodyConstraints::FreezeAll);
    EXPECT_EQ(rb->velocity(), Vector3::zero());
    engine->Frame();
    EXPECT_EQ(ball->transform()->position().y, at.y);
    engine->RunFrames(30);
    EXPECT_EQ(ball->transform()->position().x, at.x);
    EXPECT_EQ(ball->transform()->position().y, at.y);
    EXPECT_EQ(rb->velocity(), Vector3::zero());
    // Velocity set on a frozen axis is dropped; thawing lets gravity act again.
    rb->SetVelocity({0, 10, 0});
    engine->Frame();
    EXPECT_EQ(ball->transform()->position().y, at.y);
    // One step from rest moves the ball only 25 / 3600 = 0.007, so the check asks for any fall at
    // all. A leftover of the dropped upward velocity would make it rise instead.
    rb->SetConstraints(RigidbodyConstraints::None);
    engine->Frame();
    EXPECT_LT(ball->transform()->position().y, at.y);
}

// The parent moves 7 / 60 = 0.117 per frame, taking the ball from x = -1.5 to 2.0 in 30 frames,
// while gravity drops it by 25 * 465 / 3600 = 3.23.
TEST_F(PhysicsMotionTest, ChildOfAMovingParentFollowsItInXWhileFallingInY) {
    GameObject* scroller = Make("Scroller");
    GameObject* ball = Ball({-1.5f, 4, 0}, scroller->transform());
    auto* rb = ball->GetComponent<Rigidbody>();
    // Freezing X stops the solver from moving the ball sideways, yet the parent's movement must
    // still carry it. Y stays free for the fall.
    rb->SetConstraints(RigidbodyConstraints::FreezePositionX |
                       RigidbodyConstraints::FreezeRotation);
    for (int i = 1; i <= 30; ++i) {
        scroller->transform()->Translate(7 * kDt, 0,
                                         0);  // what the scene controller does in Update
        engine->Frame();
        // The step of frame i sees the parent as it was moved in frame i - 1.
        EXPECT_NEAR(ball->transform()->position().x, -1.5f + 7 * kDt * i, 1e-4f) << i;
        // The local x must not drift: writing the stepped pose back to a child has to take the
        // parent's current position into account.
        EXPECT_NEAR(ball->transform()->localPosition().x, -1.5f, 1e-4f) << i;
    }
    EXPECT_NEAR(4.0f - ball->transform()->position().y, DiscreteFall(25, kDt, 30), 1e-3f);
    // Being carried by the parent is a change of position, not a velocity of the body.
    EXPECT_EQ(rb->velocity().x, 0.0f);
}

// The ball's centre settles at the box top of 0.5 plus its radius. The tolerance of 0.02 leaves
// room for the slight overlap Box2D permits between touching shapes.
TEST_F(PhysicsMotionTest, ABallRestsOnAStaticBoxAndFollowsItWhenCodeMovesIt) {
    GameObject* ground = Box("Ground", {0, 0, 0}, {10, 1, 1});
    GameObject* ball = Ball({0, 2, 0});
    engine->RunFrames(90);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f + 0.3f, 0.02f);
    // The top drops to -2.5. By now the ball has lain still for about a second, long enough for
    // Box2D to put a resting body to sleep, so it must also start falling again when its support
    // goes away.
    ground->transform()->SetPosition({0, -3, 0});  // a static collider moved by code
    engine->RunFrames(90);
    EXPECT_NEAR(ball->transform()->position().y, -2.5f + 0.3f, 0.02f);
}

// Without gravity the only motion is 3 / 60 = 0.05 per step. After the jump to x = 10 one step
// must give 10.05: the new position replaces the old one and the velocity carries on from there.
TEST_F(PhysicsMotionTest, CodeMovingABodyTeleportsItAndKeepsItsVelocity) {
    GameObject* ball = Ball({0, 0, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->gravityScale = 0;
    rb->SetVelocity({3, 0, 0});
    engine->Frame();
    ball->transform()->SetPosition({10, 5, 2});
    engine->Frame();
    EXPECT_NEAR(ball->transform()->position().x, 10 + 3 * kDt, 1e-4f);
    EXPECT_NEAR(ball->transform()->position().y, 5.0f, 1e-5f);
    EXPECT_EQ(ball->transform()->position().z, 2.0f);  // z is the object's own
}

// Force and Impulse are divided by the mass, Acceleration and VelocityChange are not; Force and
// Acceleration are also multiplied by the step. With 50 and mass 2 that gives 0.417, 0.833, 25 and
// 50 in the order Force, Acceleration, Impulse, VelocityChange.
TEST_F(PhysicsMotionTest, ForcesActByMode) {
    struct Case {
        ForceMode mode;
        float mass;
        float expectedVx;  // after one step
    };
    const Case cases[] = {
        {ForceMode::Force, 1, 50 * kDt},  // a force acts over the step it is given for
        {ForceMode::Force, 2, 25 * kDt}, {ForceMode::Acceleration, 2, 50 * kDt},
        {ForceMode::Impulse, 2, 25},     {ForceMode::VelocityChange, 2, 50},
    };
    for (const Case& c : cases) {
        GameObject* go = Ball({0, 0, 0});
        auto* rb = go->GetComponent<Rigidbody>();
        rb->mass = c.mass;
        rb->useGravity = false;
        // A frame passes between setting the fields and pushing, so the new mass and the lack of
        // gravity are in place when the force arrives.
        engine->Frame();
        rb->AddForce({50, 0, 0}, c.mode);
        engine->Frame();
        EXPECT_NEAR(rb->velocity().x, c.expectedVx, 1e-3f) << static_cast<int>(c.mode);
        engine->Frame();  // a force is not applied again
        EXPECT_NEAR(rb->velocity().x, c.expectedVx, 1e-3f) << static_cast<int>(c.mode);
        // The next case puts its ball at the same spot, where this one would collide with it and
        // disturb the velocity.
        DestroyImmediate(go);
    }
}

// The fields are plain assignments with no call to announce them, so the following frame has to
// pick up their new values. Scale 2 doubles gravity to 50, giving -50 / 60 = -0.833 after one
// step.
TEST_F(PhysicsMotionTest, SettingsChangedByCodeTakeEffect) {
    GameObject* ball = Ball({0, 0, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->gravityScale = 0;
    engine->RunFrames(10);
    EXPECT_EQ(ball->transform()->position().y, 0.0f);
    rb->gravityScale = 2;
    engine->Frame();
    EXPECT_NEAR(rb->velocity().y, -50 * kDt, 1e-4f);
    rb->isKinematic = true;
    // A kinematic body ignores gravity but keeps moving at the velocity it has, so the fall
    // gathered above must be cleared before the body can stand still.
    rb->SetVelocity({0, 0, 0});
    engine->RunFrames(10);
    EXPECT_EQ(rb->velocity().y, 0.0f);
    const float y = ball->transform()->position().y;
    ball->transform()->SetPosition({1, y + 1, 0});
    engine->Frame();
    EXPECT_EQ(ball->transform()->position().y, y + 1);
}

// The collider starts out static and is handed to the body as soon as that is added, with no frame
// in between; removing the body hands it back just as promptly.
TEST_F(PhysicsMotionTest, RigidbodyAddedAfterItsColliderTakesItOver) {
    GameObject* go = Make("Late");
    go->transform()->SetPosition({0, 3, 0});
    auto* col = go->AddComponent<BoxCollider>();
    engine->Frame();
    EXPECT_EQ(col->attachedRigidbody(), nullptr);
    auto* rb = go->AddComponent<Rigidbody>();
    EXPECT_EQ(col->attachedRigidbody(), rb);
    engine->RunFrames(10);
    EXPECT_LT(go->transform()->position().y, 3.0f);
    DestroyImmediate(rb);  // the collider is static again, and stays where it is
    EXPECT_EQ(col->attachedRigidbody(), nullptr);
    const float y = go->transform()->position().y;
    engine->RunFrames(10);
    EXPECT_EQ(go->transform()->position().y, y);
}

TEST_F(PhysicsMotionTest, ComponentsLoadFromASceneFileByName) {
    // The constraints value 64 is the numeric form of FreezeRotationZ. Wall has no position and no
    // Rigidbody, which makes it a static trigger.
    const char* text = R"({ "names": ["phys"], "objects": [
        { "name": "Ball", "position": [1, 2, 0], "components": [
            { "type": "Rigidbody", "mass": 2, "gravityScale": 0.5, "isKinematic": false, "constraints": 64,
              "velocity": [3, 0, 0] },
            { "type": "CircleCollider", "radius": 0.25, "isTrigger": false, "center": [0, 0.1, 0] } ] },
        { "name": "Wall", "layer": 8, "components": [
            { "type": "BoxCollider", "size": [2, 3, 1], "isTrigger": true } ] } ] })";
    // The checks run without a frame, so the loaded values must be readable as soon as the scene
    // is set.
    engine->SetScene(SceneLoader::LoadText(text, "phys.json"));
    Scene* s = engine->activeScene();
    auto* rb = s->Find("Ball")->GetComponent<Rigidbody>();
    auto* circle = s->Find("Ball")->GetComponent<CircleCollider>();
    auto* box = s->Find("Wall")->GetComponent<BoxCollider>();
    ASSERT_TRUE(rb && circle && box);
    EXPECT_EQ(rb->mass, 2.0f);
    EXPECT_EQ(rb->gravityScale, 0.5f);
    EXPECT_EQ(rb->constraints(), RigidbodyConstraints::FreezeRotationZ);
    EXPECT_EQ(rb->velocity(), Vector3(3, 0, 0));
    EXPECT_EQ(circle->radius, 0.25f);
    EXPECT_EQ(circle->center, Vector3(0, 0.1f, 0));
    EXPECT_EQ(circle->attachedRigidbody(), rb);
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->bounds().size(), Vector3(2, 3, 1));
    EXPECT_EQ(circle->TypeName(), "CircleCollider");
    EXPECT_EQ(box->TypeName(), "BoxCollider");
}

// Scale applies before rotation: the 2 x 4 box becomes 4 x 4 and a quarter turn leaves its bounds
// at 4 x 4. In the opposite order they would be 8 x 2.
TEST_F(PhysicsMotionTest, BoundsFollowTheTransform) {
    GameObject* go = Box("B", {1, 2, 3}, {2, 4, 1});
    go->transform()->SetLocalScale({2, 1, 1});
    go->transform()->SetEulerAngles({0, 0, 90});
    Bounds b = go->GetComponent<BoxCollider>()->bounds();
    EXPECT_EQ(b.center, Vector3(1, 2, 3));
    EXPECT_NEAR(b.size().x, 4, 1e-4f);
    EXPECT_NEAR(b.size().y, 4, 1e-4f);
    auto* circle = go->AddComponent<CircleCollider>();
    // The local offset (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 2, 0) and added to (1, 2,
    // 3), giving (1, 4, 3).
    circle->center = {1, 0, 0};
    EXPECT_EQ(circle->bounds().center, Vector3(1, 4, 3));
    EXPECT_NEAR(circle->bounds().size().x, 2, 1e-5f);
}

// Covers a static ground and posts, a parent moved by code and a ball whose velocity is renewed
// six times, so the count includes the work of syncing moved objects as well as stepping.
TEST_F(PhysicsMotionTest, SteadyFramesAllocateNothing) {
    Box("Ground", {0, -1, 0}, {40, 1, 1});
    for (int i = 0; i < 10; ++i) Box("Post", {i * 3.0f, 2, 0}, {0.5f, 0.5f, 1});
    GameObject* scroller = Make("Scroller");
    GameObject* ball = Ball({0, 0, 0}, scroller->transform());
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetConstraints(RigidbodyConstraints::FreezePositionX);
    // These frames let buffers that grow on first use reach their size before counting starts.
    engine->RunFrames(30);
    AllocCounter count;
    for (int i = 0; i < 120; ++i) {
        scroller->transform()->Translate(0.1f, 0, 0);
        if (i % 20 == 0) rb->SetVelocity({0, 10, 0});
        engine->Frame();
    }
    EXPECT_EQ(count.allocations(), 0u);
}

}  // namespace
}  // namespace hop::test
