// Eased keyframes and their tween records, on the engine clock.
#include <gtest/gtest.h>

#include "animate_fixture.h"
#include "hop/animate/eased_keyframes.h"
#include "hop/platform/render/material.h"

namespace hop::test {
namespace {

using TweenKeyFramesTest = AnimateTest;  // frames of 0.25 s: the clock reads 0.25, 0.5, ...

TEST_F(TweenKeyFramesTest, DelayedMoveWaitsThenEasesAndEndsExactlyAtItsTarget) {
    Transform* a = Object("A", {1, 0, 0});
    animate->MoveTo(1, a, {5, 0, 0}, 1, 0.5f, Ease::EaseInQuad);  // built at clock 0
    engine->RunFrames(2);  // clock 0.5: exactly startTime + delay does not start it yet
    EXPECT_EQ(a->position(), Vector3(1, 0, 0));
    engine->Frame();  // clock 0.75: 0.25 s into the tween
    // The tween began at clock 0.5, so 0.25 of its 1 s has passed. The curve squares that to
    // 0.0625, which moves x from 1 to 1.25.
    EXPECT_EQ(a->position(), Vector3(1 + 4 * 0.0625f, 0, 0));
    engine->RunFrames(3);  // clock 1.5: exactly the end still runs an eased step
    EXPECT_TRUE(animate->IsPlaying(1));
    EXPECT_EQ(a->position(), Vector3(5, 0, 0));
    engine->Frame();  // clock 1.75
    // The end must be passed, not just reached: clock 1.5 is 0.5 s of delay plus 1 s of tween, so
    // frame 7 is the first one beyond it.
    EXPECT_EQ(finished, (std::vector<std::pair<int64_t, int>>{{7, 1}}));
    // The ending step writes the target and does not evaluate the curve. At 1.25 s the curve would
    // give 1 + 4 * 1.5625 = 7.25.
    EXPECT_EQ(a->position().x, 5.0f);
}

TEST_F(TweenKeyFramesTest, ZeroDurationPlacesTheTargetAtTheFirstUpdate) {
    Transform* a = Object("A");
    // With no duration there is no fraction of the way to compute, so the curve must not matter
    // and the target is placed directly.
    animate->MoveTo(1, a, {2, 3, 4}, 0, 0, Ease::EaseOutBounce);
    engine->Frame();
    EXPECT_EQ(a->position(), Vector3(2, 3, 4));
    EXPECT_EQ(FinishedIds(), (std::vector<int>{1}));
}

TEST_F(TweenKeyFramesTest, MoveTweenWorksInWorldSpace) {
    Transform* parent = Object("P", {10, 0, 0});
    Transform* child = Make("C", parent)->transform();
    // The child starts at world x = 10 through its parent. A quarter of the way to 12 is 10.5 in
    // the world, which is 0.5 relative to the parent.
    animate->MoveTo(1, child, {12, 0, 0}, 1, 0, Ease::Linear);
    engine->Frame();
    EXPECT_EQ(child->position(), Vector3(10.5f, 0, 0));
    EXPECT_EQ(child->localPosition(), Vector3(0.5f, 0, 0));
}

TEST_F(TweenKeyFramesTest, RotationEasesEulerAnglesWithoutWrapping) {
    Transform* a = Object("A");
    // The angles are interpolated as plain numbers, so 350 to 10 covers 340 degrees downwards. The
    // shorter turn through 0 would pass 0 halfway, not 180.
    a->SetEulerAngles({0, 0, 350});
    animate->RotateTo(1, a, {0, 0, 10}, 1, 0, Ease::Linear);
    engine->RunFrames(2);  // half way: 350 -> 10 goes back through 180
    EXPECT_NEAR(a->eulerAngles().z, 180, 1e-3f);
    engine->RunFrames(3);
    EXPECT_NEAR(a->eulerAngles().z, 10, 1e-3f);
    EXPECT_EQ(FinishedIds(), (std::vector<int>{1}));
}

TEST_F(TweenKeyFramesTest, ReplacementFollowsTheObject) {
    Transform* a = Object("A");
    Transform* b = Object("B");
    animate->MoveTo(1, a, {1, 0, 0}, 1, 0, Ease::Linear);
    // Same object and same kind, so this replaces move 1. The scaling of `a` and the move of `b`
    // are left running.
    animate->MoveTo(2, a, {0, 1, 0}, 1, 0, Ease::Linear);
    animate->ScaleTo(3, a, {2, 2, 2}, 1, 0, Ease::Linear);
    animate->MoveTo(4, b, {0, 1, 0}, 1, 0, Ease::Linear);
    EXPECT_FALSE(animate->IsPlaying(1));
    EXPECT_TRUE(animate->IsPlaying(2));
    EXPECT_TRUE(animate->IsPlaying(3));
    EXPECT_TRUE(animate->IsPlaying(4));
    engine->RunFrames(5);
    // All three pass their 1 s in the fifth frame and are announced in list order, without the
    // replaced 1.
    EXPECT_EQ(FinishedIds(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(a->localScale(), Vector3(2, 2, 2));
}

TEST_F(TweenKeyFramesTest, StartValueAndTimingAreThoseOfConstruction) {
    Transform* a = Object("A");
    RunUntilFrame(40);  // clock 10
    auto scale =
        std::make_shared<ScaleToKeyFrameParam>(1, a, Vector3{3, 3, 3}, 1, 0, Ease::EaseInOutCubic);
    EXPECT_EQ(scale->Tween().startTime(), 10.0f);
    EXPECT_EQ(scale->Tween().tweenType(), TweenType::TweenPosition);
    EXPECT_TRUE(scale->Tween().canStart());
    // The keyframe was built at clock 10 and lasts 1 s, so its time is over before it is started
    // at all.
    RunUntilFrame(48);  // clock 12
    animate->StartKeyFrame(scale);
    engine->Frame();
    // Starting does not reset the clock. The first update sees 2.25 s elapsed, writes the full
    // target and ends.
    EXPECT_EQ(a->localScale(), Vector3(3, 3, 3));
    EXPECT_EQ(FinishedIds(), (std::vector<int>{1}));
}

TEST_F(TweenKeyFramesTest, AnEndedEasedKeyFrameRunAgainPlacesItsTargetAndEnds) {
    // Timing is that of construction, so a second run is past its duration at once.
    Transform* a = Object("A");
    auto move =
        std::make_shared<MoveToKeyFrameParam>(1, a, Vector3{4, 0, 0}, 0.5f, 0, Ease::Linear);
    // The test keeps `move` as well, so the same object, with its old start time, can go into a
    // second sequence.
    animate->PlaySequence(7, {move});
    engine->RunFrames(3);  // clock 0.75: past the end
    // A keyframe inside a sequence is announced under its own id, before the sequence that holds
    // it.
    EXPECT_EQ(FinishedIds(), (std::vector<int>{1, 7}));
    // Moves the object away from the target; otherwise the position check below would pass even if
    // the second run wrote nothing.
    a->SetPosition({0, 0, 0});
    animate->PlaySequence(8, {move});
    engine->Frame();
    EXPECT_EQ(a->position(), Vector3(4, 0, 0));
    EXPECT_FALSE(animate->IsPlaying(8));
    EXPECT_EQ(FinishedIds(), (std::vector<int>{1, 7, 1, 8}));
}

TEST_F(TweenKeyFramesTest, TweenRecordIdAndCopy) {
    RunUntilFrame(13);  // clock 3.25
    TweenAlphaObject record;
    EXPECT_EQ(record.id(), "");
    record.Init();
    // Init builds the id from the clock, here 13 frames of 0.25 s. Before Init the id is empty.
    EXPECT_EQ(record.id(), "tween3.25");
    TweenRotationObject from;
    from.totalTime = 2;
    from.delay = 0.5f;
    from.ease = Ease::EaseOutBack;
    // Sets a start time that differs from the record's own, so the checks can show that it is not
    // copied.
    from.SetStartTime(7);
    record.CopyTween(from);
    EXPECT_EQ(record.totalTime, 2.0f);
    EXPECT_EQ(record.delay, 0.5f);
    EXPECT_EQ(record.ease, Ease::EaseOutBack);
    // The type is copied along with the duration, delay and ease, so an alpha record now reports a
    // rotation.
    EXPECT_EQ(record.tweenType(), TweenType::TweenRotation);
    // Start time and id belong to the record itself and survive the copy.
    EXPECT_EQ(record.startTime(), 0.0f);
    EXPECT_EQ(record.id(), "tween3.25");
}

}  // namespace
}  // namespace hop::test

namespace hop::test {
namespace {

TEST_F(TweenKeyFramesTest, AlphaFadesTheMainColourAndReplacesBySameIdOnly) {
    Material m;
    m.SetColor(Color(0.2f, 0.4f, 0.6f, 1));
    Material other;
    animate->AlphaTo(1, &m, 0, 1, 0, Ease::Linear);
    EXPECT_EQ(m.color().a, 1.0f) << "nothing changes before the first update";
    engine->RunFrames(2);
    // Half of the second has passed. Only alpha changes; red, green and blue keep their values.
    EXPECT_EQ(m.color(), Color(0.2f, 0.4f, 0.6f, 0.5f));
    animate->AlphaTo(2, &other, 0.5f, 1, 0, Ease::Linear);  // another id: runs beside it
    EXPECT_TRUE(animate->IsPlaying(1));
    engine->RunFrames(3);
    EXPECT_EQ(m.color(), Color(0.2f, 0.4f, 0.6f, 0));
    // Fade 2 began at clock 0.5 and is only 0.75 s into its second, so it is still running.
    EXPECT_EQ(FinishedIds(), (std::vector<int>{1}));

    // The two fades act on different materials, yet the new one replaces the old: for alpha fades
    // the id decides, not the target as with moves.
    animate->AlphaTo(2, &m, 1, 1, 0, Ease::Linear);  // same id: replaces the fade of `other`
    EXPECT_EQ(animate->Animations().size(), 1u);
    // Five frames are 1.25 s, enough to take the new fade past its end.
    engine->RunFrames(5);
    EXPECT_EQ(m.color().a, 1.0f);
    // White (alpha 1) towards 0.5, stopped 0.75 s into its second.
    EXPECT_EQ(other.color().a, 0.625f);
}

}  // namespace
}  // namespace hop::test
