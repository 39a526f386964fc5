// The built-in hit test: the collider rectangle, scaling, ordering by z, filtering.
#include <gmock/gmock.h>

#include <utility>
#include <vector>

#include "hop/platform/render/mesh.h"
#include "hop/platform/render/renderer.h"
#include "hop/sprite/animation2d.h"
#include "input/touch_fixture.h"

namespace hop::test {
namespace {
using ::testing::ElementsAre;

using HitTestTest = TouchTest;

TEST_F(HitTestTest, RectangleEdgesAndScale) {
    struct Case {
        Vector3 scale, colliderPos;
        float x, y;
        bool hit;
    };
    const Vector3 one{1, 1, 1}, twice{2, 2, 1};
    // ColliderSize (2, 1, 0) on an object at (10, 5, 0).
    const Case cases[] = {
        {one, {}, 9, 4.5f, true},    // left/bottom corner is inside
        {one, {}, 11, 5, false},     // right edge is outside
        {one, {}, 10, 5.5f, false},  // top edge is outside
        {one, {}, 10.9375f, 5.4375f, true},
        {one, {}, 8.9375f, 5, false},
        {twice, {}, 8, 4, true},  // spans 8 <= x < 12, 4 <= y < 6
        {twice, {}, 11.9375f, 5.9375f, true},
        {twice, {}, 12, 5, false},
        {twice, {}, 10, 6, false},
        {twice, {1, 0, 0}, 12, 5, true},  // the centre moves to x = 12: 10 <= x < 14
        {twice, {1, 0, 0}, 9.9375f, 5, false},
        {twice, {1, 0, 0}, 14, 5, false},
    };
    ObserverCollider* c = Button("btn", {10, 5, 0});
    for (const Case& k : cases) {
        c->transform()->SetLocalScale(k.scale);
        c->SetColliderPos(k.colliderPos);
        EXPECT_EQ(PressAt(k.x, k.y), k.hit ? "btn" : "")
            << "scale " << k.scale.x << " pos " << k.colliderPos.x << " at " << k.x << "," << k.y;
    }
    const Bounds b = c->RecalculateBounds();
    EXPECT_EQ(b.center, Vector3(12, 5, 0));
    EXPECT_EQ(b.size(), Vector3(4, 2, 0));
}

TEST_F(HitTestTest, SmallestZWinsWhateverTheRegistrationOrder) {
    // Each pass creates the same depths, -1, 1 and 3, with the near and far buttons swapped in
    // creation order, so a test that took the first or last entry would fail one pass.
    for (bool nearFirst : {true, false}) {
        ObserverCollider* first =
            Button(nearFirst ? "near" : "far", {10, 5, nearFirst ? -1.f : 3.f});
        ObserverCollider* second =
            Button(nearFirst ? "far" : "near", {10, 5, nearFirst ? 3.f : -1.f});
        Button("mid", {10, 5, 1});
        // Colliders register during a frame, so this one puts all three in the registry before the
        // press.
        Frame();
        EXPECT_EQ(PressAt(10, 5), "near");
        // Once the nearer one is disabled, the next in z order.
        (nearFirst ? first : second)->SetEnabled(false);
        EXPECT_EQ(PressAt(10, 5), "mid");
        // The loop below walks its own copy of the list, because destroying a collider takes it
        // out of the registry. The emptied registry also keeps this pass's buttons out of the next
        // one.
        const std::vector<Ref<ObserverCollider>> all = observer->ObserverClients();
        for (const auto& c : all) DestroyImmediate(c->gameObject());
        EXPECT_EQ(observer->ObserverClients().size(), 0u);
    }
}

TEST_F(HitTestTest, EqualDepthsKeepTheirOrderThroughDepthChanges) {
    // Three boxes over one point, all at z 0: among equal depths the earlier in the order wins,
    // and a collider whose depth changes keeps its place among the equal ones it comes back to.
    ObserverCollider* a = Button("a", {10, 5, 0});
    ObserverCollider* b = Button("b", {10, 5, 0});
    ObserverCollider* c = Button("c", {10, 5, 0});
    Frame();
    EXPECT_EQ(PressAt(10, 5), "a") << "registration order";
    struct Step {
        std::vector<std::pair<ObserverCollider*, float>> moves;  // to z, in this order
        const char* hit;
    };
    const Step steps[] = {
        {{{a, 1}}, "b"},           // b c a
        {{{a, 0}}, "b"},           // stays behind b and c
        {{{c, -1}}, "c"},          // c b a
        {{{c, 0}}, "c"},           // stays in front
        {{{c, 1}, {b, -1}}, "b"},  // b a c
        {{{b, 0}}, "b"},           // b a c
        {{{a, -2}, {a, 0}}, "b"},  // there and back between two tests: no change
    };
    for (const Step& s : steps) {
        for (auto [collider, z] : s.moves) collider->transform()->SetPosition({10, 5, z});
        EXPECT_EQ(PressAt(10, 5), s.hit);
    }
}

// The three colliders to be filtered lie at z = -3, -2 and -1, all nearer than the plain one at 0.
// If a filter failed, its collider would win the press and its name would show up in the result.
TEST_F(HitTestTest, DisabledInactiveAndMaskedCollidersAreNeverHit) {
    ObserverCollider* disabled = Button("disabled", {10, 5, -3});
    ObserverCollider* inactiveChild = Button("inactiveChild", {10, 5, -2});
    GameObject* parent = Make("parent");
    inactiveChild->transform()->SetParent(parent->transform());
    ObserverCollider* masked = Button("masked", {10, 5, -1});
    masked->gameObject()->layer = 9;
    Button("plain", {10, 5, 0});
    Frame();  // all four register
    ASSERT_EQ(observer->ObserverClients().size(), 4u);
    // Disabling comes after the registering frame on purpose: the hit test itself must skip these
    // entries, since they remain in the list.
    disabled->SetEnabled(false);
    parent->SetActive(false);
    // A set bit lets a layer through. This mask clears only bit 9, and the one below sets only bit
    // 9.
    observer->LayerMask = ~(1 << 9);
    EXPECT_EQ(PressAt(10, 5), "plain");
    observer->LayerMask = 1 << 9;
    EXPECT_EQ(PressAt(10, 5), "masked");
    EXPECT_EQ(observer->ObserverClients().size(), 4u) << "disabled colliders stay registered";
}

TEST_F(HitTestTest, DisabledFromTheStartNeverRegistersAndBothTestsOffStillConvert) {
    GameObject* go = Make("off");
    go->SetActive(false);
    auto* c = go->AddComponent<ObserverCollider>();
    c->SetColliderSize({2, 1, 0});
    c->SetEnabled(false);
    go->SetActive(true);
    Frame();
    EXPECT_TRUE(observer->ObserverClients().empty());

    Button("btn", {10, 5, 0});
    Frame();
    observer->UseObserverColliders = false;
    Vector3 pos{At(10, 5).x, At(10, 5).y, 0};
    EXPECT_EQ(observer->DefaultHitTest(pos), nullptr);
    EXPECT_EQ(pos, Vector3(10, 5, -10));
}

TEST_F(HitTestTest, RegistryHasNoDuplicates) {
    ObserverCollider* c = Button("btn", {10, 5, 0});
    Frame();
    // The frame has already registered the collider, so this second add must leave one entry.
    // Otherwise the first removal below would leave a stale one behind.
    observer->AddClient(c);
    EXPECT_EQ(observer->ObserverClients().size(), 1u);
    observer->RemoveClient(c);
    observer->RemoveClient(c);
    EXPECT_TRUE(observer->ObserverClients().empty());
    // The object is still alive and enabled, but the frames run by the press do not register it
    // again.
    EXPECT_EQ(PressAt(10, 5), "");
}

}  // namespace
}  // namespace hop::test

namespace hop::test {
namespace {

using ColliderMeasureTest = TouchTest;

TEST_F(ColliderMeasureTest, UpdateColliderMeasuresTheRendererAndEditorSetUpNeedsASprite) {
    GameObject* go = Make("sprite");
    go->transform()->SetPosition({3, 2, 0});
    go->transform()->SetLocalScale({2, 2, 1});
    auto mesh = std::make_shared<Mesh>();
    const Vector3 quad[] = {{0, -0.5f, 0}, {1, -0.5f, 0}, {1, 0.5f, 0}, {0, 0.5f, 0}};
    mesh->SetVertices(quad, 4);
    mesh->RecalculateBounds();
    go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    go->AddComponent<MeshRenderer>();

    Application::SetIsEditor(true);
    auto* c = go->AddComponent<ObserverCollider>();  // editor set-up runs, no sprite animation
    EXPECT_FALSE(c->animation2D);
    EXPECT_EQ(c->ColliderSize(), Vector3(0, 0, 0));
    EXPECT_EQ(c->ColliderPos(), Vector3(0, 0, 0));

    c->UpdateCollider();
    EXPECT_EQ(c->ColliderPos(), Vector3(0.5f, 0, 0)) << "the box centre in the object's space";
    EXPECT_EQ(c->ColliderSize(), Vector3(2, 2, 0)) << "world size, not divided by the scale";

    // With a sprite animation on the object the editor set-up measures the box itself.
    go->AddComponent<Animation2D>();
    DestroyImmediate(c);
    c = go->AddComponent<ObserverCollider>();
    EXPECT_EQ(c->animation2D.get(), go->GetComponent<Animation2D>());
    EXPECT_EQ(c->ColliderPos(), Vector3(0.5f, 0, 0));
    EXPECT_EQ(c->ColliderSize(), Vector3(2, 2, 0));

    auto* bare = Make("bare")->AddComponent<ObserverCollider>();
    bare->SetColliderSize({1, 1, 0});
    bare->UpdateCollider();  // no renderer: nothing to measure
    EXPECT_EQ(bare->ColliderSize(), Vector3(1, 1, 0));
}

}  // namespace
}  // namespace hop::test
