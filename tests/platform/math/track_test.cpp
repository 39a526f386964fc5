// The track stepper on its own: frame-time passes and loops, the clock's window around the eased
// part, and the values it gives inside, past the end and for an unknown ease.
#include "hop/platform/math/track.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "hop/platform/math/equations.h"

namespace hop::test {
namespace {

TEST(TrackTest, FrameTimePassesEndByTheLoopType) {
    struct Case {
        LoopType loop;
        bool another;   // EndPass: another pass follows
        float elapsed;  // after EndPass
        bool forward;
    };
    // A pass of 0.5 s reached with 1.3 s elapsed: the loops drop both whole passes at once.
    const Case cases[] = {
        {.loop = LoopType::None, .another = false, .elapsed = 1.3f, .forward = true},
        {.loop = LoopType::Loop, .another = true, .elapsed = 0.3f, .forward = true},
        {.loop = LoopType::PingPong, .another = true, .elapsed = 0.3f, .forward = false},
    };
    for (const Case& c : cases) {
        Track<Vector3> track;
        track.duration = 0.5f;
        track.loop = c.loop;
        EXPECT_TRUE(track.Advance(0.25f));
        EXPECT_FALSE(track.Advance(1.05f));
        EXPECT_EQ(track.EndProgress(), 1.0f);
        EXPECT_EQ(track.EndPass(), c.another);
        EXPECT_NEAR(track.elapsed, c.elapsed, 1e-6f);
        EXPECT_EQ(track.forward, c.forward);
        if (!c.forward) {
            EXPECT_NEAR(track.Progress(), 0.4f, 1e-6f) << "on the way back";
            EXPECT_EQ(track.EndProgress(), 0.0f);
        }
    }

    // The sprite clock takes one pass (a frame) at a time; a NaN frame time is never due.
    float elapsed = 1.3f;
    ASSERT_TRUE(PassDue(elapsed, 0.5f));
    ConsumePass(elapsed, 0.5f);
    EXPECT_NEAR(elapsed, 0.8f, 1e-6f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(PassDue(elapsed, nan));
    EXPECT_FALSE(InsidePass(elapsed, nan));
}

TEST(TrackTest, ClockWindowAndValues) {
    Track<float> track;
    track.from = 2;
    track.to = 6;
    track.start = 10;
    track.delay = 0.5f;
    track.duration = 2;
    EXPECT_FALSE(track.DelayPassed(10.5f)) << "the delay passes strictly after start + delay";
    EXPECT_TRUE(track.DelayPassed(10.75f));
    EXPECT_TRUE(track.InsideAt(12.5f));
    EXPECT_FALSE(track.OverAt(12.5f));
    EXPECT_TRUE(track.OverAt(12.75f));
    EXPECT_FALSE(track.InsideAt(12.75f));
    EXPECT_EQ(track.ValueAt(track.TimeAt(11.5f)), 4.0f);
    EXPECT_EQ(track.ValueAt(track.TimeAt(13.5f)), 8.0f) << "past the end the curve extrapolates";

    track.SetEase(Ease::EaseOutBounce);
    EXPECT_EQ(track.ease(), Ease::EaseOutBounce);
    EXPECT_EQ(track.ValueAt(1), Equations::EaseOutBounce(1, 2, 4, 2));
    track.SetEase(static_cast<Ease>(kEaseCount));
    EXPECT_EQ(track.ValueAt(1), 0.0f) << "an ease outside the kinds gives the zero value";

    track.duration = 0;
    EXPECT_FALSE(track.InsideAt(10.5f)) << "a track of no duration is never inside its pass";
}

}  // namespace
}  // namespace hop::test
