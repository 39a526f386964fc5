// What a player expects of a run: resume goes on with the paused run, pause silences it, the popup
// tells the result, the sound switch is kept, every finger hops, and wide obstacles stay in view.
#include <filesystem>

#include "game/pause/pause_control.h"
#include "game/props/object_destroyer.h"
#include "game/sound_setting.h"
#include "game_fixture.h"
#include "hop/platform/audio/audio_source.h"
#include "hop/platform/audio/audio_system.h"
#include "hop/platform/base/time.h"
#include "hop/platform/text/text_mesh.h"

namespace hop::test {
namespace {

// Plays the game scene as a player would, with taps, keys and fingers, and checks what pausing,
// resuming and losing leave behind. A test usually calls Start, taps once to begin the run, lets
// the bot score through PlayTo, and then uses the buttons on screen. Results are read from the
// scene's text objects, the rules, the recorded sounds and the stored preferences. The engine can
// be replaced in the middle of a test, so the lookups below search the active scene on every call
// instead of keeping pointers.
class PlayerRun : public GameScene {
  protected:
    // muteAll is static and outlives the engine. The sound switch test turns it on, so it is
    // cleared here or later tests in the same process would start muted.
    void TearDown() override {
        AudioSource::muteAll = false;
        GameScene::TearDown();
    }
    PauseControl* pause() const {
        return GameObject::Find("Controller/Pause")->GetComponent<PauseControl>();
    }
    // The name is that of a child of Sound, so "jump" looks up "Sound/jump". The joined string is
    // a temporary that lives until the whole expression ends, which keeps its c_str valid during
    // the lookup.
    AudioSource* sound(const char* name) const {
        return GameObject::Find((std::string("Sound/") + name).c_str())
            ->GetComponent<AudioSource>();
    }
    // Also used for labels on the pause panel before it has been opened. A missing object gives
    // "(missing)", so the comparison fails with a readable value instead of dereferencing null.
    std::string Text(const char* path) const {
        GameObject* go = SceneManager::GetActiveScene()->Find(path, true);
        return go ? go->GetComponent<TextMesh>()->text : "(missing)";
    }
    // Lets the bot play until the run has `points` points.
    void PlayTo(int points) {
        ASSERT_TRUE(PlayUntil([&] { return rules()->currentScore() >= points; }, 60))
            << "the bot reached " << rules()->currentScore();
    }
    // Counts obstacles by their gates. Objects already destroyed can still be in the scene's list,
    // so they are skipped.
    std::size_t Obstacles() const {
        std::size_t n = 0;
        for (const auto& go : SceneManager::GetActiveScene()->objects())
            if (!go->destroyed() && go->name == "scorecollider") ++n;
        return n;
    }
};

TEST_F(PlayerRun, ThePausePanelShowsTheRunsScoreAndWorldProgress) {
    // World 1 asks for 30 points, so a score of 3 reads "3 / 30". A stored 3 is world 4, the last
    // one, which has no next threshold, so its line ends after the name.
    struct Case {
        int world;  // stored, 0 for world 1
        const char* worldLine;
    } cases[] = {{0, "WORLD 1   3 / 30"}, {3, "WORLD 4"}};
    for (const Case& c : cases) {
        Start(RuntimePlatform::Desktop, {{"world", c.world}});
        Tap();
        PlayTo(3);
        TapObject("Controller/btnPause");
        ASSERT_TRUE(pause()->paused());
        EXPECT_EQ(Text("Controller/PausePanel/runScore"), "SCORE 3");
        EXPECT_EQ(Text("Controller/PausePanel/runWorld"), c.worldLine);
        EXPECT_FALSE(Shown("Controller/ScorePlate")) << "no empty score box over the panel";
        TapObject("Controller/PausePanel/tmResume");
        EXPECT_TRUE(Shown("Controller/ScorePlate"));
    }
}

TEST_F(PlayerRun, MusicAndEffectsVolumesStepDownAndAreKept) {
    // 30 lies between two steps and 400 lies above the range. The effects button later goes from
    // 400 to 75, which shows that the step starts from the clamped 100 and not from the stored
    // number.
    Start(RuntimePlatform::Desktop, {{"music_volume", 30}, {"effects_volume", 400}});
    Tap();
    TapObject("Controller/btnPause");
    ASSERT_TRUE(pause()->paused());
    EXPECT_EQ(Text("Controller/PausePanel/tmMusic/label"), "MUSIC 30%");
    EXPECT_EQ(Text("Controller/PausePanel/tmEffects/label"), "EFFECTS 100%") << "clamped";
    EXPECT_FLOAT_EQ(AudioSystem::musicVolume, 0.3f);
    // A tap goes to the next lower multiple of 25 and wraps round after 0: 30 becomes 25, then 0,
    // then 100, then 75.
    for (int expected : {25, 0, 100, 75}) {
        TapObject("Controller/PausePanel/tmMusic");
        EXPECT_EQ(PlayerPrefs::GetInt("music_volume"), expected);
        EXPECT_EQ(Text("Controller/PausePanel/tmMusic/label"),
                  "MUSIC " + std::to_string(expected) + "%");
        EXPECT_FLOAT_EQ(AudioSystem::musicVolume, static_cast<float>(expected) / 100);
    }
    TapObject("Controller/PausePanel/tmEffects");
    EXPECT_EQ(PlayerPrefs::GetInt("effects_volume"), 75);
    EXPECT_FLOAT_EQ(AudioSystem::effectsVolume, 0.75f);
    EXPECT_TRUE(pause()->paused()) << "the volume buttons leave the panel up";
}

TEST_F(PlayerRun, ResumeKeepsTheScoreTheMotionAndTheObstaclesAndGoesOn) {
    Start();
    Tap();
    PlayTo(3);
    // The resume button, and the back key while the panel is up.
    for (const char* how : {"button", "back key"}) {
        // Taken just before the pause. The second pass carries on with the same run, so its score
        // already includes the points made after the first resume.
        const int32_t score = rules()->currentScore();
        const Vector3 at = ball()->transform()->position();
        const Vector3 v = body()->velocity();
        const std::size_t obstacles = Obstacles();
        ASSERT_GT(obstacles, 0u);
        TapObject("Controller/btnPause");
        ASSERT_TRUE(pause()->paused()) << how;
        // Time spent on the panel, so that anything still moving, scoring or spawning behind it
        // shows up in the comparisons below.
        Seconds(1);
        if (std::string(how) == "button") {
            TapObject("Controller/PausePanel/tmResume");
        } else {
            // The key is down for exactly one frame and then let go, so the game sees a single
            // press.
            Input::device().Key(KeyCode::Escape, true);
            engine->Frame();
            Input::device().Key(KeyCode::Escape, false);
        }
        EXPECT_FALSE(pause()->paused()) << how;
        EXPECT_EQ(Time::timeScale(), 1) << how;
        EXPECT_EQ(rules()->currentScore(), score) << how;
        EXPECT_EQ(Obstacles(), obstacles) << how;
        // Score and obstacle count must match exactly, but height and speed get a tolerance,
        // because the taps on the buttons happen around the snapshot and the ball may move a
        // little in between.
        EXPECT_NEAR(ball()->transform()->position().y, at.y, 0.5f) << how;
        EXPECT_NEAR(body()->velocity().y, v.y, 2.0f)
            << how << ": the fall goes on from where it was";
        EXPECT_TRUE(Shown("Controller/btnPause")) << how;
        const int32_t before = rules()->currentScore();
        PlayTo(before + 2);
        EXPECT_GE(GameStats::points, before + 2) << how << ": the same run goes on counting";
    }
}

TEST_F(PlayerRun, PausePausesEverySoundAndResumeResumesThem) {
    Start();
    Tap();
    Seconds(0.5f);
    AudioSource* music = sound("bgsound");
    ASSERT_TRUE(music->isPlaying()) << "the music loop plays during the run";
    // Cleared before the press so that the one "touch" counted below can only come from the pause
    // button.
    audio().ClearRecords();
    Press();  // the jump sound starts
    Release();
    ASSERT_TRUE(sound("jump")->isPlaying());
    TapObject("Controller/btnPause");
    EXPECT_EQ(audio().CountOf("touch"), 1u) << "the pause button clicks like every button";
    ASSERT_TRUE(pause()->paused());
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FALSE(sound("jump")->isPlaying());
    // A wait on the panel, to show that nothing starts the music again while the game is paused.
    Seconds(2);
    EXPECT_FALSE(music->isPlaying()) << "still silent on the panel";
    EXPECT_FALSE(Shown("ScoreOverlay")) << "the screen score is dimmed away with the game";
    TapObject("Controller/PausePanel/tmResume");
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(sound("jump")->isPlaying()) << "the cut jump sound finishes after the pause";
    EXPECT_TRUE(Shown("ScoreOverlay"));
}

TEST_F(PlayerRun, ThePopupShowsTheRunsScoreTheBestAndANewBest) {
    // Any point beats a stored best of 0, while 50 is out of reach for a run stopped at about two
    // points, so the two cases give the two labels.
    struct Case {
        int best;
        const char* label;
    };
    for (const Case& c : {Case{0, "NEW BEST!"}, Case{50, "BEST"}}) {
        Start(RuntimePlatform::Desktop, {{"score", c.best}});
        Tap();
        PlayTo(2);
        // Read from the rules rather than assumed to be 2, since PlayTo only promises at least
        // that many points.
        const int32_t run = rules()->currentScore();
        LoseRun();
        Frames(2);
        EXPECT_EQ(Text("Controller/Popup/tmScore"), std::to_string(run));
        EXPECT_EQ(Text("Controller/Popup/tmBestScore"), std::to_string(std::max(run, c.best)));
        EXPECT_EQ(Text("Controller/Popup/bestLabel"), c.label) << "best before: " << c.best;
        engine.reset();
    }
}

TEST_F(PlayerRun, TheHudShowsTheProgressToTheNextWorld) {
    // A stored 1 is world 2, which needs 60 points. The text is read before the tap, so the
    // progress must show before play begins.
    Start(RuntimePlatform::Desktop, {{"world", 1}});
    Frames(1);
    EXPECT_EQ(Text("Controller/WorldProgress"), "0 / 60");
    Tap();
    PlayTo(2);
    EXPECT_EQ(Text("Controller/WorldProgress"),
              std::to_string(rules()->currentWorldScore()) + " / 60");
    engine.reset();
    Start(RuntimePlatform::Desktop, {{"world", 3}});
    Frames(1);
    // Text returns "(missing)" when there is no such object, so the empty string also proves that
    // the label exists.
    EXPECT_EQ(Text("Controller/WorldProgress"), "") << "the last world leads nowhere";
}

TEST_F(PlayerRun, TheSoundSwitchIsKeptAcrossARestartAndSilencesFromTheStart) {
    // The process id keeps test processes running side by side out of each other's stored
    // settings.
    const auto dir =
        std::filesystem::temp_directory_path() / ("hop-sound-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Stands for starting the program again on the same data directory. The old engine is
    // destroyed first; otherwise make_unique would build the new one while the old one still
    // existed.
    auto launch = [&] {
        engine.reset();
        EngineOptions o;
        o.frameTime = kDt;
        o.dataDir = dir.string();
        o.assetRoots = {extraRoot.string()};
        engine = std::make_unique<Engine>(o);
        ASSERT_TRUE(engine->LoadSceneNow("gamePlay"));
        engine->Frame();
    };
    launch();
    EXPECT_TRUE(SoundSetting::on()) << "on until switched off";
    EXPECT_EQ(Text("Controller/PausePanel/tmSound/label"), "SOUND ON");
    Tap();
    TapObject("Controller/btnPause");
    TapObject("Controller/PausePanel/tmSound");
    EXPECT_EQ(Text("Controller/PausePanel/tmSound/label"), "SOUND OFF");
    EXPECT_TRUE(AudioSource::muteAll);

    AudioSource::muteAll = false;  // a new process starts with it clear
    launch();
    EXPECT_FALSE(SoundSetting::on());
    EXPECT_EQ(Text("Controller/PausePanel/tmSound/label"), "SOUND OFF");
    // Without a recorded sound the loop below would check nothing and pass.
    ASSERT_FALSE(audio().records().empty());
    for (const PlayRecord& r : audio().records())
        EXPECT_EQ(r.volume, 0) << r.clip << " plays silent from the first frame";
    engine.reset();
    // With an error code, remove_all reports a failure there instead of throwing, so leftover
    // files do not fail the test.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TEST_F(PlayerRun, ASecondFingerWhileOneIsHeldHops) {
    Start();
    Tap();
    Seconds(0.5f);
    Input::device().FingerDown(1, {100, 400});  // a thumb rests on the play area
    engine->Frame();
    Seconds(0.4f);
    // Drops whatever the first finger and the opening tap played, leaving only the second finger's
    // jump to count.
    audio().ClearRecords();
    // The ball is made to fall first. A hop sets the upward speed to 10 whatever it was; adding to
    // it would give 5.
    body()->SetVelocity({0, -5, 0});
    Input::device().FingerDown(2, {400, 500});
    engine->Frame();
    EXPECT_EQ(body()->velocity().y, 10.0f) << "the second finger hops";
    EXPECT_EQ(audio().CountOf("jump"), 1u);
    Input::device().FingerUp(2);
    Input::device().FingerUp(1);
    engine->Frame();
}

TEST_F(PlayerRun, ADoubleColumnObstacleStaysUntilItIsBehindTheView) {
    // World 2's pool holds a two-column obstacle; follow each one until it is cleaned up.
    Start(RuntimePlatform::Desktop, {{"world", 1}});
    Tap();
    // The Ref gives null once the obstacle is gone, so its right edge and the view's left edge are
    // copied every frame while it lives.
    struct Seen {
        Ref<GameObject> obstacle;
        float right = 0, viewLeft = 0;  // at the last frame it was there
    };
    std::vector<Seen> seen;
    int removed = 0;
    std::vector<Renderer*> parts;
    Bot bot;
    // Gives up after 90 seconds at 60 frames a second, and ends early at the second removal or
    // when the bot loses.
    for (int i = 0; i < 90 * 60 && removed < 2 && !gamescene::isGameOver; ++i) {
        bot.BeforeFrame();
        engine->Frame();
        const float viewLeft = Camera::main()->ViewportToWorldPoint({0, 0.5f, 0}).x;
        for (const auto& go : SceneManager::GetActiveScene()->objects()) {
            if (go->destroyed() || go->name != "b-top") continue;
            GameObject* root = go->transform()->parent()->gameObject();
            if (std::none_of(seen.begin(), seen.end(),
                             [&](const Seen& s) { return s.obstacle.get() == root; }))
                seen.push_back({root});
        }
        for (auto it = seen.begin(); it != seen.end();) {
            if (GameObject* root = it->obstacle.get()) {
                parts.clear();
                root->GetComponentsInChildren<Renderer>(parts);
                // Measured afresh each frame over all the obstacle's renderers, so the farther
                // column decides the right edge.
                it->right = -1e9f;
                for (const Renderer* r : parts)
                    it->right = std::max(it->right, r->bounds().max().x);
                it->viewLeft = viewLeft;
                ++it;
                continue;
            }
            // Gone this frame: the view moves 7/60 of a unit a frame, so it was behind the view's
            // left edge by then.
            EXPECT_LT(it->right, it->viewLeft + 0.2f) << "removed while on screen";
            ++removed;
            it = seen.erase(it);
        }
    }
    // One removal is enough here, because the bot may lose before the second.
    EXPECT_GE(removed, 1) << "no double-column obstacle was cleaned up";
}

}  // namespace
}  // namespace hop::test
