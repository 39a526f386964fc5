/*
 * Drives a FadeEffects component through whole engine frames, or through a direct OnGUI() call,
 * and checks its alpha, enabled state, finish events and recorded draws. The fixture gives every
 * test one fade, a listener that collects its events, and a probe that reads the GUI draw count
 * after the fade has run. The start-up fade has to be run off with one frame before a test starts
 * its own, so event counts begin at 1. GUI colour, depth and screen size are shared by the whole
 * process, so tests that change them put them back.
 */
#include "hop/effects/fade_effects.h"

#include <vector>

#include "common/alloc_counter.h"
#include "common/engine_fixture.h"
#include "hop/platform/base/screen.h"
#include "hop/platform/render/gui.h"

namespace hop::test {
namespace {

// Records, on every GUI pass after the fade's, how many draws the pass has recorded so far.
class GUIProbe : public Behaviour {
  public:
    std::vector<std::size_t> callsSeen;
    void Awake() override { callsSeen.reserve(256); }  // no allocation inside measured frames
    void OnGUI() override { callsSeen.push_back(GUI::callCount()); }
};

// Collects the sender of each finish event. Tests compare the size before and after a fade, so a
// fade announced twice shows up as well as one never announced.
struct Finished {
    std::vector<FadeEffects*> calls;
    void OnFinished(FadeEffects* f) { calls.push_back(f); }
};

class FadeEffectsTest : public EngineTest {
  protected:
    EngineOptions Options() override {
        EngineOptions o;
        // With FadeSpeed 1 this makes a step of 0.1 per GUI pass, which is where the expected
        // alphas below come from.
        o.frameTime = 0.1f;
        o.guiPassesPerFrame = passes;
        return o;
    }
    void SetUp() override {
        EngineTest::SetUp();
        fade = Make("Fade")->AddComponent<FadeEffects>();
        fade->FadeSpeed = 1;
        // The listener keeps a pointer to the fixture's own member, so finished has to outlive the
        // fade's events.
        fade->EffectFinished.AttachListener(Listener(&finished, &Finished::OnFinished));
        // Made after the fade, because its readings mean something only if the fade's OnGUI has
        // already run in the same pass.
        probe = Make("Probe")->AddComponent<GUIProbe>();
    }
    // Read by Options() while the engine is being set up; changing it afterwards has no effect on
    // the running engine.
    int passes = 1;
    FadeEffects* fade = nullptr;
    GUIProbe* probe = nullptr;
    Finished finished;
};

TEST_F(FadeEffectsTest, StartUpFadeDrawsOnceThenStops) {
    engine->Frame();
    EXPECT_EQ(fade->Alpha, 0.0f);
    EXPECT_EQ(fade->FadeDir, -1.0f);
    EXPECT_FALSE(fade->enabled());
    ASSERT_EQ(finished.calls.size(), 1u);
    EXPECT_EQ(finished.calls[0], fade);
    // The generated texture: one opaque white pixel.
    ASSERT_TRUE(fade->FadeOutTexture);
    EXPECT_EQ(fade->FadeOutTexture->width(), 1);
    EXPECT_EQ(fade->FadeOutTexture->height(), 1);
    EXPECT_EQ(fade->FadeOutTexture->GetPixel(0, 0), Color(1, 1, 1, 1));
    engine->RunFrames(3);
    EXPECT_EQ(finished.calls.size(), 1u);
    // One entry per frame: the overlay is drawn in the pass that ends the fade, and a disabled
    // fade adds no draws after that.
    EXPECT_EQ(probe->callsSeen, (std::vector<std::size_t>{1, 0, 0, 0}));
}

// FadeOut restarts at 0.5 whatever the alpha was, so five steps of 0.1 give 0.6, 0.7, 0.8, 0.9 and
// 1.0. The event count stays at the start-up fade's 1 until the fifth pass.
TEST_F(FadeEffectsTest, FadeOutRisesFromHalfAndEndsExactlyOpaque) {
    engine->Frame();
    fade->FadeOut();
    std::vector<float> alphas;
    for (int i = 0; i < 5; ++i) {
        engine->Frame();
        alphas.push_back(fade->Alpha);
        EXPECT_EQ(fade->enabled(), i < 4) << "pass " << i + 1;
        EXPECT_EQ(finished.calls.size(), i < 4 ? 1u : 2u) << "pass " << i + 1;
    }
    // Repeated adding of 0.1f gathers rounding error, so the steps on the way are compared
    // approximately.
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(alphas[i], 0.6f + 0.1f * static_cast<float>(i));
    EXPECT_EQ(alphas[4], 1.0f);  // clamped exactly
    EXPECT_EQ(finished.calls[1], fade);
    engine->Frame();  // the overlay is gone once the fade has ended
    EXPECT_EQ(probe->callsSeen.back(), 0u);
    EXPECT_EQ(finished.calls.size(), 2u);
}

TEST_F(FadeEffectsTest, GuiPassDrawsBlackTintedStretchedOverlayInFront) {
    Screen::SetSize(300, 500);
    engine->Frame();
    fade->FadeOut();
    // OnGUI() is called outside a frame here, so the test itself empties the draw list and sets a
    // known colour and depth. What it reads afterwards can then only come from this one pass.
    GUI::Clear();
    GUI::color = Color::white();
    GUI::depth = 0;
    fade->OnGUI();
    ASSERT_EQ(GUI::callCount(), 1u);
    std::size_t n = 0;
    const GUI::DrawCall& call = GUI::SortedCalls(n)[0];
    // The overlay starts one screen width to the left and is two widths wide: for 300 by 500 it
    // spans x from -300 to 300 and covers the full height.
    EXPECT_EQ(call.rect, Rect(-300, 0, 600, 500));
    EXPECT_EQ(call.texture.get(), fade->FadeOutTexture.get());
    EXPECT_EQ(call.depth, -1000);
    // The alpha is stepped before drawing, so the first overlay has 0.6 and not the starting 0.5.
    EXPECT_EQ(call.color, Color(0, 0, 0, 0.6f));
    // The tint and depth stay set after the pass.
    EXPECT_EQ(GUI::color, Color(0, 0, 0, 0.6f));
    EXPECT_EQ(GUI::depth, -1000);
    GUI::Clear();
    GUI::ResetState();
    Screen::SetSize(540, 960);
}

class FadeEffectsSeveralPassesTest : public FadeEffectsTest {
  protected:
    void SetUp() override {
        // Has to come before the base SetUp, which builds the engine from Options() and so from
        // this value.
        passes = 3;
        FadeEffectsTest::SetUp();
    }
};

TEST_F(FadeEffectsSeveralPassesTest, EveryPassAdvancesTheFade) {
    engine->Frame();  // start-up fade: only its first pass runs
    EXPECT_EQ(finished.calls.size(), 1u);
    // The draw count runs on through the passes of one frame, so a pass that draws nothing repeats
    // the previous number.
    EXPECT_EQ(probe->callsSeen, (std::vector<std::size_t>{1, 1, 1}));
    fade->FadeOut();
    engine->Frame();
    // Three passes of 0.1 in one frame: 0.5 to 0.8.
    EXPECT_FLOAT_EQ(fade->Alpha, 0.8f);
    EXPECT_TRUE(fade->enabled());
    probe->callsSeen.clear();
    engine->Frame();  // 0.9, then 1.0 on the second pass; the third pass draws nothing more
    EXPECT_EQ(fade->Alpha, 1.0f);
    EXPECT_FALSE(fade->enabled());
    EXPECT_EQ(finished.calls.size(), 2u);
    EXPECT_EQ(probe->callsSeen, (std::vector<std::size_t>{1, 2, 2}));
}

// Unlike FadeOut, FadeTo moves by frame time and not by pass: 1.0 over 0.4 s is 0.25 per 0.1 s
// frame, even with three passes. The overlay is still drawn in each pass, hence 1, 2, 3 at the
// end.
TEST_F(FadeEffectsSeveralPassesTest, FadeToStepsOncePerFrame) {
    engine->Frame();
    fade->FadeTo(1.0f, 0.4f);
    engine->Frame();
    EXPECT_EQ(fade->Alpha, 0.25f);
    engine->RunFrames(3);
    EXPECT_EQ(fade->Alpha, 1.0f);
    EXPECT_EQ(finished.calls.size(), 2u);
    probe->callsSeen.clear();
    engine->Frame();
    EXPECT_EQ(probe->callsSeen, (std::vector<std::size_t>{1, 2, 3}));
    GUI::ResetState();
}

// A step of zero leaves FadeOut at its starting 0.5, enabled and unannounced. FadeIn does not
// depend on the speed to finish: one pass takes it to 0 and raises the event.
TEST_F(FadeEffectsTest, ZeroSpeedFadeOutHoldsHalfOpacityWhileFadeInStillEnds) {
    engine->Frame();
    fade->FadeSpeed = 0;
    fade->FadeOut();
    engine->RunFrames(50);
    EXPECT_EQ(fade->Alpha, 0.5f);
    EXPECT_TRUE(fade->enabled());
    EXPECT_EQ(finished.calls.size(), 1u);
    fade->FadeIn();
    engine->Frame();
    EXPECT_EQ(fade->Alpha, 0.0f);
    EXPECT_FALSE(fade->enabled());
    EXPECT_EQ(finished.calls.size(), 2u);
}

TEST_F(FadeEffectsTest, FadeToReachesTheAlphaAnnouncesOnceAndHoldsIt) {
    engine->Frame();           // the start-up fade
    fade->FadeTo(1.0f, 0.4f);  // 2.5 per second: 0.25 a frame
    std::vector<float> alphas;
    for (int i = 0; i < 4; ++i) {
        engine->Frame();
        alphas.push_back(fade->Alpha);
    }
    EXPECT_EQ(alphas, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(finished.calls.size(), 2u);
    probe->callsSeen.clear();
    engine->RunFrames(30);  // held: still enabled, drawn opaque every frame, announced once
    EXPECT_TRUE(fade->enabled());
    EXPECT_TRUE(fade->holding());
    EXPECT_EQ(fade->Alpha, 1.0f);
    EXPECT_EQ(finished.calls.size(), 2u);
    EXPECT_EQ(probe->callsSeen, std::vector<std::size_t>(30, 1));
    EXPECT_EQ(GUI::color, Color(0, 0, 0, 1));

    // Down to a half from the hold, then an instant FadeTo; a held 0 draws nothing.
    fade->FadeTo(0.5f, 0.2f);
    engine->RunFrames(2);
    EXPECT_EQ(fade->Alpha, 0.5f);
    EXPECT_EQ(finished.calls.size(), 3u);
    engine->RunFrames(5);
    EXPECT_EQ(fade->Alpha, 0.5f);
    // A duration of zero reaches the target without any steps in between, yet is still announced
    // once.
    fade->FadeTo(0.0f, 0.0f);
    probe->callsSeen.clear();
    engine->RunFrames(3);
    EXPECT_EQ(fade->Alpha, 0.0f);
    EXPECT_EQ(finished.calls.size(), 4u);
    EXPECT_EQ(probe->callsSeen, (std::vector<std::size_t>{0, 0, 0}));
    // FadeOut keeps its own behaviour after a FadeTo.
    fade->FadeOut();
    engine->Frame();
    EXPECT_FALSE(fade->holding());
    EXPECT_FLOAT_EQ(fade->Alpha, 0.6f);
    GUI::ResetState();
}

TEST_F(FadeEffectsTest, ListenerErrorLeavesThePassWithTheComponentDisabled) {
    engine->Frame();
    fade->EffectFinished.AttachListener(Listener::FromCallable([](int) {}));
    fade->FadeIn();
    // Called directly so that the exception reaches the test. The listener takes an int while the
    // event passes a FadeEffects pointer, and the mismatch shows only when the event is raised.
    EXPECT_THROW(fade->OnGUI(), std::invalid_argument);
    EXPECT_FALSE(fade->enabled());
    EXPECT_EQ(finished.calls.size(), 2u);  // listeners before the mismatching one ran
    GUI::Clear();
    GUI::ResetState();
}

TEST_F(FadeEffectsTest, InstanceFindsTheSceneFadeAndSearchesAgainWhenDestroyed) {
    EXPECT_EQ(FadeEffects::Instance(), fade);
    GameObject* second = Make("Second");
    second->SetActive(false);
    auto* other = second->AddComponent<FadeEffects>();
    // From here on the fixture's fade pointer dangles and must not be used.
    DestroyImmediate(fade->gameObject());
    {
        LogCapture log;
        EXPECT_EQ(FadeEffects::Instance(), nullptr);  // the other one is on an inactive object
        EXPECT_EQ(
            log.texts(LogLevel::Info),
            (std::vector<std::string>{"Could not locate an FadeEffects object. You have to have "
                                      "exactly one FadeEffects in the scene. (scene \"test\")"}));
    }
    second->SetActive(true);
    // The failed search was not remembered: the next call looks again and finds the component now
    // that its object is active.
    EXPECT_EQ(FadeEffects::Instance(), other);
}

TEST_F(FadeEffectsTest, SteadyFadeFrameAllocatesNothing) {
    engine->Frame();
    // A step of only 0.001 per frame keeps the fade far from its end, so the counted frame is an
    // ordinary one without a finish event.
    fade->FadeSpeed = 0.01f;
    fade->FadeOut();
    // Lets buffers that grow on first use reach their size before counting begins.
    engine->RunFrames(3);
    AllocCounter count;
    engine->Frame();
    EXPECT_EQ(count.allocations(), 0u);
    EXPECT_TRUE(fade->enabled());
}

}  // namespace
}  // namespace hop::test
