/*
 * Casts rays through scenes of small boxes and discs and checks which colliders are reported, in
 * what order and with what hit data. A ray with a z direction is tested against each collider's
 * outline at the depth of its object, while a ray lying in the plane is cast in 2D and ignores
 * depth. Most tests compare lists of object names, which covers both the set of hits and their
 * nearest-first order. Queries must reflect the scene as it is at the moment of the call, so
 * several tests move, disable or copy objects and query again without running a frame.
 */
#include <gtest/gtest.h>

#include "common/alloc_counter.h"
#include "common/engine_fixture.h"
#include "hop/platform/core/scene_manager.h"
#include "hop/platform/physics/collider.h"
#include "hop/platform/physics/physics.h"
#include "hop/platform/physics/rigidbody.h"

namespace hop::test {
namespace {

class PhysicsRaycastTest : public EngineTest {
  protected:
    // The trigger setting is static and outlives the engine. Resetting it here keeps a test that
    // stops halfway from changing the results of later ones.
    void TearDown() override {
        Physics::queriesHitTriggers = true;
        EngineTest::TearDown();
    }
    // The size's z has no effect on where a view-axis ray hits; the depth used is that of the
    // position.
    GameObject* Box(const char* name, Vector3 at, Vector3 size, int layer = 0,
                    bool trigger = false) {
        GameObject* go = Make(name);
        go->layer = layer;
        go->transform()->SetPosition(at);
        auto* box = go->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return go;
    }
    // A hit without a collider becomes "?", so the comparison fails with a readable list rather
    // than on a null pointer.
    static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const RaycastHit& h : hits)
            out.push_back(h.collider ? h.collider->gameObject()->name : "?");
        return out;
    }
    using Names_ = std::vector<std::string>;
};

// The ray passes through (0.4, 0.1). The objects are created out of depth order, so the expected
// order by z of -1, 0, 2, 5 has to come from sorting. Aside starts at x = 2.5 and is missed.
TEST_F(PhysicsRaycastTest, ViewAxisRayHitsEveryColliderUnderThePointByLayer) {
    Box("Back", {0, 0, 5}, {4, 4, 1}, 0);
    Box("Button", {0.5f, 0, -1}, {1, 1, 1}, 8, true);
    Box("Panel", {0, 0, 0}, {2, 2, 1}, 9);
    Box("Aside", {3, 3, 0}, {1, 1, 1}, 0);
    GameObject* off = Box("Off", {0, 0, 1}, {2, 2, 1}, 0);
    // Off lies under the ray between Panel and Disc, so it would show up in the list if inactive
    // objects were not skipped.
    off->SetActive(false);
    auto* circle = Make("Disc")->AddComponent<CircleCollider>();
    circle->transform()->SetPosition({0.2f, 0.2f, 2});

    const Ray ray({0.4f, 0.1f, -10}, {0, 0, 1});
    auto hits = Physics::RaycastAll(ray, 300);
    EXPECT_EQ(Names(hits), (Names_{"Button", "Panel", "Disc", "Back"}));
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].point, Vector3(0.4f, 0.1f, -1));  // the collider object's z
    // From z = -10 to the object's z of -1. The box's front face, at -1.5, would have given 8.5.
    EXPECT_NEAR(hits[0].distance, 9.0f, 1e-5f);
    EXPECT_EQ(hits[0].normal, Vector3(0, 0, -1));
    EXPECT_EQ(hits[0].triangleIndex, -1);
    EXPECT_EQ(hits[1].transform()->gameObject()->name, "Panel");

    struct Case {
        // Bit n selects layer n, so 1 << 8 finds Button, and -1 has each bit set and accepts any
        // layer.
        int32_t mask;
        float distance;
        Names_ expected;
    };
    const Case cases[] = {
        {1 << 0, 300, {"Disc", "Back"}},
        {(1 << 8) | (1 << 9), 300, {"Button", "Panel"}},
        {1 << 31, 300, {}},
        {-1, 10.5f, {"Button", "Panel"}},  // Disc at 12 and Back at 15 are too far
        {-1, 8.0f, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Names(Physics::RaycastAll(ray, c.distance, c.mask)), c.expected)
            << c.mask << " " << c.distance;

    // Button is the one trigger here, so it alone drops out of the list.
    Physics::queriesHitTriggers = false;
    EXPECT_EQ(Names(Physics::RaycastAll(ray)), (Names_{"Panel", "Disc", "Back"}));
    // The reverse ray expects Button again. It starts at z = 1.5, which leaves Disc at 2 and Back
    // at 5 behind it.
    Physics::queriesHitTriggers = true;
    // Looking the other way from behind: nearest first again, and nothing behind the origin.
    EXPECT_EQ(Names(Physics::RaycastAll(Ray({0.4f, 0.1f, 1.5f}, {0, 0, -1}))),
              (Names_{"Panel", "Button"}));
}

TEST_F(PhysicsRaycastTest, QueriesSeeCollidersWhereCodeJustMovedThem) {
    GameObject* box = Box("Box", {0, 0, 0}, {1, 1, 1});
    // This frame brings the physics world up to date with the old position. The move after it is
    // not followed by a frame, so the query itself has to take up the new one.
    engine->Frame();
    box->transform()->SetPosition({5, 0, 0});
    EXPECT_TRUE(Physics::RaycastAll(Ray({0, 0, -10}, {0, 0, 1})).empty());
    EXPECT_EQ(Names(Physics::RaycastAll(Ray({5, 0, -10}, {0, 0, 1}))), (Names_{"Box"}));
    box->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_TRUE(Physics::RaycastAll(Ray({5, 0, -10}, {0, 0, 1})).empty());
}

// The child sits at local (0, 2, 0), so a copy placed at (6, 0, 0) must have its collider at (6,
// 2, 0) and none at the template's place.
TEST_F(PhysicsRaycastTest, CopiesOfAnObstacleAreWhereTheyArePlaced) {
    GameObject* obstacle = Make("Obstacle");
    GameObject* post = Make("Post", obstacle->transform());
    post->transform()->SetLocalPosition({0, 2, 0});
    post->AddComponent<BoxCollider>()->size = {1, 1, 1};
    obstacle->SetActive(false);  // a template kept in the scene
    EXPECT_TRUE(Physics::RaycastAll(Ray({0, 2, -10}, {0, 0, 1})).empty());
    GameObject* copy = Instantiate(obstacle, Vector3{6, 0, 0}, Quaternion::identity());
    // The copy is inactive like its template, so it needs switching on before its collider can be
    // hit.
    copy->SetActive(true);
    EXPECT_TRUE(Physics::RaycastAll(Ray({0, 2, -10}, {0, 0, 1})).empty());
    auto hits = Physics::RaycastAll(Ray({6, 2, -10}, {0, 0, 1}));
    ASSERT_EQ(Names(hits), (Names_{"Post"}));
    // The hit must belong to the copy's own child, not to the template's child of the same name.
    EXPECT_EQ(hits[0].transform()->parent(), copy->transform());
}

// The hit point is where the ray reaches the object's z, and x is compared there. Missed lies at x
// = 0, but by z = 5 the ray is at x = 3.
TEST_F(PhysicsRaycastTest, SlantedRayHitsWhereItCrossesEachDepth) {
    Box("Near", {2, 0, 0}, {1, 1, 1});
    Box("Far", {3, 0, 5}, {1, 1, 1});
    Box("Missed", {0, 0, 5}, {1, 1, 1});
    const Ray ray({0, 0, -10}, {2, 0, 10});  // x = 2 at z = 0, x = 3 at z = 5
    auto hits = Physics::RaycastAll(ray, 100);
    ASSERT_EQ(Names(hits), (Names_{"Near", "Far"}));
    EXPECT_NEAR(hits[0].point.x, 2.0f, 1e-4f);
    EXPECT_EQ(hits[0].point.z, 0.0f);
    // The distance runs along the ray and not just in depth: sqrt(2^2 + 10^2) = 10.2.
    EXPECT_NEAR(hits[0].distance, std::sqrt(104.0f), 1e-3f);
    EXPECT_NEAR(hits[1].point.x, 3.0f, 1e-4f);
    EXPECT_EQ(Names(Physics::RaycastAll(ray)), (Names_{"Near", "Far"}));  // unbounded as well
}

// With no z in the direction the hit is on the box's edge: A begins at 2 - 0.5 = 1.5 and B at 4.5.
// A limit of 3 therefore reaches A but not B.
TEST_F(PhysicsRaycastTest, RayInThePlaneIsCastIn2D) {
    Box("A", {2, 0, 0}, {1, 1, 1});
    Box("B", {5, 0, 3}, {1, 1, 1});  // depth does not matter in the plane
    Box("Above", {3, 4, 0}, {1, 1, 1});
    auto hits = Physics::RaycastAll(Ray({0, 0, 0}, {1, 0, 0}), 20);
    ASSERT_EQ(Names(hits), (Names_{"A", "B"}));
    EXPECT_NEAR(hits[0].point.x, 1.5f, 1e-4f);
    EXPECT_NEAR(hits[0].distance, 1.5f, 1e-4f);
    EXPECT_EQ(hits[0].normal, Vector3(-1, 0, 0));
    EXPECT_NEAR(hits[1].distance, 4.5f, 1e-4f);
    EXPECT_EQ(Names(Physics::RaycastAll(Ray({0, 0, 0}, {1, 0, 0}), 3)), (Names_{"A"}));
}

TEST_F(PhysicsRaycastTest, NonAllocKeepsTheNearestHitsWithoutAllocating) {
    const char* names[] = {"L0", "L1", "L2", "L3", "L4"};
    // Created farthest first, so creation order cannot pass for depth order. As triggers the boxes
    // do not push Body aside during the frame below.
    for (int i = 4; i >= 0; --i) Box(names[i], {0, 0, static_cast<float>(i)}, {1, 1, 1}, 0, true);
    GameObject* body = Make("Body");
    body->transform()->SetPosition({0, 0, 0.5f});
    body->AddComponent<Rigidbody>()->useGravity = false;
    body->AddComponent<CircleCollider>();
    engine->Frame();
    // Six colliders lie under the ray and there is room for three, so later finds have to displace
    // farther ones already stored.
    RaycastHit hits[3];
    const Ray ray({0.1f, 0.1f, -10}, {0, 0, 1});
    // The first query may allocate working storage; the counted one must get by with what is
    // there.
    Physics::RaycastNonAlloc(ray, hits, 3, 300, -1);  // warm up
    int n;
    {
        AllocCounter count;
        n = Physics::RaycastNonAlloc(ray, hits, 3, 300, -1);
        EXPECT_EQ(count.allocations(), 0u);
    }
    ASSERT_EQ(n, 3);
    EXPECT_EQ(hits[0].collider->gameObject()->name, "L0");
    EXPECT_EQ(hits[1].collider->gameObject()->name, "Body");  // inserted between, nearest first
    EXPECT_EQ(hits[2].collider->gameObject()->name, "L1");
    EXPECT_NE(hits[1].rigidbody(), nullptr);
    EXPECT_EQ(hits[0].rigidbody(), nullptr);
    // No room and no buffer both give a count of 0.
    EXPECT_EQ(Physics::RaycastNonAlloc(ray, hits, 0, 300, -1), 0);
    EXPECT_EQ(Physics::RaycastNonAlloc(ray, nullptr, 3, 300, -1), 0);
}

}  // namespace
}  // namespace hop::test
