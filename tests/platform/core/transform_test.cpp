// Hierarchy maths of Transform and the value types it rests on.
#include <cmath>

#include "common/engine_fixture.h"
#include "hop/platform/math/bounds.h"
#include "hop/platform/math/color.h"
#include "hop/platform/math/rect.h"

namespace hop::test {
namespace {

// Each axis is checked on its own with an absolute tolerance, which absorbs the rounding of float
// trigonometry. A failure is reported at a line in this helper, so the axis and values in the
// message have to lead back to the calling check.
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

using TransformTest = EngineTest;

TEST_F(TransformTest, WorldAndLocalThroughARotatedScaledParent) {
    Transform* p = Make("P")->transform();
    Transform* c = Make("C", p)->transform();
    p->SetPosition({10, 0, 0});
    p->SetEulerAngles({0, 0, 90});
    p->SetLocalScale({2, 2, 2});
    c->SetLocalPosition({1, 0, 0});
    // Scale, then rotation, then translation: (1,0,0) doubles to (2,0,0), a quarter turn about z
    // makes it (0,2,0), and the parent's position brings it to (10,2,0).
    ExpectNear(c->position(), {10, 2, 0});
    ExpectNear(c->lossyScale(), {2, 2, 2});
    ExpectNear(p->InverseTransformPoint({10, 2, 0}), {1, 0, 0});
    ExpectNear(p->TransformPoint({0, 1, 0}), {8, 0, 0});
    c->SetPosition({10, 4, 0});
    // The way back: the world offset (0,4,0) from the parent is turned by -90 to (4,0,0), then
    // halved by the scale.
    ExpectNear(c->localPosition(), {2, 0, 0});
    EXPECT_NEAR(c->eulerAngles().z, 90, 1e-3);

    c->SetParent(nullptr);  // keeps the world pose
    ExpectNear(c->position(), {10, 4, 0});
    // With no parent left to supply the factor 2, the local scale has to take it over.
    ExpectNear(c->localScale(), {2, 2, 2});
}

TEST_F(TransformTest, TranslateRotateAndRotateAround) {
    Transform* t = Make("T")->transform();
    t->SetEulerAngles({0, 0, 90});
    t->Translate({1, 0, 0});  // own axes: x now points up
    ExpectNear(t->position(), {0, 1, 0});
    t->Translate({1, 0, 0}, Space::World);
    ExpectNear(t->position(), {1, 1, 0});
    t->Rotate({0, 0, -90});
    EXPECT_NEAR(t->eulerAngles().z, 0, 1e-3);
    t->SetPosition({2, 0, 0});
    // Both the position and the orientation turn: (2,0,0) swings to (0,2,0) and the z angle goes
    // from 0 to 90.
    t->RotateAround({0, 0, 0}, {0, 0, 1}, 90);
    ExpectNear(t->position(), {0, 2, 0});
    EXPECT_NEAR(t->eulerAngles().z, 90, 1e-3);
}

TEST(MathTest, EulerRoundTripSlerpAndAngle) {
    for (Vector3 e : {Vector3{10, 20, 30}, Vector3{0, 0, 355}, Vector3{80, 200, 10}}) {
        Vector3 back = Quaternion::Euler(e).eulerAngles();
        // Different angle triples can name one rotation, so the rebuilt rotations are compared,
        // not the angles.
        EXPECT_TRUE(Quaternion::Euler(back) == Quaternion::Euler(e)) << e << " -> " << back;
    }
    Quaternion a = Quaternion::Euler(0, 0, 0), b = Quaternion::Euler(0, 0, 90);
    EXPECT_NEAR(Quaternion::Angle(a, b), 90, 1e-3);
    // The cosine of half this angle is about 1 - 9.5e-8, within two float steps of 1, so an angle
    // taken from a rounded cosine alone would be far off.
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Euler(0, 0, 0.05f)), 0.05f, 1e-4)
        << "small angles are not lost";
    EXPECT_NEAR(Quaternion::Slerp(a, b, 0.5f).eulerAngles().z, 45, 1e-3);
    ExpectNear(b * Vector3{1, 0, 0}, {0, 1, 0});
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, b, {2, 2, 2});
    ExpectNear(m.MultiplyPoint({1, 0, 0}), {1, 4, 3});
    ExpectNear(m.inverse().MultiplyPoint({1, 4, 3}), {1, 0, 0});
}

TEST(MathTest, RectMaxSettersKeepMinAndBoundsExtents) {
    Rect r(1, 2, 3, 4);
    // The arguments are x, y, width and height. Moving xMax to 10 with x at 1 gives width 9, and
    // yMax 3 with y at 2 gives height 1.
    r.SetXMax(10);
    r.SetYMax(3);
    EXPECT_EQ(r, Rect(1, 2, 9, 1));
    EXPECT_TRUE(r.Contains({1, 2}));
    // The y of 2.5 is inside, so x alone decides: the maximum edge is outside while the minimum
    // corner is inside.
    EXPECT_FALSE(r.Contains({10, 2.5f}));
    Bounds b({0, 0, 0}, {2, 4, 0});
    ExpectNear(b.extents, {1, 2, 0});
    ExpectNear(b.min(), {-1, -2, 0});
    ExpectNear(b.max(), {1, 2, 0});
    EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
    // The factor 2 is clamped to 1; unclamped the result would be 20.
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 2), 10);
    EXPECT_FLOAT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f).g, 0.5f);
}

TEST(MathTest, SameBitsTellsRewrittenFromNearlyEqual) {
    const float nan = std::nanf("");
    struct Case {
        Vector3 a, b;
        bool same;
    };
    // Bits and values disagree at both ends: -0.0f equals 0 but differs in its sign bit, while a
    // NaN is unequal to itself yet matches its own copy here.
    const Case cases[] = {
        {{1, 2, 3}, {1, 2, 3}, true},
        {{1, 2, 3}, {1, 2, 3.000001f}, false},  // operator== calls these equal
        {{0, 0, 0}, {-0.0f, 0, 0}, false},
        {{nan, 0, 0}, {nan, 0, 0}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(SameBits(c.a, c.b), c.same) << c.a << " " << c.b;
}

}  // namespace
}  // namespace hop::test
