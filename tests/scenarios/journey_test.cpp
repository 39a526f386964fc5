// The player's whole journey through both scenes, by touch and by keyboard, and the pause panel.
#include <gmock/gmock.h>

#include "game/ball_script.h"
#include "game/game_stats.h"
#include "game/gamescene.h"
#include "game/pause/pause_control.h"
#include "hop/platform/audio/audio_system.h"
#include "hop/platform/base/time.h"
#include "hop/platform/physics/rigidbody.h"
#include "hop/platform/text/ui_text.h"
#include "journey_fixture.h"

namespace hop::test {
namespace {

// Frames from the game over until the popup has come in and takes presses (1.1 s).
constexpr int kPopupComesIn = 68;

// Plays through the scenes with simulated fingers and keys. Fly steers the ball through gates, and
// WaitForGameOver stops steering and lets it crash. Objects are looked up again on each use,
// because loading a scene replaces them and a kept pointer would go stale.
class Journey : public SceneTest {
  protected:
    // Null in a scene without a ball, such as the menu.
    ballScript* Ball() const {
        GameObject* b = Find("Controller/Ball");
        return b ? b->GetComponent<ballScript>() : nullptr;
    }
    // Hops the ball through the next score gate for `seconds`: taps when it sinks below the gate.
    void Fly(float seconds) {
        const float until = Time::time() + seconds;
        bool down = false;
        // Each pass looks at the scene, makes at most one finger change and runs one frame; a game
        // over ends the flight early.
        while (Time::time() < until && !gamescene::isGameOver) {
            const Vector3 ball = Find("Controller/Ball")->transform()->position();
            float gateY = 0;
            float nearest = 1e9f;
            for (const auto& go : engine->activeScene()->objects()) {
                // Destroyed objects can still be in the scene's list.
                if (go->destroyed() || go->name != "scorecollider") continue;
                const Vector3 p = go->transform()->position();
                // Picks the leftmost gate not yet cleared. A gate up to 0.6 behind the ball still
                // counts: with the ball at x 0 and gates at -0.4 and 3, the one at -0.4 stays the
                // aim. With no gate at all the aim is height 0.
                if (p.x > ball.x - 0.6f && p.x < nearest) {
                    nearest = p.x;
                    gateY = p.y;
                }
            }
            const float vy = Find("Controller/Ball")->GetComponent<Rigidbody>()->velocity().y;
            // A press lasts one frame and is lifted on the next, so the following hop gets a
            // finger-down of its own.
            if (down) {
                engine->input().FingerUp(7);
                // For a gate at height 2 it taps once the ball is below 1.4 and no longer rising;
                // without the speed test it would hop again while the last hop was still carrying
                // it up.
                down = false;
            } else if (ball.y < gateY - 0.6f && vy <= 0) {
                engine->input().FingerDown(7, CentreOfWorld({ball.x + 1, 0, 0}));
                down = true;
            }
            engine->Frame();
        }
        // The loop can end with the finger down. The next call starts with `down` false and would
        // never lift it.
        if (down) engine->input().FingerUp(7);
        engine->Frame();
    }
    Vector2 CentreOfWorld(Vector3 w) const {
        const Vector3 s = Camera::main()->WorldToScreenPoint(w);
        return {s.x, s.y};
    }
    // Returns quietly when the time runs out, so callers assert isGameOver afterwards.
    void WaitForGameOver(float seconds) {
        const float until = Time::time() + seconds;
        while (Time::time() < until && !gamescene::isGameOver) engine->Frame();
    }
    // For the game scene only: the lookup is not checked for null.
    PauseControl* Pause() const { return Find("Controller/Pause")->GetComponent<PauseControl>(); }
};

TEST_F(Journey, MenuPlayScoreGameOverReplayPauseMenuChangeWorldReset) {
    // The counters are static and would otherwise carry over from an earlier test.
    GameStats::Reset();
    Start("menu");
    Tap("AllGUI/btnPlay");
    ASSERT_EQ(SceneName(), "gamePlay");
    EXPECT_FALSE(gamescene::isGameStart) << "the menu's run waits for a first press";
    TapAt(CentreOfWorld({0, 0, 0}));
    EXPECT_TRUE(gamescene::isGameStart);
    Fly(12);
    EXPECT_GE(GameStats::points, 1) << "gates were passed";
    // No more taps from here, so the ball comes down by itself.
    WaitForGameOver(30);
    ASSERT_TRUE(gamescene::isGameOver);
    engine->RunFrames(kPopupComesIn);
    EXPECT_TRUE(Active("Controller/Popup"));
    EXPECT_GE(PlayerPrefs::GetInt("score"), 1);

    Tap("Controller/Popup/btnPlayagain");
    ASSERT_EQ(SceneName(), "gamePlay");
    EXPECT_FALSE(gamescene::isGameOver);
    EXPECT_TRUE(gamescene::isGameStart) << "play again goes straight into play";
    engine->RunFrames(10);

    Tap("Controller/btnPause");
    ASSERT_TRUE(Pause()->paused());
    EXPECT_EQ(Time::timeScale(), 0);
    const Vector3 ballAt = Find("Controller/Ball")->transform()->position();
    engine->RunFrames(30);
    EXPECT_EQ(Find("Controller/Ball")->transform()->position(), ballAt) << "the game stands still";
    Tap("Controller/PausePanel/tmMenu");
    ASSERT_EQ(SceneName(), "menu");
    // The time scale is global; left at 0 by the pause panel, it would freeze the menu too.
    EXPECT_EQ(Time::timeScale(), 1);

    PlayerPrefs::SetInt("world", 2);  // as if world 3 had been reached
    // Loaded again so that the menu starts from the world just stored. Stored worlds count from 0,
    // so one press of the change button must come round from 3 to 1.
    ASSERT_TRUE(engine->LoadSceneNow("menu"));
    engine->Frame();
    Tap("AllGUI/btnChangeWorld");
    EXPECT_EQ(Find("AllGUI/WorldNo")->GetComponent<UIText>()->text, "1");
    Tap("AllGUI/btnResetGame");
    Tap("PopupReset/btnPopupResetOk");
    EXPECT_EQ(PlayerPrefs::GetInt("world"), 0);
    EXPECT_GE(PlayerPrefs::GetInt("score"), 1) << "the best score survives the reset";
}

// Every panel has keys; the hop itself is the space bar, which the window turns into a finger
// (headless, a tap stands in for it).
TEST_F(Journey, KeysWorkEveryPanel) {
    Start("menu");
    PressKey(KeyCode::Return);
    ASSERT_EQ(SceneName(), "gamePlay");
    // The back key pauses even though this run has had no first tap, unlike a loss of focus, which
    // pauses only a started run.
    PressKey(KeyCode::Escape);
    ASSERT_TRUE(Pause()->paused()) << "the back key pauses";
    PressKey(KeyCode::P);
    ASSERT_EQ(SceneName(), "gamePlay");
    EXPECT_FALSE(Pause()->paused()) << "play again: a fresh scene";
    TapAt(CentreOfWorld({0, 0, 0}));
    WaitForGameOver(40);
    ASSERT_TRUE(gamescene::isGameOver);
    engine->RunFrames(kPopupComesIn);
    PressKey(KeyCode::Escape);
    EXPECT_FALSE(Pause()->paused()) << "no pause once the run is over";
    PressKey(KeyCode::Return);
    ASSERT_EQ(SceneName(), "gamePlay") << "Return plays again from the popup";
    EXPECT_FALSE(gamescene::isGameOver);
    PressKey(KeyCode::Escape);
    PressKey(KeyCode::M);
    EXPECT_EQ(SceneName(), "menu");
    // Escape was pressed three times in the game scene, and none of them may count as quitting.
    EXPECT_FALSE(Application::quitRequested());
}

TEST_F(Journey, PauseButtonsEachDoTheirJobAndTheRestOfThePanelIsSilent) {
    struct Case {
        const char* button;
        const char* scene;
        bool freshRun;  // a new game scene was loaded
    };
    // Resume keeps the scene, play again loads a fresh one and menu leaves it. Each case starts on
    // a new engine, so none inherits the pause of the one before.
    for (const Case& c : {Case{"tmResume", "gamePlay", false},
                          Case{"tmPlayagain", "gamePlay", true}, Case{"tmMenu", "menu", false}}) {
        Start("gamePlay");
        gamescene::isGameStart = true;
        Tap("Controller/btnPause");
        ASSERT_TRUE(Pause()->paused()) << c.button;
        RecordingAudioBackend* rec = AudioSystem::Recorder();
        // Drops the sounds made by opening the panel, so the counts below start at 0.
        rec->ClearRecords();
        TapAt({30, 30});  // the dimmed backdrop, away from the buttons
        EXPECT_EQ(rec->CountOf("touch"), 0u) << "a press elsewhere on the panel is silent";
        EXPECT_EQ(rec->CountOf("jump"), 0u) << "and does not reach the play area";
        EXPECT_EQ(SceneName(), "gamePlay");
        EXPECT_TRUE(Pause()->paused());

        // Press the button, slide off it, release: the release still belongs to the button.
        const Vector2 at = CentreOf((std::string("Controller/PausePanel/") + c.button).c_str());
        engine->input().FingerDown(3, at);
        engine->Frame();
        EXPECT_EQ(rec->CountOf("touch"), 1u) << c.button;
        // The finger goes 200 pixels below the button's centre. The sound has already played on
        // the press, while the action is checked only after the release.
        engine->input().FingerMove(3, {at.x, at.y - 200});
        engine->Frame();
        engine->input().FingerUp(3);
        engine->RunFrames(2);
        EXPECT_EQ(SceneName(), c.scene) << c.button;
        EXPECT_EQ(Time::timeScale(), 1);
        // The menu has no pause object, so Pause() may be called only in the game scene.
        if (SceneName() == "gamePlay") {
            EXPECT_FALSE(Pause()->paused()) << c.button;
        }
        if (c.freshRun) {
            EXPECT_TRUE(gamescene::isGameStart) << "the fresh run goes straight into play";
            ASSERT_NE(Ball(), nullptr);
            EXPECT_EQ(Ball()->currentScore(), 0);
        } else if (std::string(c.scene) == "menu") {
            EXPECT_FALSE(gamescene::isGameStart);
        }
    }
}

TEST_F(Journey, LosingFocusDuringARunPauses) {
    Start("gamePlay");
    // Handed straight to the component, since a headless engine has no window that could lose
    // focus.
    for (Behaviour* b : std::vector<Behaviour*>{Pause()}) b->OnApplicationFocus(false);
    EXPECT_FALSE(Pause()->paused()) << "not before the run has started";
    TapAt(CentreOfWorld({0, 0, 0}));
    ASSERT_TRUE(gamescene::isGameStart);
    Pause()->OnApplicationFocus(false);
    EXPECT_TRUE(Pause()->paused());
}

TEST_F(Journey, ALongPlayKeepsTheSceneSmall) {
    // 100,000 frames of play and replay: obstacles that pass the view are cleaned up, so the
    // number of objects stays bounded however long the game runs.
    GameStats::Reset();
    // Runs inside Start before the scene loads, so the first run needs no opening tap.
    beforeLoad = [] { gamescene::isGameStart = true; };
    Start("gamePlay", RuntimePlatform::Desktop, {{"world", 3}});
    std::size_t most = 0;
    int64_t frames = 0, overFor = 0;
    while (frames < 100000) {
        if (gamescene::isGameOver) {
            // Equality makes this a single tap per game over, once the popup takes presses. The
            // two frames Tap runs are not added to `frames`, so slightly more than 100,000 are
            // really played.
            if (++overFor == kPopupComesIn) Tap("Controller/Popup/btnPlayagain");
            engine->Frame();
            ++frames;
        } else {
            overFor = 0;
            // Fly is bounded by game time and may stop early, so its frames are read from the
            // engine's own counter.
            const int64_t before = engine->framesRun();
            Fly(5);
            frames += engine->framesRun() - before;
        }
        // Sampled once per pass: after every flight of up to 5 s, and on each frame of a game
        // over.
        most = std::max(most, engine->activeScene()->objectCount());
    }
    EXPECT_LT(most, 150u);
    // Shows that gates were really passed; a scene where nothing happens would also stay small.
    EXPECT_GT(GameStats::points, 10) << GameStats::gameOvers << " game overs";
}

}  // namespace
}  // namespace hop::test
