// The frame clocks and the application's outside-facing operations.
#include <string>
#include <vector>

#include "common/engine_fixture.h"
#include "platform/runtime/frame_clock.h"
#include "platform/runtime/time.h"

namespace hop::test {
namespace {

using RuntimeTest = EngineTest;

TEST_F(RuntimeTest, HeadlessClockGivesExactlyTheFrameTimeAndHonoursTimeScale) {
    engine->SetFrameTime(0.25f);
    engine->RunFrames(4);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.25f);
    EXPECT_FLOAT_EQ(Time::time(), 1.0f);
    // A zero scale stops the scaled clock only: the next frame adds 0 to time(), which stays at
    // 1.0, while unscaledDeltaTime() still reports the full 0.25.
    Time::SetTimeScale(0);
    engine->Frame();
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.25f);
    EXPECT_FLOAT_EQ(Time::time(), 1.0f);
    engine->CreateScene("next");
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "every scene load resets the time scale";
    // The windowed clock clamps a stall (debugger, suspended window) to the documented maximum.
    EXPECT_FLOAT_EQ(RealtimeClock::Clamp(5.0f), Time::kMaxFrameTime);
    // A negative step becomes zero, so the clock can't run backwards.
    EXPECT_FLOAT_EQ(RealtimeClock::Clamp(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(RealtimeClock::Clamp(0.016f), 0.016f);
}

TEST_F(RuntimeTest, OpenUrlPassesOnlyWellFormedAddressesAsOneArgument) {
    std::vector<std::string> opened;
    // The opener holds a reference to the local list, so it has to be unset before this test
    // returns.
    Application::SetUrlOpener([&](const std::string& u) { opened.push_back(u); });
    LogCapture log;
    for (const char* bad :
         {"", "--help", "no scheme", "http://a b", "1http://x", "javascript", "http:"})
        Application::OpenURL(bad);
    // Shell characters must arrive unchanged, as plain text.
    Application::OpenURL("https://example.org/p?q=$(id);x");
    Application::OpenURL("market://details?id=game");
    Application::SetUrlOpener(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/p?q=$(id);x",
                                                "market://details?id=game"}));
    // One error for each of the seven refused addresses, none for the two that were opened.
    EXPECT_EQ(log.texts(LogLevel::Error).size(), 7u);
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
