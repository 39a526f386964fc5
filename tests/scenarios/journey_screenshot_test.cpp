// Screenshots of the menu, the reset popup, the game-over popup, the pause panel and the
// scores card on the software renderer, checked for what each must show. The PNGs are kept
// in the test's temporary directory.
#include <filesystem>

#include "game/gamescene.h"
#include "hop/platform/base/time.h"
#include "hop/platform/render/offscreen.h"
#include "hop/platform/render/render_system.h"
#include "hop/platform/services/local_services.h"
#include "hop/platform/text/ui_text.h"
#include "journey_fixture.h"

namespace hop::test {
namespace {

// Runs real scenes on a software renderer and judges the pictures by colour rather than by object
// state. A test starts a scene, and Draw points that engine's render system at the offscreen
// target and runs a frame. Save writes the result as a PNG, while Share and MeanBrightness sample
// the same pixels. Samples show the last frame rendered into the target, so a Draw must come
// between an input and the check of what it changed.
class Screenshots : public SceneTest {
  protected:
    void TearDown() override {
        // The engine is still null if a test stopped at its target.ok() check, before Start.
        // Otherwise the render system lets go of the target's renderer before the engine is
        // destroyed.
        if (engine)
            if (auto* rs = engine->GetSystem<RenderSystem>()) rs->SetTarget(nullptr);
        SceneTest::TearDown();
    }
    void Draw() {
        // Set on every call because Start builds a new engine, and the new render system knows
        // nothing of the target.
        engine->GetSystem<RenderSystem>()->SetTarget(target.renderer());
        engine->Frame();
    }
    void Save(const char* name) {
        const auto file = std::filesystem::path(::testing::TempDir()) / name;
        // A failed ASSERT here leaves only Save; the calling test runs on.
        ASSERT_TRUE(SaveRendererPNG(target.renderer(), file.string()));
        EXPECT_GT(std::filesystem::file_size(file), 1000u);
    }
    // Share of the pixels in the rectangle of screen pixels (origin bottom-left) that pass `test`.
    template <class F>
    float Share(Rect r, F test) const {
        int hit = 0, all = 0;
        // Every second pixel in both directions is enough: an 80 by 30 rectangle gives 40 * 15 =
        // 600 samples.
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); y += 2)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); x += 2) {
                ++all;
                if (test(target.Pixel(x, y))) ++hit;
            }
        // An empty rectangle counts as a share of 0, which fails a "more than" check but passes a
        // "less than" one.
        return all ? static_cast<float>(hit) / static_cast<float>(all) : 0;
    }
    // A fixed 80 by 30 box around the control's centre, whatever the control's real size. It works
    // for hidden controls too, since Find also returns inactive objects.
    Rect RectOf(const char* path) const {
        const Vector2 c = CentreOf(path);
        return {c.x - 40, c.y - 15, 80, 30};
    }
    // Colours are told apart by the lead of one channel, so white and grey never pass: (0.3, 0.7,
    // 0.3) is green because 0.7 exceeds 0.45 and 0.4.
    static bool Green(Color c) { return c.g > c.r + 0.15f && c.g > c.b + 0.1f; }
    static bool Red(Color c) { return c.r > c.g + 0.25f && c.r > c.b + 0.2f; }
    static bool White(Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; }
    static float Brightness(Color c) { return (c.r + c.g + c.b) / 3; }
    float MeanBrightness(Rect r) const {
        float sum = 0;
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); y += 4)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); x += 4, ++n)
                sum += Brightness(target.Pixel(x, y));
        return n ? sum / static_cast<float>(n) : 0;
    }

    // The same size as the screen set in Start, so a screen point can be used directly as a pixel
    // position.
    OffscreenTarget target{540, 960};
};

TEST_F(Screenshots, MenuAndResetPopup) {
    ASSERT_TRUE(target.ok());
    Start("menu", RuntimePlatform::Desktop, {{"world", 1}});
    Draw();
    Save("menu.png");
    Rect play = RectOf("AllGUI/btnPlay");
    // The box now runs from 130 to 50 pixels left of the button's centre.
    play.x -= 90;  // left of the label
    EXPECT_GT(Share(play, Green), 0.6f) << "the play button";
    EXPECT_GT(Share({230, 540, 80, 90}, White), 0.1f) << "the world number";
    EXPECT_GT(Share(RectOf("AllGUI/btnChangeWorld"), White), 0.05f)
        << "the change-world button's label";

    Tap("AllGUI/btnResetGame");
    Draw();
    Save("menu_reset_popup.png");
    Rect ok = RectOf("PopupReset/btnPopupResetOk");
    ok.x -= 70;
    EXPECT_GT(Share(ok, Red), 0.6f) << "the reset confirmation";
    // The same rectangle that had to be over 60 % green before the tap.
    EXPECT_LT(Share(play, Green), 0.05f) << "the main panel is hidden";
}

TEST_F(Screenshots, GameOverPopupAndPausePanel) {
    ASSERT_TRUE(target.ok());
    Start("gamePlay");
    // Set by hand after the load, in place of the player's first tap.
    gamescene::isGameStart = true;
    engine->RunFrames(20);
    Draw();
    const Rect corner{10, 10, 120, 120};
    // Measured before pausing, so the dimming is judged against this scene's own brightness: 0.6
    // before must fall below 0.42.
    const float before = MeanBrightness(corner);
    Tap("Controller/btnPause");
    Draw();
    Save("pause_panel.png");
    Rect resume = RectOf("Controller/PausePanel/tmResume");
    resume.x -= 60;
    EXPECT_GT(Share(resume, Green), 0.6f) << "the resume button";
    EXPECT_LT(MeanBrightness(corner), before * 0.7f) << "the game is dimmed behind the panel";

    Start("gamePlay");
    gamescene::isGameStart = true;
    // Nobody taps, so the ball is left to crash. The limit ends the loop if it never does, and the
    // assertion after it then fails.
    const float until = Time::time() + 40;
    while (!gamescene::isGameOver && Time::time() < until) engine->Frame();
    ASSERT_TRUE(gamescene::isGameOver);
    engine->RunFrames(70);  // the popup comes in while the crash shows
    Draw();
    Save("game_over_popup.png");
    EXPECT_GT(Share(RectOf("Controller/Popup/btnPlayagain"), White), 0.02f)
        << "the play-again label";
    // Projected by hand because CentreOf accepts only screen buttons and touchable colliders.
    const Vector3 best = Camera::main()->WorldToScreenPoint(
        Find("Controller/Popup/tmBestScore")->transform()->position());
    EXPECT_GT(
        Share({best.x - 40, best.y - 20, 80, 40}, [](Color c) { return Brightness(c) < 0.35f; }),
        0.02f)
        << "the best score, in dark text on the panel";
}

TEST_F(Screenshots, ScoresCard) {
    ASSERT_TRUE(target.ok());
    for (RuntimePlatform p : {RuntimePlatform::Desktop, RuntimePlatform::Android}) {
        // The shipped local services: on the phone the card is their leaderboard view.
        beforeLoad = [] {
            // Start has already installed the recording fakes when this runs, so the local
            // services replace them, and the three scores go to the local ones before the menu
            // loads.
            Services::InstallLocal();
            for (int64_t s : {40, 12, 7}) Services::RunEnded(s);
        };
        Start("menu", p);
        engine->RunFrames(2);
        Tap("AllGUI/btnGamecenter");
        engine->RunFrames(3);
        Draw();
        Save(p == RuntimePlatform::Android ? "scores_phone.png" : "scores.png");
        const float playGreen = Share(RectOf("AllGUI/btnPlay"), Green);
        EXPECT_LT(playGreen, 0.05f) << "the play button is hidden under the card";
        const Vector2 close = CentreOf("PopupScores/btnScoresClose");
        EXPECT_GT(Share({close.x - 60, close.y - 15, 120, 30}, White), 0.05f) << "its label";
        const Rect rows = Find("PopupScores/Rows")->GetComponent<UIText>()->screenRect();
        EXPECT_GT(Share(rows, White), 0.02f) << "the rows";

        Tap("PopupScores/btnScoresClose");
        engine->RunFrames(2);
        EXPECT_EQ(SceneName(), "menu");
        Draw();
        // The box is centred on the button and takes in its white label, so less green is asked
        // for than in the patch beside the label.
        EXPECT_GT(Share(RectOf("AllGUI/btnPlay"), Green), 0.3f) << "the menu is back";
    }
}

}  // namespace
}  // namespace hop::test
