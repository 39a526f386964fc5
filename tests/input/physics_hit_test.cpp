// The physics ray candidate of the built-in hit test and its choice against the registry.
#include <gmock/gmock.h>

#include "hop/platform/physics/collider.h"
#include "input/touch_fixture.h"

namespace hop::test {
namespace {

class PhysicsHitTest : public TouchTest {
  protected:
    void SetUp() override {
        TouchTest::SetUp();
        observer->UsePhysics = true;
    }
    // An object found only by the ray: a box collider, and a touchable collider of zero size.
    ObserverCollider* PhysicsButton(const char* name, Vector3 pos) {
        GameObject* go = Make(name);
        go->transform()->SetPosition(pos);
        go->AddComponent<BoxCollider>()->size = {2, 1, 1};
        return go->AddComponent<ObserverCollider>();
    }
    // Presses at (10, 5) and returns the record, still held.
    const ObserverTouch& Press() {
        Down(1, 10, 5);
        Frame();
        return observer->Touches()[0];
    }
    void Release() {
        Up(1);
        Frame();
    }
};

TEST_F(PhysicsHitTest, GreatestZAcceptableHitIsThePhysicsCandidate) {
    PhysicsButton("near", {10, 5, -2});
    PhysicsButton("far", {10, 5, 2});
    PhysicsButton("disabled", {10, 5, 3})->SetEnabled(false);
    GameObject* plain = Make("plainBox");  // no touchable collider
    plain->transform()->SetPosition({10, 5, 4});
    plain->AddComponent<BoxCollider>();
    ObserverCollider* masked = PhysicsButton("masked", {10, 5, 2.5f});
    masked->gameObject()->layer = 9;
    observer->LayerMask = ~(1 << 9);
    Frame();

    const ObserverTouch& t = Press();
    ASSERT_TRUE(t.TouchCollider);
    EXPECT_EQ(t.TouchCollider->gameObject()->name, "far");
    EXPECT_TRUE(t.IsPhysics);
    ASSERT_TRUE(t.Hit.collider);
    EXPECT_EQ(t.Hit.collider->gameObject()->name, "far");
    EXPECT_FLOAT_EQ(t.Hit.point.z, 2);
    Release();

    observer->UsePhysics = false;
    EXPECT_EQ(PressAt(10, 5), "") << "zero-size colliders are never hit by the registry test";
}

TEST_F(PhysicsHitTest, RegistryWinsTiesAndOutputsSurviveAMiss) {
    ObserverCollider* ray = PhysicsButton("ray", {10, 5, 0});
    Button("registry", {10, 5, 0});
    Frame();
    struct Case {
        float rayZ;
        const char* winner;
        bool isPhysics;
    };
    for (Case c : {Case{0, "registry", false}, Case{-1, "ray", true}, Case{1, "registry", false},
                   Case{-0.5f, "ray", true}}) {
        ray->transform()->SetPosition({10, 5, c.rayZ});
        Frame();
        const ObserverTouch& t = Press();
        ASSERT_TRUE(t.TouchCollider) << c.rayZ;
        EXPECT_EQ(t.TouchCollider->gameObject()->name, c.winner) << c.rayZ;
        EXPECT_EQ(t.IsPhysics, c.isPhysics) << c.rayZ;
        Release();
    }
    // A press on nothing: the record gets the values the last successful test left.
    Down(2, 0, 0);
    Frame();
    const ObserverTouch& miss = observer->Touches()[0];
    EXPECT_FALSE(miss.TouchCollider);
    EXPECT_TRUE(miss.IsPhysics);
    EXPECT_FLOAT_EQ(miss.Hit.point.z, -0.5f);
}

}  // namespace
}  // namespace hop::test
