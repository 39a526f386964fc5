// The popup's buttons, the advert turns and the leaderboard reports at the game over.
#include <algorithm>

#include "common/alloc_counter.h"
#include "hop/platform/services/local_services.h"
#include "hop/platform/services/service_overlay.h"
#include "scenarios/game_fixture.h"

namespace hop::test {
namespace {

// Checks what a lost run sets off around the game: the popup's buttons, the advert turns and the
// score reports, and at the end that a plain frame of play allocates nothing. The fixture's ads,
// video, gs and social objects keep their calls as strings, which the two helpers here search by
// whole entry or by prefix. Tests start a scene, set the platform state, lose the run and then let
// frames pass, because completions arrive later. Counters and flags that are static survive scene
// loads, so tests that loop over cases reset those they depend on.
bool Has(const std::vector<std::string>& calls, const std::string& c) {
    return std::find(calls.begin(), calls.end(), c) != calls.end();
}
// Recorded calls carry their arguments after the name, so a prefix counts them whatever the
// arguments are.
std::size_t CountPrefix(const std::vector<std::string>& calls, const std::string& p) {
    return static_cast<std::size_t>(std::count_if(
        calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(p, 0) == 0; }));
}

TEST_F(GameScene, PlayAgainStartsStraightIntoPlayAndTheLoadComesOnRelease) {
    Start();
    LoseRun();
    WaitForThePopup();
    // Kept to compare identity: the reloaded scene is called gamePlay as well, so its name alone
    // could not tell that a load took place.
    const Scene* before = SceneManager::GetActiveScene();
    audio().ClearRecords();
    Press(ScreenOf(GameObject::Find("Controller/Popup/btnPlayagain")->transform()->position()));
    EXPECT_EQ(audio().CountOf("touch"), 1u);
    EXPECT_EQ(SceneManager::GetActiveScene(), before) << "nothing loads on the press";
    Release();
    ASSERT_NE(SceneManager::GetActiveScene(), before);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "gamePlay");
    Frames(1);
    EXPECT_FALSE(gamescene::isGameOver);
    EXPECT_FALSE(Shown("Controller/TapStart"));
    EXPECT_TRUE(GameObject::Find("Controller/EnemyBase")->GetComponent<enemyBase>()->activate);
    // A scene that still waited for its opening tap would use this press up; here it must already
    // give the jump speed of 10.
    Press();  // the first press of the new scene already jumps
    EXPECT_EQ(body()->velocity().y, 10.0f);
}

TEST_F(GameScene, MenuLoadsTheMenuScene) {
    Start();
    LoseRun();
    WaitForThePopup();
    Tap(ScreenOf(GameObject::Find("Controller/Popup/btnMenu")->transform()->position()));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "menu");
    EXPECT_TRUE(gamescene::isGameStart) << "the menu, not the game scene, resets the flags";
}

TEST_F(GameScene, EveryThirdGameOverTakesAnAdvertTurnOnThePhoneOnly) {
    for (RuntimePlatform platform : {RuntimePlatform::Android, RuntimePlatform::Desktop}) {
        const bool phone = platform == RuntimePlatform::Android;
        SCOPED_TRACE(phone ? "android" : "desktop");
        gamescene::isGameStart = false;
        ballScript::cntGameOver = 0;
        // The turn decides which network shows next and is static like the counter, so both start
        // from 0 for each platform.
        CommonFunctions::AdTurn = 0;
        Start(platform);
        // Without a network the game over makes no game service calls, which leaves the adverts as
        // the subject of these six runs.
        Application::SetReachabilityOverride(NetworkReachability::NotReachable);
        Frames(2);
        // The controller set the networks up at start, on every platform.
        EXPECT_EQ(ads->calls.front(), "SetRequestConfiguration true");
        EXPECT_TRUE(Has(ads->calls, "LoadInterstitial " + CommonFunctions::AdHubInterstitialId));
        EXPECT_TRUE(Has(video->calls, "Initialize " + CommonFunctions::VideoAdID + " live"));
        for (int run = 1; run <= 6; ++run) {
            LoseRun();
            // The video list already holds its Initialize call, hence the minus 1. On the phone
            // run 3 gives 1 + 0 = 1 and run 6 gives 1 + 1 = 2, which is run / 3.
            const std::size_t shows =
                CountPrefix(ads->calls, "ShowInterstitial") + video->calls.size() - 1;
            EXPECT_EQ(shows, phone ? static_cast<std::size_t>(run / 3) : 0u) << "run " << run;
            // The counter goes 1, 2, 0 on both platforms; the platform only decides whether the
            // third game over shows anything.
            EXPECT_EQ(ballScript::cntGameOver, run % 3);
            WaitForThePopup();
            TapObject("Controller/Popup/btnPlayagain");
        }
        EXPECT_EQ(CommonFunctions::AdTurn, 0) << "two turns: interstitial, then the second network";
        EXPECT_EQ(CountPrefix(ads->calls, "ShowInterstitial"), phone ? 1u : 0u);
        EXPECT_EQ(Has(video->calls, "Show"), phone);
    }
}

// The shipped house advert on the emulated phone: the tap that closes its card is the card's.
TEST_F(GameScene, TheTapThatClosesTheAdvertCardDoesNotPlayAgain) {
    Start(RuntimePlatform::Android);
    // The overlay card comes from the shipped local networks, so they replace the ones whose calls
    // the other tests read.
    Services::SetAds(std::make_shared<LocalAdNetwork>());
    Services::SetVideoAds(std::make_shared<LocalVideoAds>());
    // Uses up the first two game overs, which show no card, so that the next one is the third.
    for (int run = 1; run <= 2; ++run) {
        LoseRun();
        EXPECT_EQ(ServiceOverlay::Current(), nullptr) << "no card at game over " << run;
        WaitForThePopup();
        TapObject("Controller/Popup/btnPlayagain");
    }
    LoseRun();
    ASSERT_NE(ServiceOverlay::Current(), nullptr);
    ASSERT_TRUE(ServiceOverlay::Current()->cardShown())
        << "the third game over shows the interstitial";
    WaitForThePopup();
    const Scene* over = SceneManager::GetActiveScene();
    const Vector2 playAgain =
        ScreenOf(GameObject::Find("Controller/Popup/btnPlayagain")->transform()->position());
    // Cleared so that a single click sound from the popup's button would show in the count below.
    audio().ClearRecords();
    // Pressed right where the play again button lies, so a tap that got past the card would
    // restart the game.
    Press(playAgain);
    EXPECT_FALSE(ServiceOverlay::Current()->cardShown()) << "the press closes the card";
    Release();
    // Play again loads its scene on release, so the frames after it give a leaked tap time to show
    // itself.
    Frames(2);
    EXPECT_EQ(SceneManager::GetActiveScene(), over) << "the closing tap does not reach the popup";
    EXPECT_TRUE(gamescene::isGameOver);
    EXPECT_EQ(audio().CountOf("touch"), 0u) << "nor presses a button";

    Tap(playAgain);
    EXPECT_NE(SceneManager::GetActiveScene(), over) << "the next tap plays again";
    Frames(1);
    EXPECT_FALSE(gamescene::isGameOver);
}

TEST_F(GameScene, TheAdvertControllerLivesAcrossLoadsAndItsSecondCopyGoes) {
    Start();
    Frames(1);
    LoseRun();
    TapObject("Controller/Popup/btnPlayagain");
    // The reloaded scene brings its own controller beside the surviving one; these frames let the
    // extra copy go before the count.
    Frames(2);
    std::vector<AdController*> found;
    FindObjectsOfType(found, true);
    EXPECT_EQ(found.size(), 1u);
    EXPECT_EQ(CountPrefix(video->calls, "Initialize"), 1u)
        << "the copy in the reloaded scene set nothing up";
}

// One starting state and what must follow from it. The two reports are separate: gameServiceCalls
// lists those to the game services, while social tells whether the other score report is made,
// which happens on the phone even without network or services. signInSucceeds matters only when
// signedIn is false, as no case asks for a sign-in otherwise.
struct LeaderboardCase {
    const char* name;
    RuntimePlatform platform;
    NetworkReachability net;
    bool available, signedIn, signInSucceeds;
    std::vector<std::string> gameServiceCalls;
    std::vector<std::string> logs;  // in order, after the completions
    bool social;
};

TEST_F(GameScene, LeaderboardReportsAtTheGameOver) {
    const std::string ok1 =
        "Request to report score to leaderboard with GID= leaderboard_high_scores finished "
        "successfully.";
    constexpr auto kLan = NetworkReachability::ReachableViaLocalAreaNetwork;
    // The order of the logs follows the completions. When the player is already signed in, the
    // game service report ends before the social one; when a sign-in has to come first, the social
    // report finishes ahead of it. The score is 0 throughout because the run is lost without a
    // point.
    const LeaderboardCase cases[] = {
        {.name = "signed in",
         .platform = RuntimePlatform::Android,
         .net = kLan,
         .available = true,
         .signedIn = true,
         .signInSucceeds = true,
         .gameServiceCalls = {"ReportScore leaderboard_high_scores 0"},
         .logs = {ok1, "New score= 0.", "Reported score successfully"},
         .social = true},
        {.name = "signs in first",
         .platform = RuntimePlatform::Android,
         .net = NetworkReachability::ReachableViaCarrierDataNetwork,
         .available = true,
         .signedIn = false,
         .signInSucceeds = true,
         .gameServiceCalls = {"Authenticate", "ReportScore leaderboard_high_scores 0"},
         .logs = {"Sign-In Successfully", "Local User Details : recording user",
                  "Reported score successfully", ok1, "New score= 0."},
         .social = true},
        {.name = "sign-in fails",
         .platform = RuntimePlatform::Android,
         .net = kLan,
         .available = true,
         .signedIn = false,
         .signInSucceeds = false,
         .gameServiceCalls = {"Authenticate"},
         .logs = {"Sign-In Failed with error sign-in refused", "Reported score successfully"},
         .social = true},
        {.name = "no network",
         .platform = RuntimePlatform::Android,
         .net = NetworkReachability::NotReachable,
         .available = true,
         .signedIn = true,
         .signInSucceeds = true,
         .gameServiceCalls = {},
         .logs = {"Reported score successfully"},
         .social = true},
        {.name = "no services",
         .platform = RuntimePlatform::Android,
         .net = kLan,
         .available = false,
         .signedIn = true,
         .signInSucceeds = true,
         .gameServiceCalls = {},
         .logs = {"Reported score successfully"},
         .social = true},
        {.name = "desktop",
         .platform = RuntimePlatform::Desktop,
         .net = kLan,
         .available = true,
         .signedIn = true,
         .signInSucceeds = true,
         .gameServiceCalls = {},
         .logs = {},
         .social = false},
    };
    for (const LeaderboardCase& c : cases) {
        SCOPED_TRACE(c.name);
        gamescene::isGameStart = false;
        Start(c.platform);
        // Set after Start and before the loss, since the reports at the game over are what depend
        // on it.
        Application::SetReachabilityOverride(c.net);
        gs->available = c.available;
        gs->signedIn = c.signedIn;
        gs->signInSucceeds = c.signInSucceeds;
        // Created after Start, so messages from loading the scene stay out of the exact comparison
        // below.
        LogCapture log;
        LoseRun();
        EXPECT_TRUE(log.texts().empty()) << "completions come on a later frame";
        // Enough frames for the longest chain, a sign-in followed by the report it was holding
        // back.
        Frames(3);
        EXPECT_EQ(gs->calls, c.gameServiceCalls);
        EXPECT_EQ(social->calls.size(), c.social ? 1u : 0u);
        if (c.social) {
            EXPECT_EQ(social->calls[0], "ReportScore 0 " + CommonFunctions::HighScoresId);
        }
        EXPECT_EQ(log.texts(LogLevel::Info), c.logs);
    }
}

TEST_F(GameScene, FailedReportsAreLogged) {
    Start(RuntimePlatform::Android);
    Application::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    // Signed in already, so the failure under test is that of the report and not of the sign-in.
    gs->signedIn = true;
    gs->reportSucceeds = false;
    social->succeeds = false;
    LogCapture log;
    LoseRun();
    Frames(2);
    EXPECT_EQ(
        log.texts(LogLevel::Info),
        (std::vector<std::string>{
            "Request to report score to leaderboard with GID= leaderboard_high_scores failed.",
            "Error= report refused.", "Failed to report score"}));
    EXPECT_EQ(PlayerPrefs::GetInt("worldscore"), 0) << "the progress is stored regardless";
    // The same failures at the next game over are not logged again in this run.
    log.Clear();
    // Loads the scene in the same engine instead of calling Start, so the recorded calls add up
    // over both game overs.
    ASSERT_TRUE(engine->LoadSceneNow("gamePlay"));
    LoseRun();
    Frames(2);
    // Two calls show that the second report is still attempted; only its failure message is held
    // back.
    EXPECT_EQ(std::count_if(gs->calls.begin(), gs->calls.end(),
                            [](const std::string& c) { return c.rfind("ReportScore", 0) == 0; }),
              2);
    EXPECT_EQ(log.texts(LogLevel::Info), std::vector<std::string>{});
}

TEST_F(GameScene, AFrameMidRunWithNothingSpawnedAllocatesNothing) {
    Start();
    Tap();
    Bot bot;
    // Play into the run until several obstacles are out, then measure frames between spawns.
    for (int i = 0; i < 60 * 8; ++i) {
        bot.BeforeFrame();
        engine->Frame();
    }
    ASSERT_FALSE(gamescene::isGameOver);
    auto* spawner = GameObject::Find("Controller/EnemyBase")->GetComponent<enemyBase>();
    // The spawner's elapsed time drops back at a spawn. Leaving the loop below 0.1 puts the 30
    // measured frames, half a second, at the start of the gap before the next one.
    while (spawner->elapsed() > 0.1f) {  // just after a spawn
        bot.BeforeFrame();
        engine->Frame();
    }
    // A point would refresh the texts and play a sound, so the score is compared afterwards to
    // show that the measured frames held none.
    const int points = rules()->currentScore();
    // Declared last, after everything that may allocate, so that only the frames below fall into
    // the count.
    AllocCounter count;
    for (int i = 0; i < 30; ++i) engine->Frame();  // no taps: nothing new to tween
    EXPECT_EQ(count.allocations(), 0u);
    EXPECT_EQ(rules()->currentScore(), points) << "no point in the measured frames";
}

}  // namespace
}  // namespace hop::test
