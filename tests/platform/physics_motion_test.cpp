#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace hop::test {
namespace {

class PhysicsMotionTest : public EngineTest {
protected:
    GameObject* Ball(Vector3 at, Transform* parent = nullptr) {
        GameObject* go = Make("Ball", parent);
        go->transform()->SetPosition(at);
        go->AddComponent<Rigidbody>();
        go->AddComponent<CircleCollider>()->radius = 0.3f;
        return go;
    }
    // Distance fallen from rest after n steps of dt under g: the solver's discrete sum.
    static float DiscreteFall(float g, float dt, int n) { return g * dt * dt * n * (n + 1) / 2.0f; }
};

TEST_F(PhysicsMotionTest, BallFallsTheDistanceTheSolverGives) {
    Physics::SetGravity({0, -25, 0});
    GameObject* ball = Ball({0, 10, 0});
    engine->RunFrames(60);
    const float fallen = 10.0f - ball->transform()->position().y;
    EXPECT_NEAR(fallen, DiscreteFall(25, 1 / 60.0f, 60), 1e-3f);
    EXPECT_NEAR(fallen, 12.5f, 0.25f);  // continuous g t^2 / 2 within the step's error
    EXPECT_NEAR(ball->GetComponent<Rigidbody>()->velocity().y, -25.0f, 1e-3f);
}

}  // namespace
}  // namespace hop::test
