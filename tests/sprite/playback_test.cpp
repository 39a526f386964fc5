// Playback: the frame clock, looping, reverse, hiding, the frame callback, interpolation, pause.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/alloc_counter.h"
#include "sprite_fixture.h"

namespace hop::test {
namespace {

using Entries = std::vector<std::string>;

class PlaybackTest : public SpriteTest {
  protected:
    Animation2D* Four(AnimationFlags flags) {
        Animation2D* a = MakeSprite("Sprite", MakeAsset({4, 2}, 10, flags));
        log.Watch(a);
        return a;
    }
    bool Registered(Animation2D* a) {
        for (const auto& r : Container()->AnimationList())
            if (r.get() == a) return true;
        return false;
    }
    EventLog log;
};

TEST_F(PlaybackTest, FourFrameClipTickedAtQuarterSeconds) {
    Animation2D* a = Four(AnimationFlags::EVENT_ONCE);
    a->Play(0);
    EXPECT_EQ(log.entries, (Entries{"Frame0", "Started"}));
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_TRUE(Registered(a));

    engine->Frame(0.25f);
    EXPECT_EQ(a->CurrentFrame, 2);
    EXPECT_NEAR(a->ElapsedTime(), 0.05f, 1e-4f);
    EXPECT_EQ(log.entries, (Entries{"Frame0", "Started", "Frame1", "Frame2"}));

    engine->Frame(0.25f);
    EXPECT_EQ(a->CurrentFrame, 3);
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_EQ(log.entries,
              (Entries{"Frame0", "Started", "Frame1", "Frame2", "Frame3", "Finished"}));
    EXPECT_FALSE(Registered(a));
    EXPECT_TRUE(a->gameObject()->activeSelf());
}

TEST_F(PlaybackTest, LoopWrapsWithFrameChangedThenFinished) {
    Animation2D* a = Four(AnimationFlags::EVENT_LOOP);
    a->Play(0);
    log.entries.clear();
    engine->Frame(0.45f);
    EXPECT_EQ(log.entries, (Entries{"Frame1", "Frame2", "Frame3", "Frame0", "Finished"}));
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_EQ(a->CurrentFrame, 0);
}

TEST_F(PlaybackTest, HideAfterStopDeactivatesBeforeFinished) {
    Animation2D* a = Four(AnimationFlags::EVENT_HIDE_AFTER_STOPPED);
    bool activeAtFinish = true;
    a->Finished += Animation2DEventHandler::FromCallable(
        [&](Animation2D* s) { activeAtFinish = s->gameObject()->activeSelf(); });
    a->Play(0);
    engine->Frame(0.45f);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_FALSE(activeAtFinish);
    EXPECT_EQ(a->CurrentFrame, 3);
}

TEST_F(PlaybackTest, ReversePlaysCountDown) {
    // By the clip's own flags.
    Animation2D* a = Four(AnimationFlags::EVENT_REVERSE);
    a->Play(0);
    EXPECT_EQ(a->CurrentFrame, 3);
    engine->Frame(0.45f);
    EXPECT_EQ(log.entries,
              (Entries{"Frame3", "Started", "Frame2", "Frame1", "Frame0", "Finished"}));
    EXPECT_EQ(a->CurrentFrame, 0);

    // By the call's flags, on a clip other than the current one: its own last frame.
    log.entries.clear();
    a->Play(1, 0.1f, AnimationFlags::EVENT_REVERSE);
    EXPECT_EQ(a->CurrentEvent, 1);
    EXPECT_EQ(a->CurrentFrame, 1);
    EXPECT_TRUE(a->GoReverse());
}

TEST_F(PlaybackTest, LoopingAndHidingComeFromTheClipNotTheCall) {
    Animation2D* a = Four(AnimationFlags::EVENT_ONCE);
    a->Play(0, 0.1f, AnimationFlags::EVENT_LOOP);
    engine->Frame(0.45f);
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_EQ(a->CurrentFrame, 3);
}

TEST_F(PlaybackTest, FrameCallbackOnEveryPassUntilStopped) {
    Animation2D* a = MakeSprite("Sprite", MakeAsset({5}, 10, AnimationFlags::EVENT_LOOP));
    log.Watch(a);
    int calls = 0, frameAtCall = -1;
    a->Play(0);
    a->SetEvent(2, Animation2DEventHandler::FromCallable([&](Animation2D* s) {
                    ++calls;
                    frameAtCall = s->CurrentFrame;
                    log.entries.push_back("callback");
                }));
    log.entries.clear();
    engine->Frame(0.25f);
    EXPECT_EQ(log.entries, (Entries{"Frame1", "callback", "Frame2"}));
    EXPECT_EQ(frameAtCall, 2);
    engine->Frame(0.5f);  // the next pass reaches frame 2 again
    EXPECT_EQ(calls, 2);
    a->Stop(false);
    a->Play(0);
    engine->Frame(0.25f);
    EXPECT_EQ(calls, 2);  // cleared by the stop

    // Frame 0 is only ever shown at the start and at the wrap: its callback never fires.
    int zeroCalls = 0;
    a->SetEvent(0, Animation2DEventHandler::FromCallable([&](Animation2D*) { ++zeroCalls; }));
    engine->Frame(0.5f);
    EXPECT_EQ(zeroCalls, 0);
}

// The frame callback may stop, restart, re-arm or destroy its own sprite, on either clock; the
// handler's captures stay alive to its end and the advance respects what it did.
TEST_F(PlaybackTest, FrameCallbackMayStopRestartReArmOrDestroyItsSprite) {
    struct Case {
        const char* name;
        std::function<void(Animation2D*)> act;
        bool gone, playing;
        int frame;
        Entries events;  // after the play's start
    };
    const std::vector<Case> cases = {
        {.name = "stop",
         .act = [](Animation2D* s) { s->Stop(); },
         .gone = false,
         .playing = false,
         .frame = 2,
         .events = {"Frame1", "Finished", "Frame2"}},
        {.name = "restart",
         .act = [](Animation2D* s) { s->Play(0); },
         .gone = false,
         .playing = true,
         .frame = 0,
         .events = {"Frame1", "Frame0", "Started"}},
        {.name = "re-arm",
         .act =
             [](Animation2D* s) {
                 s->SetEvent(3, Animation2DEventHandler::FromCallable([](Animation2D*) {}));
             },
         .gone = false,
         .playing = true,
         .frame = 2,
         .events = {"Frame1", "Frame2"}},
        {.name = "destroy",
         .act = [](Animation2D* s) { DestroyImmediate(s->gameObject()); },
         .gone = true,
         .playing = false,
         .frame = 0,
         .events = {"Frame1"}},
    };
    for (const Case& c : cases) {
        for (bool interpolate : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (interpolate ? ", interpolating" : ""));
            Container()->AllowInterpolations = interpolate;
            EventLog events;
            Animation2D* a = MakeSprite("Sprite", MakeAsset({4}, 10, AnimationFlags::EVENT_ONCE));
            a->Interpolate = interpolate;
            events.Watch(a);
            const Ref<Animation2D> sprite(a);
            a->Play(0);
            events.entries.clear();
            int n = 0;
            auto tag = std::make_shared<std::string>("captured");
            a->SetEvent(
                2, Animation2DEventHandler::FromCallable([&c, &n, tag](Animation2D* s) {
                    c.act(s);
                    n += tag->size() > 0 ? 1 : 0;  // reads a capture after the handler's own stop
                }));
            tag.reset();  // the handler's copy is now the only owner
            // Frame mode reaches frame 2 in one 0.25 s frame; interpolation needs two steps.
            engine->Frame(interpolate ? 0.15f : 0.25f);
            if (interpolate && sprite) engine->Frame(0.1f);
            EXPECT_EQ(n, 1);
            EXPECT_EQ(!sprite, c.gone);
            EXPECT_EQ(events.entries, c.events);
            if (c.gone) continue;
            EXPECT_EQ(a->IsPlaying(), c.playing);
            EXPECT_EQ(a->CurrentFrame, c.frame);
            if (c.name == std::string("restart")) {
                EXPECT_FLOAT_EQ(a->ElapsedTime(), 0);
            }
            a->Stop(false);
            DestroyImmediate(a->gameObject());
        }
    }
    Container()->AllowInterpolations = false;
}

TEST_F(PlaybackTest, StopSignalsEvenWhenIdle) {
    Animation2D* a = Four(AnimationFlags::EVENT_ONCE);
    a->Stop();
    a->Stop(false);
    a->Stop(true);
    EXPECT_EQ(log.entries, (Entries{"Finished", "Finished"}));
    // Starting a play over a running one raises no Finished for the interrupted one.
    a->Play(0);
    a->Play(1);
    EXPECT_EQ(log.entries,
              (Entries{"Finished", "Finished", "Frame0", "Started", "Frame0", "Started"}));
}

TEST_F(PlaybackTest, ZeroRateClipNeverAdvancesAndZeroFrameTimeDoesNotHang) {
    Animation2D* a = MakeSprite("Sprite", MakeAsset({3}, 0, AnimationFlags::EVENT_LOOP));
    a->Play(0);
    engine->Frame(5.0f);
    EXPECT_EQ(a->CurrentFrame, 0);
    EXPECT_TRUE(a->IsPlaying());
    a->Play(0, 0.0f);  // a frame time of 0: one frame per tick
    engine->Frame(0.1f);
    EXPECT_EQ(a->CurrentFrame, 1);
}

TEST_F(PlaybackTest, BadClipIsReportedBeforeAnythingChanges) {
    Animation2D* a = Four(AnimationFlags::EVENT_LOOP);
    a->Play(1);
    LogCapture capture;
    a->Play(5);
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_EQ(a->CurrentEvent, 1);
    EXPECT_EQ(capture.texts(LogLevel::Error).size(), 1u);
    a->EventsAsset = nullptr;
    a->Play();
    EXPECT_EQ(capture.texts(LogLevel::Error).size(), 2u);
}

TEST_F(PlaybackTest, InterpolationGlidesBetweenPivots) {
    Container()->AllowInterpolations = true;
    Animation2D* a = Four(AnimationFlags::EVENT_ONCE);
    a->Interpolate = true;
    a->transform()->SetLocalPosition({0, 0, 2});
    a->Play(0);
    engine->Frame(0.15f);
    EXPECT_EQ(a->CurrentFrame, 1);
    // Halfway between the pivots of frames 1 (3, 16) and 2 (4, 16), z kept.
    EXPECT_NEAR(a->transform()->localPosition().x, 3.5f, 1e-4f);
    EXPECT_NEAR(a->transform()->localPosition().y, 16, 1e-4f);
    EXPECT_NEAR(a->transform()->localPosition().z, 2, 1e-6f);
    engine->Frame(0.02f);  // same frame: only the position moves
    EXPECT_NEAR(a->transform()->localPosition().x, 3.7f, 1e-3f);
    engine->Frame(0.3f);  // 0.47 s: past the end
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_EQ(a->CurrentFrame, 3);
    EXPECT_EQ(log.entries, (Entries{"Frame0", "Started", "Frame1",
                                    "Finished"}));  // skipped frames raise nothing

    // Without the container's switch, the component's own flag is not enough.
    Container()->AllowInterpolations = false;
    EXPECT_FALSE(a->CanInterpolate());
}

TEST_F(PlaybackTest, InterpolationFromAMiddleFrameAndInReverse) {
    Container()->AllowInterpolations = true;
    Animation2D* a = MakeSprite("Sprite", MakeAsset({5}, 10, AnimationFlags::EVENT_ONCE));
    a->Interpolate = true;
    a->Play(0, 2);  // from frame 2: counts on from there
    engine->Frame(0.15f);
    EXPECT_EQ(a->CurrentFrame, 3);
    EXPECT_NEAR(a->transform()->localPosition().x, 5.5f, 1e-4f);  // between pivots 5 and 6
    engine->Frame(0.1f);
    EXPECT_EQ(a->CurrentFrame, 4);
    engine->Frame(0.1f);
    EXPECT_FALSE(a->IsPlaying());  // two frames to go took two frame times

    a->Play(0, 0.1f, AnimationFlags::EVENT_REVERSE);  // from frame 4 down, gliding towards 3
    engine->Frame(0.05f);
    EXPECT_EQ(a->CurrentFrame, 4);
    EXPECT_NEAR(a->transform()->localPosition().x, 5.5f, 1e-4f);
    engine->Frame(0.1f);
    EXPECT_EQ(a->CurrentFrame, 3);
    engine->Frame(0.3f);
    EXPECT_EQ(a->CurrentFrame, 0);
    EXPECT_TRUE(a->IsPlaying());  // on frame 0 for its frame time
    engine->Frame(0.1f);
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_EQ(a->CurrentFrame, 0);
}

TEST_F(PlaybackTest, PauseAndResume) {
    Animation2D* a = Four(AnimationFlags::EVENT_LOOP);
    Renderer* r = a->GetComponent<Renderer>();
    a->Play(0);
    engine->Frame(0.25f);
    log.entries.clear();
    a->OnPause({});
    EXPECT_TRUE(a->IsPaused());
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_FALSE(r->enabled());
    EXPECT_TRUE(log.entries.empty());  // no Finished
    a->OnResume({});
    EXPECT_FALSE(a->IsPaused());
    EXPECT_TRUE(r->enabled());
    EXPECT_EQ(a->CurrentFrame, 0);  // restarts from the first frame
    EXPECT_EQ(log.entries, (Entries{"Frame0", "Started"}));

    // Inactive at the pause: resume neither enables nor shows it.
    a->Hide();
    a->OnPause({});
    EXPECT_TRUE(r->enabled());
    r->SetEnabled(false);
    a->OnResume({});
    EXPECT_FALSE(r->enabled());
    EXPECT_FALSE(a->gameObject()->activeSelf());
}

TEST_F(PlaybackTest, AutoplayAndVisibility) {
    Animation2D* a = Four(AnimationFlags::EVENT_LOOP);
    a->Autoplay = true;
    a->CurrentEvent = 1;
    engine->Frame(0.01f);
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_EQ(a->CurrentEvent, 1);

    a->Hide();  // hidden sprites keep playing
    engine->Frame(0.1f);
    EXPECT_EQ(a->CurrentFrame, 1);
    a->Show();
    EXPECT_TRUE(a->gameObject()->activeSelf());
    a->DisableAndHide();
    EXPECT_FALSE(a->GetComponent<Renderer>()->enabled());
    a->EnableAndShow();
    EXPECT_TRUE(a->GetComponent<Renderer>()->enabled());
}

TEST_F(PlaybackTest, PlayingAllocatesNothingPerFrame) {
    Container()->AllowInterpolations = true;
    Animation2D* a = MakeSprite("Sprite", MakeAsset({4}, 10, AnimationFlags::EVENT_LOOP));
    Animation2D* b = MakeSprite("Other", a->EventsAsset);
    b->Interpolate = true;
    a->Play(0);
    b->Play(0);
    engine->RunFrames(30);
    AllocCounter count;
    for (int i = 0; i < 60; ++i) engine->Frame(0.05f);
    EXPECT_EQ(count.allocations(), 0u);
}

TEST_F(PlaybackTest, FrameModeWithStopsAndPlaysAllocatesNothingPerFrame) {
    auto asset = MakeAsset({4}, 10, AnimationFlags::EVENT_LOOP);
    std::vector<Animation2D*> sprites;
    for (const char* name : {"A", "B", "C", "D"}) sprites.push_back(MakeSprite(name, asset));
    for (Animation2D* s : sprites) s->Play(0);
    // A stops and restarts C from its handler during the pass; B is restarted between frames.
    sprites[0]->FrameChanged += Animation2DEventHandler::FromCallable([&](Animation2D*) {
        sprites[2]->Stop(false);
        sprites[2]->Play(0);
    });
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            engine->Frame(i % 3 ? 0.04f : 0.12f);
            sprites[1]->Stop(true);
            sprites[1]->Play(0);
        }
    };
    frames(30);
    AllocCounter count;
    frames(60);
    EXPECT_EQ(count.allocations(), 0u);
    EXPECT_EQ(Container()->AnimationList().size(), 4u);
}

}  // namespace
}  // namespace hop::test
