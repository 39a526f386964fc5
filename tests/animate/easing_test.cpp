// Easing equations, dispatch, the interpolation helpers and the animation curve.
#include <gtest/gtest.h>

#include <cmath>

#include "hop/animate/animate.h"
#include "hop/animate/equations.h"
#include "hop/animate/interpolations.h"
#include "hop/platform/math/animation_curve.h"

namespace hop::test {
namespace {

// Start value, change and duration used by most checks here. The end value is start plus change,
// so 5. All three differ, so swapping two arguments changes the result.
constexpr float kB = 2.0f, kC = 3.0f, kD = 1.5f;

// No range check: the loops below reach kinds by number, and one test passes numbers that no kind
// has.
Ease Kind(int i) { return static_cast<Ease>(i); }

TEST(EasingTest, EveryKindStartsAtBAndEndsAtBPlusC) {
    for (int i = 0; i < kEaseCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(Equations::ChangeFloat(0, kB, kC, kD, Kind(i)), kB);
        float end = kB + kC;
        // This curve stops 0.001 of the change short of its end: 2 + 0.999 * 3 = 4.997.
        if (Kind(i) == Ease::EaseInExpo) end = kB + 0.999f * kC;
        // The second half is the In curve over half the change, so the shortfall is halved too: 5
        // - 0.0005 * 3 = 4.9985.
        if (Kind(i) == Ease::EaseOutInExpo) end = kB + kC - 0.0005f * kC;
        EXPECT_NEAR(Equations::ChangeFloat(kD, kB, kC, kD, Kind(i)), end, 1e-5f);
    }
    // The Expo curves that test t = d return the end value exactly.
    EXPECT_EQ(Equations::EaseOutExpo(kD, kB, kC, kD), kB + kC);
    EXPECT_EQ(Equations::EaseInOutExpo(kD, kB, kC, kD), kB + kC);
}

// Shape checks that a wrong formula in one curve would break: Out mirrors In, InOut is In
// squeezed into the first half, OutIn is Out then In over half the change each.
TEST(EasingTest, FamiliesAreConsistentInsideTheDuration) {
    struct Family {
        const char* name;
        Ease in;
        bool mirrored;  // Out(t) == b + c - (In(d - t) - b)
    };
    // Expo can't be mirrored because its In curve ends at 0.999 of the change. A mirrored Out
    // would then have to start at 2.003, while the test above wants exactly 2.
    const Family families[] = {
        {"Quad", Ease::EaseInQuad, true},   {"Cubic", Ease::EaseInCubic, true},
        {"Quart", Ease::EaseInQuart, true}, {"Quint", Ease::EaseInQuint, true},
        {"Sine", Ease::EaseInSine, true},   {"Expo", Ease::EaseInExpo, false},
        {"Circ", Ease::EaseInCirc, true},   {"Elastic", Ease::EaseInElastic, false},
        {"Back", Ease::EaseInBack, true},   {"Bounce", Ease::EaseInBounce, true},
    };
    for (const Family& f : families) {
        SCOPED_TRACE(f.name);
        // Relies on the order of the Ease values: In, Out, InOut and OutIn of a family must be
        // neighbours, reached as in, in + 1, in + 2 and in + 3. Putting a new kind in the middle
        // of a family breaks these checks.
        const int in = static_cast<int>(f.in);
        // Half of the duration is 0.75, so four times fall in the first half and two in the
        // second. None lies on the boundary itself.
        for (float t : {0.1f, 0.3f, 0.6f, 0.7f, 1.2f, 1.4f}) {
            SCOPED_TRACE(t);
            const float vOut = Equations::ChangeFloat(t, kB, kC, kD, Kind(in + 1));
            const float vInOut = Equations::ChangeFloat(t, kB, kC, kD, Kind(in + 2));
            const float vOutIn = Equations::ChangeFloat(t, kB, kC, kD, Kind(in + 3));
            if (f.mirrored) {
                // For Quad at t = 0.3, In at 1.2 gives 2 + 3 * 0.64 = 3.92, so Out must give 5 -
                // 1.92 = 3.08.
                const float inMirror = Equations::ChangeFloat(kD - t, kB, kC, kD, Kind(in));
                EXPECT_NEAR(vOut, kB + kC - (inMirror - kB), 1e-4f);
            }
            if (t < kD / 2 && f.in != Ease::EaseInBack && f.in != Ease::EaseInElastic) {
                // First half of InOut: the In curve over half the change (Back and Elastic
                // use their own overshoot and period for InOut).
                EXPECT_NEAR(vInOut, Equations::ChangeFloat(2 * t, kB, kC / 2, kD, Kind(in)), 1e-4f);
            }
            // Each half runs at double speed over a change of 1.5. At t = 0.3 the Out curve is
            // read at 0.6, starting from 2; at t = 1.2 the In curve is read at 2.4 - 1.5 = 0.9,
            // starting from 3.5.
            if (t < kD / 2)
                EXPECT_NEAR(vOutIn, Equations::ChangeFloat(2 * t, kB, kC / 2, kD, Kind(in + 1)),
                            1e-5f);
            else
                EXPECT_NEAR(vOutIn,
                            Equations::ChangeFloat(2 * t - kD, kB + kC / 2, kC / 2, kD, Kind(in)),
                            1e-5f);
        }
    }
}

// Fixed results worked out apart from the code, since the family checks only compare curves with
// each other and would miss an error they share.
TEST(EasingTest, KnownValues) {
    EXPECT_FLOAT_EQ(Equations::EaseNone(0.5f, 0, 10, 1), 5);
    EXPECT_FLOAT_EQ(Equations::EaseInQuad(0.5f, 0, 1, 1), 0.25f);
    EXPECT_FLOAT_EQ(Equations::EaseOutQuad(0.5f, 0, 1, 1), 0.75f);
    EXPECT_FLOAT_EQ(Equations::EaseInCubic(0.5f, 0, 1, 1), 0.125f);
    EXPECT_FLOAT_EQ(Equations::EaseInQuint(0.5f, 0, 1, 1), 0.03125f);
    EXPECT_NEAR(Equations::EaseInOutSine(0.5f, 0, 1, 1), 0.5f, 1e-6f);
    EXPECT_NEAR(Equations::EaseOutSine(0.5f, 0, 1, 1), std::sin(3.14159265 / 4), 1e-6f);
    // The 0.001 taken off here is the same one that makes the curve end short: 0.03125 - 0.001 =
    // 0.03025.
    EXPECT_NEAR(Equations::EaseInExpo(0.5f, 0, 1, 1), std::exp2(-5.0f) - 0.001f, 1e-6f);
    EXPECT_NEAR(Equations::EaseInCirc(0.5f, 0, 1, 1), 1 - std::sqrt(0.75f), 1e-6f);
    // Elastic In at u = 0.5: -2^-5 sin((-0.5 - 0.075) * 2pi / 0.3).
    EXPECT_NEAR(Equations::EaseInElastic(0.5f, 0, 1, 1),
                -std::exp2(-5.0f) * std::sin(-0.575f * 6.2831855f / 0.3f), 1e-5f);
    EXPECT_NEAR(Equations::EaseInOutElastic(0.5f, 0, 1, 1), 0.5f, 1e-5f);
}

TEST(EasingTest, OutBounceIsContinuousAtItsSegmentBoundaries) {
    // At these three times the bounce touches its end value, and a different segment takes over.
    for (float u : {1 / 2.75f, 2 / 2.75f, 2.5f / 2.75f}) {
        SCOPED_TRACE(u);
        // Samples just before and just after the join lie on different segments, so a wrong offset
        // in either one shows as a jump larger than the tolerance.
        const float before = Equations::EaseOutBounce(u - 1e-4f, kB, kC, 1);
        const float after = Equations::EaseOutBounce(u + 1e-4f, kB, kC, 1);
        EXPECT_NEAR(before, after, 5e-3f);
        EXPECT_NEAR(Equations::EaseOutBounce(u, kB, kC, 1), kB + kC, 1e-5f);
    }
}

TEST(EasingTest, BackDipsBelowStartAndOvershootsEnd) {
    // The extreme starting values make sure the first sample replaces them.
    float lowest = 1e9f, lowestAt = 0, highest = -1e9f, highestAt = 0;
    for (int i = 0; i <= 1000; ++i) {
        const float u = i / 1000.0f;
        const float in = Equations::EaseInBack(u, kB, kC, 1);
        const float out = Equations::EaseOutBack(u, kB, kC, 1);
        if (in < lowest) lowest = in, lowestAt = u;
        if (out > highest) highest = out, highestAt = u;
    }
    // The dip is a tenth of the change: 2 - 0.3 = 1.7. The overshoot matches it at 5.3, and the
    // two places, 0.42 and 0.58, mirror each other around the middle.
    EXPECT_NEAR(lowest, kB - 0.1f * kC, 0.01f * kC);
    EXPECT_NEAR(lowestAt, 0.42f, 0.01f);
    EXPECT_NEAR(highest, kB + 1.1f * kC, 0.01f * kC);
    EXPECT_NEAR(highestAt, 0.58f, 0.01f);
}

TEST(EasingTest, KindsOutsideTheTableYieldZero) {
    // Kind 0 is linear and ten families of four follow, so 41 is the first number past the last
    // kind.
    for (int kind : {-1, 41, 1000}) {
        SCOPED_TRACE(kind);
        // The result is plain zero, not the start value 2, so an unknown kind moves the value to 0
        // instead of leaving it alone.
        EXPECT_EQ(Equations::ChangeFloat(0.5f, kB, kC, kD, Kind(kind)), 0.0f);
        EXPECT_EQ(Equations::ChangeVector(0.5f, {1, 2, 3}, {1, 1, 1}, kD, Kind(kind)),
                  Vector3::zero());
        // Callers that fetch the function themselves must check for null before calling it.
        EXPECT_EQ(Equations::Function(Kind(kind)), nullptr);
    }
}

TEST(EasingTest, ChangeVectorEasesEachComponent) {
    // Quad In at half time covers a quarter of the change, so 0.25 is added to each component's
    // own start.
    EXPECT_EQ(Equations::ChangeVector(0.5f, {0, 10, 20}, {1, 1, 1}, 1, Ease::EaseInQuad),
              Vector3(0.25f, 10.25f, 20.25f));
}

TEST(EasingTest, FloatDelegatesAreTheFirstFourKinds) {
    // A hard stop, because the loop below indexes the table and would read past a shorter one.
    ASSERT_EQ(Animate::FloatDelegates.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Animate::FloatDelegates[static_cast<std::size_t>(i)],
                  Equations::Function(Kind(i)));
}

TEST(InterpolationsTest, CoserpSinerpAndEaseOutQuart) {
    // The factor is 1 - cos(t * pi / 2), so halfway gives 1 - 0.70711.
    EXPECT_NEAR(Animate::Interpolations::Coserp(0, 1, 0.5f), 0.29289f, 1e-5f);
    EXPECT_FLOAT_EQ(Animate::Interpolations::Coserp(0, 1, 2), 1.0f);  // 1 - cos(pi) = 2, clamped
    EXPECT_NEAR(Animate::Interpolations::Sinerp(0, 10, 0.5f), 7.0711f, 1e-4f);
    // The sine of -pi / 2 is -1, which is clamped to 0 and leaves the start value.
    EXPECT_FLOAT_EQ(Animate::Interpolations::Sinerp(0, 10, -1), 0.0f);
    EXPECT_FLOAT_EQ(Interpolations::EaseOutQuart(5, 10, 3, 2), 15.0f);  // past the duration
    // Arguments are start, change, time and duration. Halfway, 0.5 to the fourth power is 0.0625,
    // so the result is 14.375.
    EXPECT_FLOAT_EQ(Interpolations::EaseOutQuart(5, 10, 1, 2), 5 + 10 * (1 - 0.0625f));
    EXPECT_FLOAT_EQ(Interpolations::EaseOutQuart(5, 10, 0, 2), 5.0f);
}

TEST(InterpolationsTest, EaseOutCurveIsAHermiteCurveThroughItsTwoKeys) {
    // Runs from value 2 at time 1 to value 6 at time 3, a mean slope of 2. It leaves at twice that
    // slope and arrives flat.
    AnimationCurve curve = Interpolations::EaseOutCurve(1, 2, 3, 6);
    ASSERT_EQ(curve.length(), 2);
    EXPECT_FLOAT_EQ(curve.keys()[0].outTangent, 4.0f);  // (6 - 2) / ((3 - 1) * 0.5)
    EXPECT_FLOAT_EQ(curve.keys()[0].inTangent, 0.0f);
    EXPECT_FLOAT_EQ(curve.keys()[1].inTangent, 0.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1), 2);
    EXPECT_FLOAT_EQ(curve.Evaluate(3), 6);
    EXPECT_FLOAT_EQ(curve.Evaluate(0), 2);  // held before the first key
    EXPECT_FLOAT_EQ(curve.Evaluate(9), 6);  // and after the last
    // Midway: h00 = h01 = 0.5, h10 = 0.125, h11 = -0.125 with dt = 2.
    EXPECT_FLOAT_EQ(curve.Evaluate(2), 0.5f * 2 + 0.125f * 2 * 4 + 0.5f * 6);
    // Leaving with twice the mean slope, the curve rises faster than a straight line at first.
    EXPECT_GT(curve.Evaluate(1.2f), 2 + 0.2f * 2);
}

TEST(AnimationCurveTest, KeysStaySortedAndEmptyCurveIsZero) {
    AnimationCurve curve;
    EXPECT_EQ(curve.Evaluate(1), 0.0f);
    // Keys are added out of time order on purpose; evaluating depends on the curve sorting them
    // itself.
    curve.AddKey({2, 20});
    curve.AddKey({0, 0});
    // AddKey returns the index where the key landed, here between the two existing ones, which
    // moves the key at time 2 to index 2.
    EXPECT_EQ(curve.AddKey({1, 10, 10, 10}), 1);
    EXPECT_FLOAT_EQ(curve.keys()[0].time, 0);
    EXPECT_FLOAT_EQ(curve.keys()[2].time, 2);
    EXPECT_FLOAT_EQ(curve.Evaluate(1), 10);
}

}  // namespace
}  // namespace hop::test
