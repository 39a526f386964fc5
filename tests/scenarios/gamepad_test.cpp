// Game controllers through SDL's virtual joystick and the real window (on the dummy video
// driver): a pad plugged in is opened, its A presses the focused menu button and then starts and
// hops, Start pauses, the D-pad moves the focus ring and A presses what it is on, B closes a
// popup and quits from the bare menu, a second pad works too, a pad unplugged mid-run pauses it,
// and the key hints show the pad's buttons while a pad is in use.
#include <SDL.h>

#include "game/gamescene.h"
#include "game/menu/focus_scope.h"
#include "game/pause/pause_control.h"
#include "hop/platform/physics/rigidbody.h"
#include "hop/platform/text/ui_text.h"
#include "hop/platform/window/window.h"
#include "journey_fixture.h"

namespace hop::test {
namespace {

class Gamepad : public SceneTest {
  protected:
    void TearDown() override {
        for (SDL_Joystick* j : sticks)
            if (j) SDL_JoystickClose(j);
        for (int i = SDL_NumJoysticks() - 1; i >= 0; --i)
            if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
        window.reset();
        Application::ClearQuit();
        SceneTest::TearDown();
    }
    bool Open(const char* scene) {
        gamescene::isGameStart = false;
        Start(scene);
        // SDL drops pad input while no window has the keyboard focus, which the dummy video
        // driver's window never gets.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        window = std::make_unique<Window>(*engine);
        return window->ok();
    }
    // A virtual pad with a controller's buttons; its index among the sticks.
    int Plug() {
        SDL_VirtualJoystickDesc d{};
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        d.name = "virtual pad";
        const int index = SDL_JoystickAttachVirtualEx(&d);
        if (index < 0) return -1;
        sticks.push_back(SDL_JoystickOpen(index));
        Frames(2);
        return static_cast<int>(sticks.size()) - 1;
    }
    void Unplug(int pad) {
        const SDL_JoystickID id = SDL_JoystickInstanceID(sticks[static_cast<std::size_t>(pad)]);
        SDL_JoystickClose(sticks[static_cast<std::size_t>(pad)]);
        sticks[static_cast<std::size_t>(pad)] = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            window->PumpEvents();
            engine->Frame();
        }
    }
    // Presses and releases `button` on `pad`, a frame each, then lets the press act.
    void Press(SDL_GameControllerButton button, int pad = 0) {
        SDL_Joystick* j = sticks[static_cast<std::size_t>(pad)];
        SDL_JoystickSetVirtualButton(j, button, 1);
        Frames(1);
        SDL_JoystickSetVirtualButton(j, button, 0);
        Frames(3);
    }
    std::string Scene() const { return engine->activeScene()->name(); }
    std::string Focused() const {
        const FocusScope* s = FocusScope::Current();
        const GameObject* g = s ? s->focused() : nullptr;
        return g ? g->name : "";
    }
    PauseControl* Pause() const { return Find("Controller/Pause")->GetComponent<PauseControl>(); }

    std::unique_ptr<Window> window;
    std::vector<SDL_Joystick*> sticks;
};

TEST_F(Gamepad, PlaysTheMenuAndARunWithThePad) {
    if (!Open("menu")) GTEST_SKIP() << "no window on this video driver";
    const int pad = Plug();
    ASSERT_GE(pad, 0) << SDL_GetError();
    ASSERT_EQ(window->padCount(), 1) << "the pad plugged in is opened";
    const std::string keys = Find("AllGUI/KeysHint")->GetComponent<UIText>()->text;

    // The D-pad shows the ring on PLAY, then moves it; up again and A presses PLAY.
    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_TRUE(FocusScope::RingShown());
    EXPECT_EQ(Focused(), "btnPlay");
    EXPECT_NE(Find("AllGUI/KeysHint")->GetComponent<UIText>()->text, keys)
        << "the hints show the pad's buttons";
    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_NE(Focused(), "btnPlay");
    Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(Focused(), "btnPlay");
    // The left stick pushed down and back moves it as the D-pad does, once per push.
    for (Sint16 y : {Sint16(20000), Sint16(25000), Sint16(0), Sint16(-20000), Sint16(0)}) {
        SDL_JoystickSetVirtualAxis(sticks[0], SDL_CONTROLLER_AXIS_LEFTY, y);
        Frames(2);
        if (y == 25000) {
            EXPECT_NE(Focused(), "btnPlay") << "held over: one step";
        }
    }
    EXPECT_EQ(Focused(), "btnPlay");
    Press(SDL_CONTROLLER_BUTTON_A);
    Frames(2);
    ASSERT_EQ(Scene(), "gamePlay");

    // A starts the run, then hops.
    Press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(gamescene::isGameStart);
    SDL_JoystickSetVirtualButton(sticks[0], SDL_CONTROLLER_BUTTON_A, 1);
    Frames(1);
    SDL_JoystickSetVirtualButton(sticks[0], SDL_CONTROLLER_BUTTON_A, 0);
    float rise = -100;
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        rise = std::max(rise, Find("Controller/Ball")->GetComponent<Rigidbody>()->velocity().y);
    }
    EXPECT_GT(rise, 9) << "A hops";

    // Start pauses; the ring sits on RESUME; the D-pad moves it; B resumes.
    Press(SDL_CONTROLLER_BUTTON_START);
    ASSERT_TRUE(Pause()->paused());
    EXPECT_EQ(Focused(), "tmResume");
    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(Focused(), "tmPlayagain");
    Press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(Pause()->paused()) << "B closes the pause panel";

    // A second pad pauses too, and its A presses the focused button: MENU.
    const int second = Plug();
    ASSERT_GE(second, 0);
    EXPECT_EQ(window->padCount(), 2);
    Press(SDL_CONTROLLER_BUTTON_START, second);
    ASSERT_TRUE(Pause()->paused());
    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN, second);
    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN, second);
    EXPECT_EQ(Focused(), "tmMenu");
    Press(SDL_CONTROLLER_BUTTON_A, second);
    Frames(2);
    EXPECT_EQ(Scene(), "menu");

    // On the bare menu B is the back key: the game quits.
    EXPECT_FALSE(Application::quitRequested());
    Press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(Gamepad, UnpluggedMidRunPausesAndBClosesPopups) {
    if (!Open("menu")) GTEST_SKIP() << "no window on this video driver";
    const int pad = Plug();
    ASSERT_GE(pad, 0) << SDL_GetError();
    Tap("AllGUI/btnGamecenter");
    Frames(2);
    ASSERT_TRUE(Active("PopupScores"));
    Press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(Active("PopupScores")) << "B closes the scores card";
    Tap("AllGUI/btnResetGame");
    ASSERT_TRUE(Active("PopupReset"));
    Press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(Active("PopupReset")) << "B cancels the popup";
    EXPECT_FALSE(Application::quitRequested()) << "and is not the back key there";
    // Back on the menu the focus starts on PLAY; the D-pad moves it (the ring shows since B).
    EXPECT_EQ(Focused(), "btnPlay");
    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(Focused(), "btnGamecenter") << "the hidden change-world button is skipped";
    // A click hides the ring and the pad's hints; the next D-pad press only shows it again.
    const std::string padKeys = Find("AllGUI/KeysHint")->GetComponent<UIText>()->text;
    TapAt({5, 5});
    EXPECT_FALSE(FocusScope::RingShown());
    EXPECT_NE(Find("AllGUI/KeysHint")->GetComponent<UIText>()->text, padKeys);
    Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(Focused(), "btnGamecenter");
    Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(Focused(), "btnPlay");

    Press(SDL_CONTROLLER_BUTTON_A);  // PLAY
    Frames(2);
    ASSERT_EQ(Scene(), "gamePlay");
    Press(SDL_CONTROLLER_BUTTON_A);  // the run starts
    ASSERT_TRUE(gamescene::isGameStart);
    EXPECT_FALSE(Pause()->paused());
    Unplug(pad);
    EXPECT_EQ(window->padCount(), 0);
    EXPECT_TRUE(Pause()->paused()) << "a pad unplugged mid-run pauses it";
}

}  // namespace
}  // namespace hop::test
