/*
 * Steps an engine frame by frame and compares object transforms with values worked out by hand.
 * Unless a test sets its own frame time, a frame is 1/60 s, so a tween of 0.1 s takes six frames.
 * Tweens are started by static calls that name an object, and each engine frame then moves them
 * on; a test reads the transform between frames. An object has at most one running tween of a
 * kind, and runningCount() shows what is left after tweens finish, are stopped or lose their
 * object.
 */
#include "hop/platform/tween/tween.h"

#include <gtest/gtest.h>

#include "common/alloc_counter.h"
#include "common/engine_fixture.h"
#include "hop/platform/base/time.h"
#include "hop/platform/math/equations.h"
#include "hop/platform/math/mathf.h"

namespace hop::test {
namespace {

class TweenTest : public EngineTest {
  protected:
    // Brings an angle above 180 into the negative range so it can be compared with a signed
    // target: 355 becomes -5, while 180 stays as it is.
    static float SignedZ(const Transform* t) {
        float z = t->eulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
};

TEST_F(TweenTest, LinearRotationLandsExactlyOnTheTarget) {
    GameObject* ball = Make("Ball");
    // Six frames cover 10 degrees, so each adds 10/6; the loop stops one short, at about 8.33.
    Tween::RotateTo(ball, {0, 0, 10}, 0.1f, {.ease = TweenEase::Linear, .space = Space::World});
    for (int i = 1; i <= 5; ++i) {
        engine->Frame();
        EXPECT_NEAR(SignedZ(ball->transform()), 10.0f * i / 6.0f, 1e-3f) << i;
    }
    // The sixth frame both lands on the target and ends the tween, so IsRunning is already false
    // without a further frame.
    engine->Frame();
    EXPECT_NEAR(SignedZ(ball->transform()), 10.0f, 1e-4f);
    EXPECT_FALSE(Tween::IsRunning(ball, TweenKind::Rotate));
    engine->RunFrames(3);
    EXPECT_NEAR(SignedZ(ball->transform()), 10.0f, 1e-4f);

    // Frames that do not divide the time: the last one is clamped onto the target, not past it.
    engine->SetFrameTime(0.03f);
    Tween::RotateTo(ball, {0, 0, -5}, 0.5f);  // back the short way: 10 -> -5
    engine->RunFrames(8);
    // Eight frames make 0.24 s of 0.5 s, which is 48% of the 15 degrees: 10 - 7.2 = 2.8. With no
    // ease given the turn is linear. Ten more frames bring the total to 0.54 s, past the end.
    EXPECT_NEAR(SignedZ(ball->transform()), 10.0f - 15.0f * 0.24f / 0.5f, 1e-3f);
    engine->RunFrames(10);
    EXPECT_NEAR(SignedZ(ball->transform()), -5.0f, 1e-4f);
}

TEST_F(TweenTest, StartsOnTheFrameAfterItIsCreated) {
    struct Starter : Behaviour {
        void Update() override {
            // Starts the move once, from inside the first frame's Update. Without the condition
            // each Update would replace the running tween with a new one.
            if (Time::frameCount() == 1) Tween::MoveTo(gameObject(), {6, 0, 0}, 0.1f);
        }
    };
    GameObject* go = Make("Mover");
    go->AddComponent<Starter>();
    engine->Frame();
    // The frame that created the tween must not move it, hence the exact zero. The second frame is
    // the first of six and covers one unit of the 6.
    EXPECT_EQ(go->transform()->position().x, 0.0f);
    engine->Frame();
    EXPECT_NEAR(go->transform()->position().x, 1.0f, 1e-4f);
}

TEST_F(TweenTest, EaseInBackDipsBelowItsStartFirst) {
    GameObject* go = Make("Dipper");
    go->transform()->SetPosition({0, 1, 0});
    Tween::MoveTo(go, {0, 3, 0}, 1.0f, {.ease = TweenEase::EaseInBack});
    // Begins at the start height, so a curve that never dips leaves lowestAt at 0 and fails the
    // check on it.
    float lowest = 1, lowestAt = 0;
    for (int i = 1; i <= 60; ++i) {
        engine->Frame();
        if (go->transform()->position().y < lowest) {
            lowest = go->transform()->position().y;
            lowestAt = i / 60.0f;
        }
    }
    // The way is 2 units long, so a dip of 0.1 of it goes down to about 0.8, below the 0.85
    // allowed here.
    EXPECT_LT(lowest, 1.0f - 0.15f);  // the curve's minimum is about -0.1 of the way
    EXPECT_NEAR(lowestAt, 0.45f, 0.05f);
    EXPECT_NEAR(go->transform()->position().y, 3.0f, 1e-5f);
    EXPECT_EQ(Tween::Evaluate(TweenEase::EaseInBack, 0), 0.0f);
    EXPECT_NEAR(Tween::Evaluate(TweenEase::EaseInBack, 1), 1.0f, 1e-6f);
}

TEST_F(TweenTest, FollowsEveryEasingKindAndLandsOnTheTarget) {
    engine->SetFrameTime(0.25f);
    for (int32_t kind = 0; kind < kEaseCount; ++kind) {
        const auto ease = static_cast<Ease>(kind);
        GameObject* go = Make("Eased");
        Tween::MoveTo(go, {8, 0, 0}, 1.0f, {.ease = ease});
        engine->RunFrames(2);
        // Two frames of 0.25 s are half of the one second, so the expected value is the same curve
        // taken at 0.5 between 0 and 8.
        EXPECT_NEAR(go->transform()->position().x, Equations::ChangeFloat(0.5f, 0, 8, 1, ease),
                    1e-5f)
            << kind;
        engine->RunFrames(2);
        // Compared exactly: the last frame must give the target itself, not a curve value that is
        // merely close to it.
        EXPECT_EQ(go->transform()->position().x, 8.0f) << kind;
        EXPECT_FALSE(Tween::IsRunning(go, TweenKind::Move)) << kind;
    }
}

TEST_F(TweenTest, RepeatsByLoopType) {
    GameObject* parent = Make("Parent");
    parent->transform()->SetPosition({10, 0, 0});
    GameObject* pp = Make("PingPong", parent->transform());
    GameObject* loop = Make("Loop", parent->transform());
    Tween::MoveTo(pp, {0, 2, 0}, 0.5f, {.space = Space::Local, .loop = LoopType::PingPong});
    Tween::MoveTo(loop, {0, 2, 0}, 0.5f, {.space = Space::Local, .loop = LoopType::Loop});
    // Four frames of 0.125 s make one pass of 0.5 s, and both are exact in binary, so the ends of
    // passes fall exactly on frames.
    engine->SetFrameTime(0.125f);
    engine->RunFrames(2);  // half way out
    EXPECT_NEAR(pp->transform()->localPosition().y, 1.0f, 1e-5f);
    EXPECT_NEAR(pp->transform()->position().x, 10.0f,
                1e-5f);    // local space: the parent's offset stays
    engine->RunFrames(2);  // end of the first pass
    EXPECT_NEAR(pp->transform()->localPosition().y, 2.0f, 1e-5f);
    EXPECT_NEAR(loop->transform()->localPosition().y, 0.0f, 1e-5f);  // snapped back
    engine->RunFrames(2);
    EXPECT_NEAR(pp->transform()->localPosition().y, 1.0f, 1e-5f);
    EXPECT_NEAR(loop->transform()->localPosition().y, 1.0f, 1e-5f);
    engine->RunFrames(2);  // two passes: ping-pong is back at the start
    EXPECT_NEAR(pp->transform()->localPosition().y, 0.0f, 1e-5f);
    engine->RunFrames(40);  // forever
    EXPECT_TRUE(Tween::IsRunning(pp, TweenKind::Move));
    EXPECT_TRUE(Tween::IsRunning(loop, TweenKind::Move));
    // 48 frames in all are 6 s, or twelve passes; after an even number ping-pong is at its start
    // again.
    EXPECT_NEAR(pp->transform()->localPosition().y, 0.0f, 1e-5f);
}

TEST_F(TweenTest, SameKindReplacesOtherKindsRunAlongside) {
    GameObject* go = Make("Go");
    Tween::MoveTo(go, {10, 0, 0}, 1.0f);
    Tween::ScaleTo(go, {1, 1, 0.84f}, 0.5f, {.loop = LoopType::PingPong});
    engine->RunFrames(30);
    Tween::MoveTo(go, {0, 5, 0}, 0.5f);  // from where it is now
    // The second move took the place of the first, which was only half done, and the scale tween
    // was left alone: two, not three.
    EXPECT_EQ(Tween::runningCount(), 2);
    const float x = go->transform()->position().x;
    EXPECT_NEAR(x, 5.0f, 0.01f);
    engine->RunFrames(30);
    EXPECT_NEAR(go->transform()->position().x, 0.0f, 1e-5f);
    EXPECT_NEAR(go->transform()->position().y, 5.0f, 1e-5f);
    EXPECT_NEAR(go->transform()->localScale().z, 1.0f, 1e-5f);  // scale: two passes of 0.5 s
    EXPECT_EQ(go->transform()->localScale().x, 1.0f);
    // A ping-pong tween doesn't end by itself, so it must be stopped. The move has finished and no
    // longer counts, which leaves zero.
    Tween::Stop(go, TweenKind::Scale);
    EXPECT_EQ(Tween::runningCount(), 0);
}

TEST_F(TweenTest, TweensStopWithTheirObjectAndWaitWhileItIsInactive) {
    GameObject* go = Make("Go");
    GameObject* other = Make("Other");
    Tween::MoveTo(go, {10, 0, 0}, 1.0f, {.loop = LoopType::Loop});
    Tween::MoveTo(other, {10, 0, 0}, 1.0f);
    engine->RunFrames(6);
    other->SetActive(false);
    engine->RunFrames(6);
    // Six active frames moved it by 1 of 10. The six inactive ones must add nothing, or it would
    // be at 2.
    EXPECT_NEAR(other->transform()->position().x, 1.0f, 1e-4f);
    other->SetActive(true);
    engine->Frame();
    // The tween goes on from where it paused: this is its seventh active frame, so 7/60 of 10
    // units.
    EXPECT_NEAR(other->transform()->position().x, 7.0f / 6.0f, 1e-4f);
    Destroy(go);
    engine->RunFrames(2);
    // The looping tween would run forever, so only the loss of its object can bring the count down
    // to one.
    EXPECT_EQ(Tween::runningCount(), 1);
    // Without a kind, Stop ends whatever tween the object still has.
    Tween::Stop(other);
    EXPECT_EQ(Tween::runningCount(), 0);
    Tween::MoveTo(nullptr, {1, 1, 1}, 1.0f);  // nothing to move: ignored
    Tween::MoveTo(other, {3, 0, 0}, 0.0f);    // no time: there at once
    // No frame runs between the call and this check, so the call itself must set the position, and
    // it leaves no running tween behind.
    EXPECT_EQ(other->transform()->position().x, 3.0f);
    EXPECT_EQ(Tween::runningCount(), 0);
}

TEST_F(TweenTest, RunningAndRestartingTweensAllocatesNothing) {
    GameObject* ball = Make("Ball");
    GameObject* shaker = Make("Shaker");
    Tween::MoveTo(shaker, {0, 1, 0}, 0.5f, {.space = Space::Local, .loop = LoopType::PingPong});
    Tween::RotateTo(ball, {0, 0, 10}, 0.1f);
    // A warm-up before counting starts: ten frames let the first rotation finish and the shaker
    // get going, so allocations made on first use stay out of the count.
    engine->RunFrames(10);
    AllocCounter count;
    for (int i = 0; i < 120; ++i) {
        if (i % 20 == 0) Tween::RotateTo(ball, {0, 0, 10}, 0.1f);
        // The turn to 10 lasts six frames and is over by now, so this one starts afresh. It would
        // need 30 frames but is replaced after ten, so both a new start and a replacement are
        // measured.
        if (i % 20 == 10) Tween::RotateTo(ball, {0, 0, -5}, 0.5f);
        engine->Frame();
    }
    EXPECT_EQ(count.allocations(), 0u);
}

}  // namespace
}  // namespace hop::test
