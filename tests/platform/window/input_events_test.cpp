// SDL events to the frame's touches: phases across frames, the mouse and space bar as finger 0,
// real fingers, keys, and focus loss cancelling held fingers.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "common/engine_fixture.h"
#include "common/sdl_events.h"
#include "hop/platform/window/event_translator.h"
#include "hop/platform/window/window.h"

namespace hop::test {
namespace {

class InputEventsTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        tr.SetSizes(270, 480, 540, 960);  // a HiDPI window: 2 pixels per window unit
    }
    void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        tr.Handle(MouseEvent(type, x, y, button, which));
    }
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        tr.Handle(FingerEvent(type, id, x, y));
    }
    EventTranslator::Result Key(Uint32 type, SDL_Keycode k, int repeat = 0) {
        return tr.Handle(KeyEvent(type, k, repeat));
    }
    EventTranslator::Result Window(Uint8 ev) { return tr.Handle(WindowEvent(ev)); }
    // The phase of `finger` in this frame; -1 when it is not in the touch list.
    static int Phase(int finger) {
        for (int i = 0; i < Input::touchCount(); ++i)
            if (Input::GetTouch(i).fingerId == finger)
                return static_cast<int>(Input::GetTouch(i).phase);
        return -1;
    }
    static Vector2 Position(int finger) {
        for (int i = 0; i < Input::touchCount(); ++i)
            if (Input::GetTouch(i).fingerId == finger) return Input::GetTouch(i).position;
        return {-1, -1};
    }
    EventTranslator tr{Input::device()};
};

constexpr int kBegan = static_cast<int>(TouchPhase::Began),
              kMoved = static_cast<int>(TouchPhase::Moved),
              kStationary = static_cast<int>(TouchPhase::Stationary),
              kEnded = static_cast<int>(TouchPhase::Ended),
              kCanceled = static_cast<int>(TouchPhase::Canceled);

TEST_F(InputEventsTest, ScriptedFingerRunsThroughItsPhases) {
    Finger(SDL_FINGERDOWN, 77, 0.25f, 0.75f);
    engine->Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    const int id = Input::GetTouch(0).fingerId;
    EXPECT_EQ(Phase(id), kBegan);
    EXPECT_EQ(Position(id), Vector2(135, 240));  // y flipped: origin bottom-left
    Finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f);
    engine->Frame();
    EXPECT_EQ(Phase(id), kMoved);
    EXPECT_EQ(Position(id), Vector2(270, 480));
    engine->Frame();
    EXPECT_EQ(Phase(id), kStationary);
    Finger(SDL_FINGERUP, 77, 0.5f, 0.5f);
    engine->Frame();
    EXPECT_EQ(Phase(id), kEnded);
    engine->Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputEventsTest, LeftMouseButtonIsFingerZero) {
    Mouse(SDL_MOUSEMOTION, 10, 20);
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    engine->Frame();
    EXPECT_EQ(Phase(0), kBegan);
    EXPECT_EQ(Position(0), Vector2(20, 920));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Vector2(Input::mousePosition()), Vector2(20, 920));
    Mouse(SDL_MOUSEMOTION, 30, 20);
    engine->Frame();
    EXPECT_EQ(Phase(0), kMoved);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    Mouse(SDL_MOUSEBUTTONUP, 30, 20);
    engine->Frame();
    EXPECT_EQ(Phase(0), kEnded);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // The right button is a mouse button only.
    Mouse(SDL_MOUSEBUTTONDOWN, 30, 20, SDL_BUTTON_RIGHT);
    engine->Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputEventsTest, SpaceBarIsFingerZeroAndMouseFromTouchIsIgnored) {
    EXPECT_EQ(Key(SDL_KEYDOWN, SDLK_SPACE), EventTranslator::Result::None);
    Key(SDL_KEYDOWN, SDLK_SPACE, 1);  // auto-repeat: still one press
    engine->Frame();
    EXPECT_EQ(Phase(0), kBegan);
    EXPECT_EQ(Position(0), Vector2(270, 480));  // the mouse is not in the window: the centre
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    // Holding the left button too keeps the one finger; releasing both ends it.
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
    Key(SDL_KEYUP, SDLK_SPACE);
    engine->Frame();
    EXPECT_NE(Phase(0), kEnded);
    Mouse(SDL_MOUSEBUTTONUP, 5, 5);
    engine->Frame();
    EXPECT_EQ(Phase(0), kEnded);
    engine->Frame();
    // A mouse click SDL made from a touch is not a second finger.
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    engine->Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

// A name field's typing: text only while a field asks for it, Backspace (and its repeats) in order
// with the characters, and the space bar a space rather than finger 0.
TEST_F(InputEventsTest, TypedTextReachesAFieldInOrder) {
    const auto type = [&](const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::snprintf(e.text.text, sizeof e.text.text, "%s", utf8);
        tr.Handle(e);
    };
    type("no field");
    engine->Frame();
    EXPECT_EQ(Input::inputString(), "");
    Input::StartTextInput();
    type("Zo");
    Key(SDL_KEYDOWN, SDLK_BACKSPACE);
    Key(SDL_KEYDOWN, SDLK_BACKSPACE, 1);
    type("ë");
    Key(SDL_KEYDOWN, SDLK_SPACE);
    type(" ");
    engine->Frame();
    EXPECT_EQ(Input::inputString(), "Zo\b\bë ");
    EXPECT_EQ(Phase(0), -1) << "the space bar typed; it pressed no finger";
    Key(SDL_KEYUP, SDLK_SPACE);
    Input::StopTextInput();
    engine->Frame();
    EXPECT_EQ(Input::inputString(), "");
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputEventsTest, KeysMapToKeyCodes) {
    EXPECT_EQ(EventTranslator::MapKey(SDLK_ESCAPE), KeyCode::Escape);
    EXPECT_EQ(EventTranslator::MapKey(SDLK_AC_BACK), KeyCode::Escape);
    EXPECT_EQ(EventTranslator::MapKey(SDLK_q), KeyCode::Q);
    EXPECT_EQ(EventTranslator::MapKey(SDLK_7), KeyCode::Alpha7);
    EXPECT_EQ(EventTranslator::MapKey(SDLK_F5), KeyCode::F5);
    EXPECT_EQ(EventTranslator::MapKey(SDLK_LEFT), KeyCode::LeftArrow);
    EXPECT_EQ(EventTranslator::MapKey(SDLK_CAPSLOCK), KeyCode::None);
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    engine->Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    Key(SDL_KEYUP, SDLK_ESCAPE);
    engine->Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
}

class FocusWatcher : public Behaviour {
  public:
    std::vector<bool> seen;
    void OnApplicationFocus(bool f) override { seen.push_back(f); }
};

TEST_F(InputEventsTest, LosingFocusCancelsHeldFingersAndTellsBehaviours) {
    auto* w = Make("w")->AddComponent<FocusWatcher>();
    engine->Frame();  // started
    Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
    engine->Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    for (Uint8 ev : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}) {
        EventTranslator::Result r = Window(ev);
        if (r == EventTranslator::Result::FocusLost) NotifyApplicationFocus(*engine, false);
        if (r == EventTranslator::Result::FocusGained) NotifyApplicationFocus(*engine, true);
        if (ev == SDL_WINDOWEVENT_FOCUS_LOST) {
            engine->Frame();
            ASSERT_EQ(Input::touchCount(), 2);
            EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
            EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
            EXPECT_FALSE(Application::isFocused());
        }
    }
    EXPECT_EQ(w->seen, (std::vector<bool>{false, true}));
    EXPECT_TRUE(Application::isFocused());
    // A second focus loss in a row reports nothing new; the released button starts no finger.
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(Window(SDL_WINDOWEVENT_FOCUS_LOST), EventTranslator::Result::None);
    Mouse(SDL_MOUSEBUTTONUP, 5, 5);
    engine->Frame();
    engine->Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    (void)kCanceled;
}

// The app's background and foreground events change the focus as the window's focus events do,
// and either kind reports a change only once.
TEST_F(InputEventsTest, BackgroundAndForegroundChangeTheFocusOnce) {
    using R = EventTranslator::Result;
    auto app = [&](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        return tr.Handle(e);
    };
    Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
    engine->Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(app(SDL_APP_WILLENTERBACKGROUND), R::FocusLost);
    engine->Frame();
    EXPECT_EQ(Phase(1), static_cast<int>(TouchPhase::Canceled));
    const struct {
        Uint32 type;  // an app event, or SDL_WINDOWEVENT with `window`
        Uint8 window;
        R expected;
    } steps[] = {
        {SDL_APP_DIDENTERBACKGROUND, 0, R::None},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, R::None},
        {SDL_APP_DIDENTERFOREGROUND, 0, R::FocusGained},
        {SDL_APP_DIDENTERFOREGROUND, 0, R::None},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, R::None},
        {SDL_APP_DIDENTERBACKGROUND, 0, R::FocusLost},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, R::FocusGained},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << "event " << step.type << "/" << int{step.window});
        EXPECT_EQ(step.type == SDL_WINDOWEVENT ? Window(step.window) : app(step.type),
                  step.expected);
    }
    // The cancelled finger is not reported again, nor when it lifts.
    Finger(SDL_FINGERUP, 5, 0.5f, 0.5f);
    engine->Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

// A browser tab put in the background hides the window without always blurring it first: hiding
// counts as losing focus (held fingers cancelled), showing again as regaining it.
TEST_F(InputEventsTest, HidingTheWindowLosesFocusAndShowingRegainsIt) {
    engine->Frame();
    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    engine->Frame();
    EXPECT_EQ(Window(SDL_WINDOWEVENT_HIDDEN), EventTranslator::Result::FocusLost);
    engine->Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Window(SDL_WINDOWEVENT_FOCUS_LOST), EventTranslator::Result::None);
    EXPECT_EQ(Window(SDL_WINDOWEVENT_SHOWN), EventTranslator::Result::FocusGained);
    EXPECT_EQ(Window(SDL_WINDOWEVENT_FOCUS_GAINED), EventTranslator::Result::None);
}

}  // namespace
}  // namespace hop::test
