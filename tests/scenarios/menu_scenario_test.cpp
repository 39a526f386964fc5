// The menu scene as the player meets it: taps and keys through the platform's input.
#include <gmock/gmock.h>

#include "game/CommonFunctions.h"
#include "game/gamescene.h"
#include "platform/audio/audio_system.h"
#include "platform/overlay/facility_overlay.h"
#include "platform/text/ui_text.h"
#include "scene_fixture.h"

namespace hop::test {
namespace {

class MenuScene : public SceneTest {
protected:
    void SetUp() override { CommonFunctions::AdTurn = 0; }
    std::string WorldShown() const { return Find("AllGUI/WorldNo")->GetComponent<UIText>()->text; }
};

TEST_F(MenuScene, FirstStartCreatesWorldZeroAndHidesTheChangeButton) {
    gamescene::isGameOver = true;
    gamescene::isGameStart = true;
    Start("menu");
    EXPECT_TRUE(PlayerPrefs::HasKey("world"));
    EXPECT_EQ(PlayerPrefs::GetInt("world", -1), 0);
    EXPECT_FALSE(Active("AllGUI/btnChangeWorld"));
    EXPECT_EQ(WorldShown(), "1");
    EXPECT_FALSE(gamescene::isGameOver) << "the menu resets the run's flags";
    EXPECT_FALSE(gamescene::isGameStart);
    EXPECT_TRUE(Active("AllGUI")) << "the main panel is up";
    EXPECT_FALSE(Active("PopupReset"));
}

TEST_F(MenuScene, ChangeWorldCyclesThroughTheWorldsReachedAndPlayStoresTheChoice) {
    Start("menu", RuntimePlatform::Desktop, {{"world", 2}, {"score", 41}});
    ASSERT_TRUE(Active("AllGUI/btnChangeWorld"));
    EXPECT_EQ(WorldShown(), "3");
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        Tap("AllGUI/btnChangeWorld");
        seen.push_back(WorldShown());
    }
    EXPECT_THAT(seen, ::testing::ElementsAre("1", "2", "3"));
    EXPECT_EQ(PlayerPrefs::GetInt("world"), 2) << "nothing is stored before play";
    Tap("AllGUI/btnChangeWorld");
    ASSERT_EQ(WorldShown(), "1");
    Tap("AllGUI/btnPlay");
    EXPECT_EQ(PlayerPrefs::GetInt("world"), 0);
    EXPECT_EQ(SceneName(), "gamePlay");
}

TEST_F(MenuScene, ResetAfterConfirmationLeavesTheBestScore) {
    Start("menu", RuntimePlatform::Desktop, {{"world", 3}, {"score", 77}});
    EXPECT_EQ(WorldShown(), "4");
    Tap("AllGUI/btnResetGame");
    EXPECT_FALSE(Active("AllGUI"));
    EXPECT_TRUE(Active("PopupReset"));
    Tap("PopupReset/btnPopupResetCancel");
    EXPECT_TRUE(Active("AllGUI"));
    EXPECT_FALSE(Active("PopupReset"));
    EXPECT_EQ(PlayerPrefs::GetInt("world"), 3) << "cancel changes nothing";

    Tap("AllGUI/btnResetGame");
    Tap("PopupReset/btnPopupResetOk");
    EXPECT_EQ(PlayerPrefs::GetInt("world"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("score"), 77);
    EXPECT_EQ(WorldShown(), "1");
    EXPECT_FALSE(Active("AllGUI/btnChangeWorld"));
    EXPECT_TRUE(Active("AllGUI"));
    EXPECT_FALSE(Active("PopupReset"));
}

TEST_F(MenuScene, APressThatSlidesOffTheButtonDoesNothingButSoundsOnce) {
    Start("menu", RuntimePlatform::Desktop, {{"world", 1}});
    RecordingAudioBackend* rec = AudioSystem::Recorder();
    ASSERT_NE(rec, nullptr);
    rec->ClearRecords();
    const Vector2 at = CentreOf("AllGUI/btnChangeWorld");
    engine->input().FingerDown(2, at);
    engine->Frame();
    EXPECT_TRUE(Find("AllGUI/btnChangeWorld")->GetComponent<ScreenButton>()->pressed());
    engine->input().FingerMove(2, {at.x, at.y + 300});
    engine->Frame();
    EXPECT_FALSE(Find("AllGUI/btnChangeWorld")->GetComponent<ScreenButton>()->pressed()) << "pressed look off";
    engine->input().FingerUp(2);
    engine->Frame();
    EXPECT_EQ(WorldShown(), "2") << "released outside: no action";
    EXPECT_EQ(rec->CountOf("touch"), 1u);
}

TEST_F(MenuScene, TheBackKeyQuitsInEitherPanelState) {
    for (bool inPopup : {false, true}) {
        Start("menu");
        if (inPopup) Tap("AllGUI/btnResetGame");
        ASSERT_EQ(Active("PopupReset"), inPopup);
        EXPECT_FALSE(Application::quitRequested());
        engine->input().Key(KeyCode::Escape, true);
        engine->Frame();
        EXPECT_TRUE(Application::quitRequested());
    }
}

TEST_F(MenuScene, KeyboardShortcutsWorkTheMenu) {
    Start("menu", RuntimePlatform::Desktop, {{"world", 1}});
    PressKey(KeyCode::W);
    EXPECT_EQ(WorldShown(), "1");
    PressKey(KeyCode::R);
    ASSERT_TRUE(Active("PopupReset"));
    PressKey(KeyCode::Backspace);
    ASSERT_TRUE(Active("AllGUI"));
    PressKey(KeyCode::R);
    PressKey(KeyCode::Return);
    EXPECT_EQ(PlayerPrefs::GetInt("world"), 0) << "Return confirms the reset in the popup";
    EXPECT_TRUE(Active("AllGUI"));
    PressKey(KeyCode::Return);
    EXPECT_EQ(SceneName(), "gamePlay");
}

TEST_F(MenuScene, MoreGamesTakesAnAdvertTurnOnlyOnThePhone) {
    Start("menu");
    Tap("AllGUI/btnMoreGames");
    Tap("AllGUI/btnMoreGames");
    EXPECT_EQ(CommonFunctions::AdTurn, 0);
    EXPECT_TRUE(fakes.ads->calls.empty()) << "no banner and no advert on the desktop";

    Start("menu", RuntimePlatform::Android);
    EXPECT_THAT(fakes.ads->calls, ::testing::ElementsAre("banner"));
    Tap("AllGUI/btnMoreGames");
    EXPECT_EQ(CommonFunctions::AdTurn, 1);
    EXPECT_EQ(fakes.ads->calls.back(), "interstitial");
    Tap("AllGUI/btnMoreGames");
    EXPECT_EQ(CommonFunctions::AdTurn, 0);
    EXPECT_EQ(fakes.video->shows, 1);
}

TEST_F(MenuScene, LeaderboardSignsInFirstAndLogsTheDismissal) {
    LogCapture log;
    Application::SetOffline(false);
    Start("menu", RuntimePlatform::Android);
    // The start-up sign-in (when a network is up) is answered with a failure.
    const int startSignIns = fakes.services->user.signIns;
    if (startSignIns) {
        fakes.services->user.Complete(false, "no account");
        EXPECT_TRUE(log.Contains("Sign-In Failed with error no account"));
    }

    Tap("AllGUI/btnGamecenter");
    if (!CommonFunctions::CheckInternetConnection()) {
        EXPECT_EQ(fakes.services->user.signIns, startSignIns) << "no network: nothing happens";
        return;
    }
    ASSERT_EQ(fakes.services->user.signIns, startSignIns + 1);
    EXPECT_TRUE(fakes.services->shownBoards.empty());
    fakes.services->user.Complete(true);
    EXPECT_TRUE(log.Contains("Sign-In Successfully"));
    EXPECT_TRUE(log.Contains("Local User Details : player (local)"));
    ASSERT_THAT(fakes.services->shownBoards, ::testing::ElementsAre("leaderboard_high_scores"));
    EXPECT_EQ(fakes.services->scopes[0], LeaderboardTimeScope::AllTime);
    fakes.services->Dismiss();
    const auto texts = log.texts();
    const auto at = std::find(texts.begin(), texts.end(), "Leaderboard view dismissed.");
    ASSERT_NE(at, texts.end());
    ASSERT_NE(at + 1, texts.end());
    EXPECT_EQ(*(at + 1), "Error= .");

    Tap("AllGUI/btnGamecenter");
    EXPECT_EQ(fakes.services->shownBoards.size(), 2u) << "signed in: straight to the view";
    EXPECT_EQ(fakes.services->user.signIns, startSignIns + 1);
}

TEST_F(MenuScene, LeaderboardIsDesktopFreeAndNeedsServices) {
    for (RuntimePlatform p : {RuntimePlatform::Desktop, RuntimePlatform::Android}) {
        Start("menu", p);
        fakes.services->user.signedIn = true;
        fakes.services->available = p == RuntimePlatform::Desktop;
        const int signIns = fakes.services->user.signIns;
        Tap("AllGUI/btnGamecenter");
        EXPECT_TRUE(fakes.services->shownBoards.empty());
        EXPECT_EQ(fakes.services->user.signIns, signIns);
    }
}

TEST_F(MenuScene, RateAndPrivacyOpenTheirPages) {
    std::vector<std::string> opened;
    Application::SetUrlOpener([&](const std::string& u) { opened.push_back(u); });
    Start("menu");
    Tap("AllGUI/btnRate");
    Tap("AllGUI/btnpravicy");
    Application::SetUrlOpener(nullptr);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_THAT(opened[0], ::testing::HasSubstr("/store/apps/details?id="));
    EXPECT_THAT(opened[1], ::testing::HasSubstr("/privacypolicy.html"));
}

}  // namespace
}  // namespace hop::test
