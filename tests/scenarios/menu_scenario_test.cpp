// The menu scene as the player meets it: taps and keys through the platform's input.
#include <gmock/gmock.h>

#include "game/common_functions.h"
#include "game/gamescene.h"
#include "hop/platform/audio/audio_system.h"
#include "hop/platform/services/service_overlay.h"
#include "hop/platform/text/ui_text.h"
#include "journey_fixture.h"

namespace hop::test {
namespace {

// Runs the menu through taps, key presses and raw finger events, then reads the outcome from which
// objects are active, the world label, PlayerPrefs, the log and the calls recorded by the service,
// advert and video doubles. Each test begins with Start, which takes the scene and, where needed,
// a platform, stored preferences and an online flag; calling it again within a test begins another
// case. Stored worlds count from 0 while the label counts from 1, so a stored 2 reads "3".
class MenuScene : public SceneTest {
  protected:
    // AdTurn is static and outlives a test, so without this reset the advert test would depend on
    // what ran before it.
    void SetUp() override { CommonFunctions::AdTurn = 0; }
    std::string WorldShown() const { return Find("AllGUI/WorldNo")->GetComponent<UIText>()->text; }
};

TEST_F(MenuScene, FirstStartCreatesWorldZeroAndHidesTheChangeButton) {
    // Both flags are raised before the load, so finding them false afterwards shows that starting
    // the menu cleared them.
    gamescene::isGameOver = true;
    gamescene::isGameStart = true;
    Start("menu");
    EXPECT_TRUE(PlayerPrefs::HasKey("world"));
    // The fallback of -1 tells a stored 0 apart from a missing key.
    EXPECT_EQ(PlayerPrefs::GetInt("world", -1), 0);
    EXPECT_FALSE(Active("AllGUI/btnChangeWorld"));
    EXPECT_EQ(WorldShown(), "1");
    EXPECT_FALSE(gamescene::isGameOver) << "the menu resets the run's flags";
    EXPECT_FALSE(gamescene::isGameStart);
    EXPECT_TRUE(Active("AllGUI")) << "the main panel is up";
    EXPECT_FALSE(Active("PopupReset"));
}

TEST_F(MenuScene, ChangeWorldCyclesThroughTheWorldsReachedAndPlayStoresTheChoice) {
    // A stored 2 means worlds 0 to 2 are reached. The label starts at "3", so the first tap wraps
    // to "1" and the third comes back to "3".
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
    // A fourth tap moves the choice to world 0, which differs from the stored 2, so the 0 read
    // after play must have been written by it.
    Tap("AllGUI/btnChangeWorld");
    ASSERT_EQ(WorldShown(), "1");
    Tap("AllGUI/btnPlay");
    EXPECT_EQ(PlayerPrefs::GetInt("world"), 0);
    EXPECT_EQ(SceneName(), "gamePlay");
}

TEST_F(MenuScene, ResetAfterConfirmationLeavesTheBestScore) {
    // Neither value is 0, so the reset world and the surviving score can be told apart at the end.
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
    // Back at world 0 there is nothing to cycle through, so the button hides as on a first start.
    EXPECT_FALSE(Active("AllGUI/btnChangeWorld"));
    EXPECT_TRUE(Active("AllGUI"));
    EXPECT_FALSE(Active("PopupReset"));
}

TEST_F(MenuScene, APressThatSlidesOffTheButtonDoesNothingButSoundsOnce) {
    Start("menu", RuntimePlatform::Desktop, {{"world", 1}});
    RecordingAudioBackend* rec = AudioSystem::Recorder();
    ASSERT_NE(rec, nullptr);
    // Drops whatever sounded during start-up, so the count at the end covers this press alone.
    rec->ClearRecords();
    const Vector2 at = CentreOf("AllGUI/btnChangeWorld");
    engine->input().FingerDown(2, at);
    // Input is queued for the engine, and a frame has to run before the button's pressed state is
    // read.
    engine->Frame();
    EXPECT_TRUE(Find("AllGUI/btnChangeWorld")->GetComponent<ScreenButton>()->pressed());
    // The same finger id, 2, runs through down, move and up, which makes this one gesture that
    // leaves the button while still held.
    engine->input().FingerMove(2, {at.x, at.y + 300});
    engine->Frame();
    EXPECT_FALSE(Find("AllGUI/btnChangeWorld")->GetComponent<ScreenButton>()->pressed())
        << "pressed look off";
    engine->input().FingerUp(2);
    engine->Frame();
    // With worlds 0 and 1 reached, a completed tap would have wrapped the label from "2" to "1".
    EXPECT_EQ(WorldShown(), "2") << "released outside: no action";
    EXPECT_EQ(rec->CountOf("touch"), 1u);
}

TEST_F(MenuScene, TheBackKeyQuitsInEitherPanelState) {
    // Each pass starts the menu afresh, and the check before the key shows that no quit request is
    // left from the pass before.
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
    // W does the work of the change button: with two worlds reached, "2" wraps to "1".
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
    // The popup is closed now, so the same key that confirmed the reset starts the game.
    PressKey(KeyCode::Return);
    EXPECT_EQ(SceneName(), "gamePlay");
}

TEST_F(MenuScene, MoreGamesTakesAnAdvertTurnOnlyOnThePhone) {
    Start("menu");
    Tap("AllGUI/btnMoreGames");
    Tap("AllGUI/btnMoreGames");
    EXPECT_EQ(CommonFunctions::AdTurn, 0);
    // The substring "Show" covers both ShowBanner and ShowInterstitial.
    EXPECT_THAT(ads->calls, ::testing::Not(::testing::Contains(::testing::HasSubstr("Show"))))
        << "no banner and no advert on the desktop";
    EXPECT_TRUE(video->calls.empty() ||
                std::find(video->calls.begin(), video->calls.end(), "Show") == video->calls.end());

    Start("menu", RuntimePlatform::Android);
    EXPECT_THAT(ads->calls, ::testing::Contains(::testing::StartsWith("ShowBanner")))
        << "the banner is requested";
    // Adverts alternate on AdTurn: at 0 the tap shows an interstitial and moves the turn to 1, and
    // at 1 the next tap shows the video and returns it to 0.
    Tap("AllGUI/btnMoreGames");
    EXPECT_EQ(CommonFunctions::AdTurn, 1);
    EXPECT_EQ(ads->calls.back(), "ShowInterstitial");
    Tap("AllGUI/btnMoreGames");
    EXPECT_EQ(CommonFunctions::AdTurn, 0);
    EXPECT_THAT(video->calls, ::testing::Contains("Show"));
    // The last advert call of the video turn is a load, so this tap did not end with another
    // interstitial being shown.
    EXPECT_THAT(ads->calls.back(), ::testing::StartsWith("LoadInterstitial"));
}

TEST_F(MenuScene, StartUpSignInLogsItsOutcome) {
    for (bool succeeds : {true, false}) {
        // A new capture for each pass keeps the success lines of the first out of the failure
        // checks of the second.
        LogCapture log;
        // The outcome must be set before the scene loads, because the sign-in is already requested
        // by the time Start returns.
        beforeLoad = [&] { services->signInSucceeds = succeeds; };
        Start("menu");  // the start-up sign-in does not look at the platform
        EXPECT_EQ(std::count(services->calls.begin(), services->calls.end(), "Authenticate"), 1);
        engine->RunFrames(2);
        if (succeeds) {
            EXPECT_TRUE(log.Contains("Sign-In Successfully"));
            EXPECT_TRUE(log.Contains("Local User Details : recording user"));
        } else {
            EXPECT_FALSE(log.Contains("Sign-In Successfully"));
            EXPECT_TRUE(log.Contains("Sign-In Failed with error sign-in refused"));
        }
    }
    // The hook holds a reference to the loop's variable, which no longer exists here, so it must
    // be cleared before the next Start.
    beforeLoad = nullptr;
    Start("menu", RuntimePlatform::Desktop, {}, /*online=*/false);
    EXPECT_TRUE(services->calls.empty()) << "no network: no sign-in";
}

TEST_F(MenuScene, LeaderboardSignsInFirstThenShowsTheViewAndLogsItsDismissal) {
    LogCapture log;
    Start("menu", RuntimePlatform::Android, {}, /*online=*/false);  // no start-up sign-in
    Tap("AllGUI/btnGamecenter");
    EXPECT_TRUE(services->calls.empty()) << "no network: the card of this device's runs";
    EXPECT_TRUE(Active("PopupScores"));

    Start("menu", RuntimePlatform::Android);
    // The online start has already signed in by itself. Signing out and clearing the records makes
    // the tap begin from a signed-out player.
    services->signedIn = false;
    services->calls.clear();
    log.Clear();
    Tap("AllGUI/btnGamecenter");
    engine->RunFrames(3);
    EXPECT_THAT(
        services->calls,
        ::testing::ElementsAre("Authenticate", "ShowLeaderboardUI leaderboard_high_scores 2"));
    const auto texts = log.texts();
    // Gives the index of the first matching line, or the number of lines when there is none, which
    // is why the assertions compare against the size first.
    auto at = [&](const char* t) {
        return std::find(texts.begin(), texts.end(), t) - texts.begin();
    };
    ASSERT_LT(at("Sign-In Successfully"), static_cast<long>(texts.size()));
    EXPECT_LT(at("Sign-In Successfully"), at("Local User Details : recording user"));
    ASSERT_LT(at("Leaderboard view dismissed."), static_cast<long>(texts.size()));
    EXPECT_EQ(at("Error= ."), at("Leaderboard view dismissed.") + 1);

    // The sign-in from the previous tap still holds, so only the recorded calls are cleared.
    services->calls.clear();
    Tap("AllGUI/btnGamecenter");
    EXPECT_THAT(services->calls,
                ::testing::ElementsAre("ShowLeaderboardUI leaderboard_high_scores 2"))
        << "signed in: straight to the view";

    services->calls.clear();
    services->signedIn = false;
    services->signInSucceeds = false;
    log.Clear();
    Tap("AllGUI/btnGamecenter");
    engine->RunFrames(2);
    // The exact match also proves that a refused sign-in does not go on to open the view.
    EXPECT_THAT(services->calls, ::testing::ElementsAre("Authenticate"));
    EXPECT_TRUE(log.Contains("Sign-In Failed with error sign-in refused"));
}

// Off the phone, or on it without the game services, the menu shows its own scores card.
TEST_F(MenuScene, TheLeaderboardViewIsForThePhoneWithServices) {
    for (RuntimePlatform p : {RuntimePlatform::Desktop, RuntimePlatform::Android}) {
        Start("menu", p);
        // Each pass lacks one condition: the desktop has the services but is no phone, and the
        // phone has no services.
        services->available = p == RuntimePlatform::Desktop;
        // Removes calls made during start-up, so an empty list speaks for the tap alone.
        services->calls.clear();
        Tap("AllGUI/btnGamecenter");
        engine->RunFrames(2);
        EXPECT_TRUE(services->calls.empty());
        EXPECT_TRUE(Active("PopupScores"));
    }
}

TEST_F(MenuScene, RateAndPrivacyOpenTheirPages) {
    Start("menu");
    // The headless engine's recorder takes the addresses; no outside program starts.
    auto* recorder = dynamic_cast<RecordingUrlOpener*>(&Application::urlOpener());
    // The cast gives null if another kind of opener is installed, and the test stops here before
    // using it.
    ASSERT_NE(recorder, nullptr);
    Tap("AllGUI/btnRate");
    Tap("AllGUI/btnpravicy");
    const std::vector<std::string> opened = recorder->opened();
    // Stops the test before the indexing below if either tap opened nothing or opened more than
    // one page.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_THAT(opened[0], ::testing::HasSubstr("/store/apps/details?id="));
    EXPECT_THAT(opened[1], ::testing::HasSubstr("/privacypolicy.html"));
}

}  // namespace
}  // namespace hop::test

namespace hop::test {
namespace {

// Key hints show where there are keys: on the desktop, not on the phone.
TEST_F(MenuScene, KeyHintsShowOnlyWhereThereAreKeys) {
    for (RuntimePlatform p : {RuntimePlatform::Desktop, RuntimePlatform::Android}) {
        const bool keys = p == RuntimePlatform::Desktop;
        Start("menu", p);
        EXPECT_EQ(Active("AllGUI/KeysHint"), keys);
        Tap("AllGUI/btnPlay");
        ASSERT_EQ(SceneName(), "gamePlay");
        TapAt({270, 480});
        Tap("Controller/btnPause");
        // The panel must be up first, or a hint found inactive on the phone could just mean that
        // the pause never happened.
        ASSERT_TRUE(Active("Controller/PausePanel"));
        EXPECT_EQ(Active("Controller/PausePanel/keys"), keys);
    }
}

}  // namespace
}  // namespace hop::test
