// The window's size, place and fullscreen state: kept in the preferences, fitted to the displays
// there are when read back, and toggled by F11 and Alt+Enter (which the game never sees).
#include "hop/platform/window/window_place.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "hop/platform/input/input.h"
#include "hop/platform/runtime/player_prefs.h"
#include "hop/platform/window/event_translator.h"
#include "hop/platform/window/window.h"

namespace hop::test {
namespace {

TEST(WindowPlace, FittedToTheDisplaysThereAre) {
    // The displays sit side by side: the second begins at x 1920, where the first ends, and is
    // only 1024 high.
    const std::vector<Rect> two{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    struct Case {
        const char* what;
        WindowPlace stored;
        int w, h, x, y;
    };
    // Marks the place as stored, so a row's coordinates count. `none` skips this and is centred on
    // the first display instead: (1920 - 540) / 2 = 690 and (1080 - 960) / 2 = 60.
    auto at = [](int w, int h, int x, int y) {
        WindowPlace p;
        p.width = w;
        p.height = h;
        p.x = x;
        p.y = y;
        p.placed = true;
        return p;
    };
    WindowPlace none;
    // Size is settled before position. A bad size in either dimension replaces both with the
    // default but keeps the place. The window at 1500, -200 would reach x 2300, so it moves back
    // to 1920 - 800 = 1120 and down to y 0. The 2400x1350 one is scaled by 0.8 in both directions,
    // which gives 1920x1080.
    const Case cases[] = {
        {.what = "nothing stored: the default size, centred",
         .stored = none,
         .w = 540,
         .h = 960,
         .x = 690,
         .y = 60},
        {.what = "kept as it was",
         .stored = at(800, 600, 100, 50),
         .w = 800,
         .h = 600,
         .x = 100,
         .y = 50},
        {.what = "on the second display",
         .stored = at(800, 600, 2000, 100),
         .w = 800,
         .h = 600,
         .x = 2000,
         .y = 100},
        {.what = "0x0 falls back to the default size",
         .stored = at(0, 0, 100, 50),
         .w = 540,
         .h = 960,
         .x = 100,
         .y = 50},
        {.what = "an absurd size too",
         .stored = at(99999, 5, 100, 50),
         .w = 540,
         .h = 960,
         .x = 100,
         .y = 50},
        {.what = "off every display: centred on the first",
         .stored = at(800, 600, 9000, 9000),
         .w = 800,
         .h = 600,
         .x = 560,
         .y = 240},
        {.what = "half off its display: moved onto it",
         .stored = at(800, 600, 1500, -200),
         .w = 800,
         .h = 600,
         .x = 1120,
         .y = 0},
        {.what = "larger than its display: shrunk, same shape",
         .stored = at(2400, 1350, 0, 0),
         .w = 1920,
         .h = 1080,
         .x = 0,
         .y = 0},
    };
    for (const Case& c : cases) {
        // The result must be marked as placed in every row, including the one that started without
        // a place, since x and y are now real coordinates.
        const WindowPlace p = c.stored.FitTo(two, 540, 960);
        EXPECT_EQ(p.width, c.w) << c.what;
        EXPECT_EQ(p.height, c.h) << c.what;
        EXPECT_EQ(p.x, c.x) << c.what;
        EXPECT_EQ(p.y, c.y) << c.what;
        EXPECT_TRUE(p.placed) << c.what;
    }
    // With an empty display list there is nothing to centre on or clamp to, but the size must
    // still fall back.
    EXPECT_EQ(at(0, 0, 5, 5).FitTo({}, 540, 960).width, 540) << "no display known";
}

class WindowPrefs : public EngineTest {};

TEST_F(WindowPrefs, KeptInThePreferencesAndBadValuesFallBack) {
    WindowPlace p;
    p.width = 1280;
    p.height = 720;
    p.x = 40;
    p.y = 30;
    p.placed = true;
    p.fullscreen = true;
    p.Save();
    const WindowPlace back = WindowPlace::Load();
    EXPECT_EQ(back.width, 1280);
    EXPECT_EQ(back.height, 720);
    EXPECT_EQ(back.x, 40);
    EXPECT_EQ(back.y, 30);
    EXPECT_TRUE(back.placed);
    EXPECT_TRUE(back.fullscreen);

    // Writes the keys behind `Save`'s back to imitate damaged preferences. Only the x key goes; y
    // is still stored, and that alone must not count as a place.
    PlayerPrefs::SetInt("windowWidth", 0);
    PlayerPrefs::SetInt("windowHeight", 0);
    PlayerPrefs::DeleteKey("windowX");
    const WindowPlace bad = WindowPlace::Load();
    // `Load` hands the zero on unchanged; it is `FitTo`, below, that turns it into the default
    // size.
    EXPECT_EQ(bad.width, 0) << "0x0 reads as no size";
    EXPECT_FALSE(bad.placed) << "a place needs both coordinates";
    EXPECT_EQ(bad.FitTo({{0, 0, 1920, 1080}}, 540, 960).width, 540);
}

// The window on SDL's dummy video driver (the tests' own): F11 and Alt+Enter toggle desktop
// fullscreen, the game's input sees neither key, and the windowed size is what is kept.
TEST_F(WindowPrefs, F11AndAltEnterToggleFullscreen) {
    WindowOptions o;
    o.hidden = true;
    o.place.width = 640;
    o.place.height = 480;
    Window w(*engine, o);
    if (!w.ok()) GTEST_SKIP() << "no window on this video driver";
    EXPECT_FALSE(w.fullscreen());
    // Goes through SDL's own queue, so the keys reach the window only at the next `PumpEvents`.
    // The modifier travels in the event itself; no separate Alt press is sent.
    auto key = [](SDL_Keycode k, Uint16 mod, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    };
    // Press and release are handled in one pump and must toggle once: a release that toggled too
    // would leave the window as it began.
    key(SDLK_F11, 0, true);
    key(SDLK_F11, 0, false);
    w.PumpEvents();
    engine->Frame();
    EXPECT_TRUE(w.fullscreen());
    EXPECT_TRUE(w.place().fullscreen);
    EXPECT_EQ(w.place().width, 640) << "the windowed size is kept while fullscreen";

    key(SDLK_RETURN, KMOD_LALT, true);
    w.PumpEvents();
    engine->Frame();
    EXPECT_FALSE(w.fullscreen());
    // Has to be asked right after the frame that followed the pump, because a key counts as down
    // for one frame only.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return)) << "Alt+Enter is not the game's Enter";
    key(SDLK_RETURN, KMOD_LALT, false);
    w.PumpEvents();
}

}  // namespace
}  // namespace hop::test
