// The tween component: delays, start values, same-kind replacement, loops and end frames.
#include "hop/animate/stage_tween.h"

#include <gtest/gtest.h>

#include "common/alloc_counter.h"
#include "common/engine_fixture.h"
#include "hop/platform/base/debug.h"
#include "hop/platform/base/time.h"
#include "hop/platform/core/scene_manager.h"
#include "hop/platform/render/gui_texture.h"
#include "hop/platform/render/material.h"
#include "hop/platform/render/renderer.h"

namespace hop::test {
namespace {

class StageTweenTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine->SetFrameTime(0.25f);
        object = Make("Tweened");
    }
    StageTween* AddTween() { return object->AddComponent<StageTween>(); }

    static TweenPositionObject Position(Vector3 target, float duration, float delay,
                                        Ease ease = Ease::Linear) {
        TweenPositionObject t;
        t.tweenValue = target;
        t.totalTime = duration;
        t.delay = delay;
        t.ease = ease;
        return t;
    }

    GameObject* object = nullptr;
};

TEST_F(StageTweenTest, PositionTweenStartsTheFrameAfterSetUpFromWhereTheObjectIsThen) {
    auto* tween = AddTween();
    tween->positions.push_back(Position({10, 0, 0}, 1, 0));
    engine->Frame();  // set up at clock 0.25; the clock equals startTime: not started
    EXPECT_EQ(object->transform()->position(), Vector3(0, 0, 0));
    object->transform()->SetPosition({2, 0, 0});
    engine->Frame();  // starts from (2, 0, 0) at clock 0.5, elapsed 0.25
    EXPECT_EQ(object->transform()->position(), Vector3(4, 0, 0));
    EXPECT_EQ(tween->positions[0].startValue(), Vector3(0, 0, 0))
        << "configured records stay as they are";
}

class StageTweenSmallFrames : public StageTweenTest {
  protected:
    void SetUp() override {
        StageTweenTest::SetUp();
        engine->SetFrameTime(0.02f);
    }
};

TEST_F(StageTweenSmallFrames, EndFrameWritesTheCurveValueJustPastTheDuration) {
    AddTween()->positions.push_back(Position({10, 0, 0}, 1, 0));
    engine->Frame();  // set up; startTime = 0.02
    const float start = Time::time();
    while (Time::time() - start < 1.01f) engine->Frame();
    // The first frame past the end, 1.02 s after the start: the linear curve at 1.02 s.
    EXPECT_NEAR(Time::time() - start, 1.02f, 1e-4f);
    EXPECT_NEAR(object->transform()->position().x, 10.2f, 1e-3f);
    engine->RunFrames(5);
    EXPECT_NEAR(object->transform()->position().x, 10.2f, 1e-3f)
        << "an ended tween writes nothing more";
}

TEST_F(StageTweenTest, TweensConfiguredTogetherDoNotEndEachOther) {
    auto* tween = AddTween();
    tween->positions.push_back(Position({4, 0, 0}, 1, 0));
    tween->positions.push_back(Position({4, 8, 0}, 1, 1));
    engine->Frame();       // clock 0.25: set up
    engine->RunFrames(4);  // clock 1.25: the first is at its end
    EXPECT_EQ(object->transform()->position(), Vector3(4, 0, 0));
    // Clock 1.5: the second starts from (4, 0, 0); the first, still running, passes its end and
    // writes (5, 0, 0); the second, later in the list, writes last: a quarter of its way.
    engine->Frame();
    EXPECT_EQ(object->transform()->position(), Vector3(4, 2, 0));
    engine->Frame();
    EXPECT_EQ(object->transform()->position(), Vector3(4, 4, 0)) << "the first has ended";
}

TEST_F(StageTweenTest, LaterTweenOfTheSameKindEndsTheEarlierOne) {
    auto* tween = AddTween();
    tween->positions.push_back(Position({100, 0, 0}, 100, 0));
    engine->RunFrames(2);
    EXPECT_EQ(object->transform()->position(), Vector3(0.25f, 0, 0));
    tween->TweenPosition(Position({0, 10, 0}, 1, 0));  // added at clock 0.5: another id
    engine->Frame();  // it starts from (0.25, 0, 0) and ends the first
    EXPECT_EQ(object->transform()->position(), Vector3(0.1875f, 2.5f, 0));
    engine->Frame();
    EXPECT_EQ(object->transform()->position(), Vector3(0.125f, 5, 0));
}

TEST_F(StageTweenTest, LoopRestartsEveryTweenFromWhereItIs) {
    auto* tween = AddTween();
    tween->loopArray = true;
    tween->positions.push_back(Position({1, 0, 0}, 0.5f, 0));
    engine->Frame();       // set up at clock 0.25
    engine->RunFrames(3);  // started at 0.5, ended at 1.0 past its end, and looped
    EXPECT_NEAR(object->transform()->position().x, 1.5f, 1e-5f);  // the curve at 0.75 s of 0.5 s
    engine->Frame();                                              // restarted from 1.5 towards 1
    EXPECT_NEAR(object->transform()->position().x, 1.25f, 1e-5f);
    engine->RunFrames(2);  // ended again at 1.5 + 1.5 * (1 - 1.5) = 0.75, and looped
    EXPECT_NEAR(object->transform()->position().x, 0.75f, 1e-5f);
}

TEST_F(StageTweenTest, RotationTweenOfZeroDurationSetsItsTarget) {
    auto* tween = AddTween();
    TweenRotationObject r;
    r.tweenValue = {0, 0, 90};
    tween->rotations.push_back(r);
    engine->RunFrames(2);
    EXPECT_NEAR(object->transform()->eulerAngles().z, 90, 1e-3f);
}

TEST_F(StageTweenTest, AlphaTweenFadesTheGuiTextureOrElseTheRenderersOwnMaterial) {
    TweenAlphaObject fade;
    fade.tweenValue = 0;
    fade.totalTime = 2;

    auto shared = std::make_shared<Material>();
    shared->SetColor(Color(1, 0, 0, 1));
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->sharedMaterial = shared;
    AddTween()->alphas.push_back(fade);

    GameObject* hud = Make("Hud");
    auto* gui = hud->AddComponent<GUITexture>();
    gui->color = Color(0, 1, 0, 0.8f);
    hud->AddComponent<MeshRenderer>()->sharedMaterial = shared;
    hud->AddComponent<StageTween>()->alphas.push_back(fade);

    engine->RunFrames(5);  // set up at 0.25, started at 0.5, 1 s in at 1.25
    EXPECT_EQ(renderer->material()->color(), Color(1, 0, 0, 0.5f));
    EXPECT_EQ(shared->color(), Color(1, 0, 0, 1)) << "the shared material is left alone";
    EXPECT_EQ(gui->color, Color(0, 1, 0, 0.4f));
    engine->RunFrames(5);
    EXPECT_NEAR(renderer->material()->color().a, -0.125f, 1e-5f) << "the curve just past the end";
}

TEST_F(StageTweenTest, AlphaTweenWithoutAColourHolderIsReportedOnce) {
    TweenAlphaObject fade;
    fade.totalTime = 1;
    AddTween()->alphas.push_back(fade);
    LogCapture log;
    engine->RunFrames(6);
    ASSERT_EQ(log.texts(LogLevel::Error).size(), 1u);
    EXPECT_EQ(
        log.texts(LogLevel::Error)[0],
        "StageTween: \"Tweened\" has neither a GUITexture nor a renderer for its alpha tween");
}

TEST_F(StageTweenTest, ConfiguredRecordsAreCopiedWithTheComponent) {
    auto* tween = AddTween();
    tween->loopArray = true;
    tween->positions.push_back(Position({1, 2, 3}, 4, 5, Ease::EaseOutBack));
    GameObject* copy = Instantiate(object);
    auto* c = copy->GetComponent<StageTween>();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->positions.size(), 1u);
    EXPECT_EQ(c->positions[0].tweenValue, Vector3(1, 2, 3));
    EXPECT_EQ(c->positions[0].totalTime, 4.0f);
    EXPECT_EQ(c->positions[0].delay, 5.0f);
    EXPECT_EQ(c->positions[0].ease, Ease::EaseOutBack);
    EXPECT_TRUE(c->loopArray);
}

TEST_F(StageTweenTest, RunningTweensAllocateNothingPerFrame) {
    auto* tween = AddTween();
    tween->loopArray = true;
    for (int i = 0; i < 8; ++i)
        tween->positions.push_back(Position({float(i), 0, 0}, 0.5f, 0.25f * i));
    engine->RunFrames(3);
    AllocCounter count;
    engine->RunFrames(40);
    EXPECT_EQ(count.allocations(), 0u);
}

}  // namespace
}  // namespace hop::test
