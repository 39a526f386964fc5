// The frame clocks and the application's outside-facing operations.
#include <cstdint>
#include <string>
#include <vector>

#include "common/engine_fixture.h"
#include "hop/platform/base/time.h"
#include "hop/platform/runtime/frame_clock.h"
#include "hop/platform/runtime/frame_pacer.h"

namespace hop::test {
namespace {

using RuntimeTest = EngineTest;

// A frame that presents at once is stretched to the period; one that a waiting present made
// about a period long (or longer) is not slept after, so a working vsync is left alone.
TEST(FramePacer, StretchesOnlyFramesThatDidNotWait) {
    struct Case {
        double rate, spent, sleep;
    };
    const Case cases[] = {
        // The software renderer: present returned at once.
        {.rate = 60, .spent = 0.001, .sleep = 1.0 / 60 - 0.001},
        {.rate = 60, .spent = 0.010, .sleep = 1.0 / 60 - 0.010},
        // Vsync waited: already a period.
        {.rate = 60, .spent = 0.0166, .sleep = 0},
        // Vsync with a little jitter: more than 90 % of the period.
        {.rate = 60, .spent = 0.016, .sleep = 0},
        // A slow frame is never slowed further.
        {.rate = 60, .spent = 0.040, .sleep = 0},
        // --fps 30
        {.rate = 30, .spent = 0.020, .sleep = 1.0 / 30 - 0.020},
        // An unknown rate is 60.
        {.rate = 0, .spent = 0.001, .sleep = 1.0 / 60 - 0.001},
        // So is an absurd one.
        {.rate = 1e9, .spent = 0.001, .sleep = 1.0 / 60 - 0.001},
    };
    for (const Case& c : cases) {
        const FramePacer p(c.rate);
        EXPECT_NEAR(p.SleepAfter(100.0, 100.0 + c.spent), c.sleep, 1e-9)
            << c.rate << " Hz, " << c.spent << " s spent";
    }
    EXPECT_EQ(FramePacer(60).SleepAfter(5.0, 4.0), 0) << "a clock that went back: no sleep";
}

TEST_F(RuntimeTest, HeadlessClockGivesExactlyTheFrameTimeAndHonoursTimeScale) {
    engine->SetFrameTime(0.25f);
    engine->RunFrames(4);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.25f);
    EXPECT_FLOAT_EQ(Time::time(), 1.0f);
    Time::SetTimeScale(0);
    engine->Frame();
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.25f);
    EXPECT_FLOAT_EQ(Time::time(), 1.0f);
    engine->CreateScene("next");
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "every scene load resets the time scale";
    // The windowed clock clamps a stall (debugger, suspended window) to the documented maximum.
    EXPECT_FLOAT_EQ(RealtimeClock::Clamp(5.0f), Time::kMaxFrameTime);
    // A clock that stands still or steps back gives the shortest frame, never 0 or less.
    EXPECT_EQ(RealtimeClock::Clamp(-1.0f), Time::kMinFrameTime);
    EXPECT_EQ(RealtimeClock::Clamp(0.0f), Time::kMinFrameTime);
    EXPECT_FLOAT_EQ(RealtimeClock::Clamp(0.016f), 0.016f);
}

// Six days of 60 Hz frames, and a year of one-second frames: the clock holds the exact sum, its
// float form is as close as a float gets, and a 1/60 s frame still advances it.
TEST_F(RuntimeTest, ClockStaysExactOverLongRuns) {
    struct Case {
        const char* name;
        float frameTime;
        int64_t frames;
    };
    for (const Case& c : {Case{"six days at 60 Hz", 1.0f / 60.0f, 6LL * 86400 * 60},
                          Case{"a year of 1 s frames", 1.0f, 365LL * 86400}}) {
        SCOPED_TRACE(c.name);
        Time::ResetClock();
        for (int64_t i = 0; i < c.frames; ++i) Time::BeginFrame(c.frameTime);
        const double expected = static_cast<double>(c.frames) * c.frameTime;
        EXPECT_NEAR(Time::preciseTime(), expected, 1e-6);
        EXPECT_NEAR(Time::preciseUnscaledTime(), expected, 1e-6);
        EXPECT_NEAR(Time::time(), expected, expected * 1e-7);
        const double before = Time::preciseTime();
        Time::BeginFrame(1.0f / 60.0f);
        EXPECT_NEAR(Time::preciseTime() - before, 1.0 / 60.0, 1e-6);
    }
}

TEST_F(RuntimeTest, OpenUrlPassesOnlyWellFormedAddressesAsOneArgument) {
    // A headless engine keeps a recorder: nothing outside the game is started.
    auto* recorder = dynamic_cast<RecordingUrlOpener*>(&Application::urlOpener());
    ASSERT_NE(recorder, nullptr);
    LogCapture log;
    for (const char* bad :
         {"", "--help", "no scheme", "http://a b", "1http://x", "javascript", "http:"})
        Application::OpenURL(bad);
    Application::OpenURL("https://example.org/p?q=$(id);x");
    Application::OpenURL("market://details?id=game");
    EXPECT_EQ(recorder->opened(), (std::vector<std::string>{"https://example.org/p?q=$(id);x",
                                                            "market://details?id=game"}));
    EXPECT_EQ(log.texts(LogLevel::Error).size(), 7u);
}

TEST(UrlOpenerTest, EachEngineInstallsTheOpenerOfItsKind) {
    for (bool headless : {false, true}) {
        EngineOptions o;
        o.headless = headless;
        Engine engine(o);
        const bool recorder = dynamic_cast<RecordingUrlOpener*>(&Application::urlOpener());
        EXPECT_EQ(recorder, headless);
        EXPECT_EQ(dynamic_cast<SystemUrlOpener*>(&Application::urlOpener()) != nullptr, !headless);
    }
    Application::SetUrlOpener(nullptr);
    EXPECT_NE(dynamic_cast<RecordingUrlOpener*>(&Application::urlOpener()), nullptr);
}

class OfflineTest : public EngineTest {
    EngineOptions Options() override {
        EngineOptions o;
        o.offline = true;
        o.platform = RuntimePlatform::Android;
        return o;
    }
};

TEST_F(OfflineTest, OfflineForcesNotReachableAndPlatformIsSet) {
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
}

}  // namespace
}  // namespace hop::test
