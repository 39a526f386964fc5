// A box collider keeps its last world box: every change that moves its corners (its own
// transform, a parent's, its size or centre) must make the next bounds() a fresh one.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "common/engine_fixture.h"
#include "hop/platform/physics/collider.h"

namespace hop::test {
namespace {

// One way of moving the box's corners. The function gets the parent, the part that carries the
// collider, and the collider itself, and uses whichever it needs.
struct BoundsChange {
    const char* what;
    std::function<void(Transform& root, Transform& part, BoxCollider& box)> change;
};

// GoogleTest finds this by argument type and prints the change's name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const BoundsChange& c, std::ostream* os) { *os << c.what; }

class ColliderBoundsTest : public EngineTest, public ::testing::WithParamInterface<BoundsChange> {};

void ExpectSameBox(const Bounds& got, const Bounds& want) {
    EXPECT_EQ(got.min(), want.min());
    EXPECT_EQ(got.max(), want.max());
}

// Asks for the box, applies one change and asks again. The second answer must differ from the
// first and match that of a collider which has stored nothing yet.
TEST_P(ColliderBoundsTest, TheNextBoxFollowsTheChange) {
    GameObject* root = Make("Obstacle");
    root->transform()->SetPosition({4, 1, 0});
    GameObject* part = Make("Part", root->transform());
    part->transform()->SetLocalPosition({0, 3, 0});
    part->transform()->SetLocalScale({1, 6, 1});
    auto* box = part->AddComponent<BoxCollider>();
    // This first call matters: it gives the collider a stored box that the change can make stale.
    const Bounds before = box->bounds();
    EXPECT_EQ(box->bounds().min(), before.min()) << "asking twice gives the same box";

    GetParam().change(*root->transform(), *part->transform(), *box);
    const Bounds after = box->bounds();
    // Compares the minimum corner alone, so a change added to the list has to move that corner.
    EXPECT_NE(after.min(), before.min());
    // A collider that has never been asked computes from scratch.
    auto* fresh = part->AddComponent<BoxCollider>();
    // Both colliders sit on the same object and share its transform, so size and centre are all
    // that has to be copied.
    fresh->size = box->size;
    fresh->center = box->center;
    ExpectSameBox(after, fresh->bounds());
}

// The part's centre starts at (4, 1 + 3, 0) = (4, 4, 0). Reparenting to nothing without keeping
// the world position leaves the local one, so it jumps to (0, 3, 0).
INSTANTIATE_TEST_SUITE_P(
    Changes, ColliderBoundsTest,
    ::testing::Values(
        BoundsChange{"OwnMove",
                     [](Transform&, Transform& p, BoxCollider&) {
                         // The part's world height goes from 1 + 3 = 4 to 1 - 2 = -1.
                         p.SetLocalPosition({0, -2, 0});
                     }},
        BoundsChange{"ParentMove",
                     [](Transform& r, Transform&, BoxCollider&) { r.Translate(0.5f, 0, 0); }},
        BoundsChange{"ParentTurn",
                     [](Transform& r, Transform&, BoxCollider&) {
                         r.Rotate({0, 0, 30});
                     }},
        BoundsChange{"ParentScale",
                     [](Transform& r, Transform&, BoxCollider&) {
                         // The parent's scale also stretches the part's offset: its centre rises
                         // from 1 + 3 = 4 to 1 + 2 * 3 = 7, and the box doubles in size.
                         r.SetLocalScale({2, 2, 2});
                     }},
        BoundsChange{"Reparent",
                     [](Transform&, Transform& p, BoxCollider&) { p.SetParent(nullptr, false); }},
        BoundsChange{"Size", [](Transform&, Transform&, BoxCollider& b) { b.size.y = 0.5f; }},
        BoundsChange{"Center", [](Transform&, Transform&, BoxCollider& b) { b.center.x = 1; }}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace hop::test
