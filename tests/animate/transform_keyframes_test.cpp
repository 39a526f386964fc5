// Move, rotate, scale and rotate-around keyframes, driven through the engine's frames.
#include "hop/animate/transform_keyframes.h"

#include <gtest/gtest.h>

#include "animate_fixture.h"
#include "hop/platform/core/scene_manager.h"

namespace hop::test {
namespace {

using TransformKeyFramesTest = AnimateTest;  // frames of 0.25 s

TEST_F(TransformKeyFramesTest, MoveCoversItsWayInQuartersAndEndsAfterPassingOne) {
    Transform* a = Object("A", {0, 0, 0});
    animate->MoveTo(1, a, {8, -4, 4}, 1);
    // The last argument of MoveTo is a rate, not a duration: 1 per second times 0.25 s is a
    // quarter of (8, -4, 4) per frame.
    const Vector3 expected[] = {{2, -1, 1}, {4, -2, 2}, {6, -3, 3}, {8, -4, 4}};
    for (const Vector3& e : expected) {
        engine->Frame();
        EXPECT_EQ(a->localPosition(), e) << "frame " << Time::frameCount();
        EXPECT_TRUE(animate->IsPlaying(1)) << "progress exactly 1 keeps running one more frame";
    }
    engine->Frame();
    EXPECT_EQ(a->localPosition(), Vector3(8, -4, 4));
    EXPECT_FALSE(animate->IsPlaying(1));
    // Each pair holds the frame and the id. Progress has to go past 1, so a move at rate 1 ends in
    // frame 5 and not in frame 4.
    EXPECT_EQ(finished, (std::vector<std::pair<int64_t, int>>{{5, 1}}));
}

TEST_F(TransformKeyFramesTest, MoveOfAnObjectAlreadyThereStillTakesItsTime) {
    // Start and target are equal. The time taken depends on the rate alone, so a distance of zero
    // does not shorten it.
    Transform* a = Object("A", {3, 3, 0});
    animate->MoveTo(1, a, {3, 3, 0}, 2);  // 0.5 s: progress 1 after two frames, ends at the third
    engine->RunFrames(2);
    EXPECT_TRUE(animate->IsPlaying(1));
    engine->Frame();
    EXPECT_FALSE(animate->IsPlaying(1));
}

TEST_F(TransformKeyFramesTest, NewMoveReplacesTheMoveOfThatObjectOnly) {
    Transform* a = Object("A");
    Transform* b = Object("B");
    animate->RotateTo(10, a, Quaternion::Euler(0, 0, 90), 0.5f);
    animate->MoveTo(11, a, {4, 0, 0}, 1);
    animate->MoveTo(12, b, {4, 0, 0}, 1);
    engine->Frame();
    animate->MoveTo(13, a, {0, 8, 0}, 1);  // starts from (1, 0, 0)
    // Only the move of `a` gives way. The rotation of the same object and the move of `b` differ
    // in kind or in object and go on.
    EXPECT_FALSE(animate->IsPlaying(11));
    EXPECT_TRUE(animate->IsPlaying(10));
    EXPECT_TRUE(animate->IsPlaying(12));
    engine->Frame();
    // A quarter of the way from (1, 0, 0) to (0, 8, 0): x = 1 - 0.25 and y = 8 * 0.25. The new
    // move starts where the old one left the object.
    EXPECT_EQ(a->localPosition(), Vector3(0.75f, 2, 0));
    engine->RunFrames(6);
    // Move 12 ends in frame 5, and move 13, started one frame later, in frame 6. The rotation at
    // rate 0.5 needs longest. The replaced 11 is missing because replacement is not announced.
    EXPECT_EQ(FinishedIds(), (std::vector<int>{12, 13, 10}));
}

TEST_F(TransformKeyFramesTest, ScaleAndRotateEndWithinTheirArrivalDistanceAtTheExactTarget) {
    Transform* s = Object("S");
    // The rate is so small that a normal step would hardly change anything. The keyframe can end
    // in this frame only because 0.04 counts as arrived.
    animate->ScaleTo(1, s, {1.04f, 1, 1}, 0.001f);
    Transform* r = Object("R");
    r->SetLocalRotation(Quaternion::Euler(0, 0, 30));
    animate->RotateTo(2, r, Quaternion::Euler(0, 0, 30.04f), 0.001f);
    engine->Frame();
    EXPECT_EQ(FinishedIds(), (std::vector<int>{1, 2}));
    // The exact target is written on arrival, not the almost equal value that the object had
    // before.
    EXPECT_EQ(s->localScale().x, 1.04f);
    EXPECT_FLOAT_EQ(r->localRotation().z, Quaternion::Euler(0, 0, 30.04f).z);

    // A full rotation: a quarter of the way per frame, ended exactly at the destination.
    animate->RotateTo(3, r, Quaternion::Euler(0, 0, 130), 1);
    engine->Frame();
    EXPECT_NEAR(r->localEulerAngles().z, 30.04f + 0.25f * (130 - 30.04f), 0.01f);
    // Four quarters complete the turn. The rotation ends as it reaches its target, without the
    // extra frame that a move needs.
    engine->RunFrames(3);
    EXPECT_EQ(finished.back().second, 3);
    EXPECT_FLOAT_EQ(r->localRotation().w, Quaternion::Euler(0, 0, 130).w);
}

class RotateAroundTest : public AnimateTest {
  protected:
    // Frames of 1/60 s make each step small: rate 5 gives 5/60 of the way, where the usual 0.25 s
    // would give 1.25 and overshoot at once.
    float FrameTime() override { return 1.0f / 60.0f; }
};

TEST_F(RotateAroundTest, ApproachesTheEndAngleAndAppliesTheExactRemainder) {
    Transform* a = Object("A", {2, 0, 0});
    // The object's own angle is the starting point, so an end angle of 100 leaves 90 degrees to
    // turn and not 100.
    a->SetLocalEulerAngles({0, 0, 10});
    animate->RotateAroundLerp(4, a, {0, 0, 0}, {0, 0, 1}, 100, 5);
    engine->Frame();
    // 5/60 of the remaining 90 degrees.
    EXPECT_NEAR(a->localEulerAngles().z, 10 + 90 * 5.0f / 60.0f, 1e-3f);
    int frames = 1;
    while (animate->IsPlaying(4) && frames < 1000) engine->Frame(), ++frames;
    // The loop above gives up after 1000 frames, so reaching that number means that the keyframe
    // did not end.
    ASSERT_LT(frames, 1000);
    // The last step applies whatever angle is left, so the small errors of many steps do not add
    // up in the final angle.
    EXPECT_NEAR(a->localEulerAngles().z, 100, 1e-3f);
    // Turned 90 degrees about the origin: (2, 0) -> (0, 2).
    EXPECT_NEAR(a->localPosition().x, 0, 1e-4f);
    EXPECT_NEAR(a->localPosition().y, 2, 1e-4f);
}

TEST_F(TransformKeyFramesTest, DestroyedObjectIsReportedAndEndsTheKeyFrame) {
    Transform* a = Object("A");
    // At this low rate both keyframes are still running after the first frame, so they meet the
    // destroyed object in the middle of their work.
    animate->MoveTo(1, a, {1, 1, 1}, 0.1f);
    animate->RotateAroundLerp(2, a, {}, {0, 0, 1}, 90, 1);
    engine->Frame();
    DestroyImmediate(a->gameObject());
    LogCapture log;
    engine->Frame();
    // Keyframes that lose their object end in the ordinary way, with Finished, so whoever waits
    // for the event is not left waiting.
    EXPECT_EQ(FinishedIds(), (std::vector<int>{1, 2}));
    ASSERT_EQ(log.texts(LogLevel::Error).size(), 2u);
    // Errors come in list order, and the move was started first.
    EXPECT_EQ(log.texts(LogLevel::Error)[0],
              "MoveToKeyFrame: the transform is missing or has been destroyed");
}

}  // namespace
}  // namespace hop::test
