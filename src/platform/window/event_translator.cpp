/*
 * Turns SDL events into calls on one InputDevice and tells the caller, through a Result, what an
 * event means for the window. Handle picks a handler by event type, and the handlers place mouse
 * and touch positions with the sizes that SetSizes stored, so SetSizes has to run again after a
 * resize. The left button and the space bar share finger 0 through Holders and SetMouseFinger,
 * while touches take slots from 1 up. Losing focus clears these holds, and a kept pad stays open
 * until it is unplugged or ClosePads runs.
 */
#include "hop/platform/window/event_translator.h"

namespace hop {

EventTranslator::~EventTranslator() { ClosePads(); }

void EventTranslator::ClosePads() {
    for (SDL_GameController*& p : pads_)
        if (p) {
            SDL_GameControllerClose(p);
            // Nulling the slot lets the destructor call ClosePads again without closing a pad
            // twice, and frees the slot for a pad added later.
            p = nullptr;
        }
}

int EventTranslator::padCount() const {
    int n = 0;
    for (const SDL_GameController* p : pads_) n += p ? 1 : 0;
    return n;
}

void EventTranslator::SetSizes(int windowW, int windowH, int pixelW, int pixelH) {
    // Sizes below 1 become 1 pixel, and a window size of zero gives a scale of 1 instead of a
    // division by zero. A window 540 wide with 1080 pixels gives sx_ = 2.
    pixelW_ = pixelW > 0 ? pixelW : 1;
    pixelH_ = pixelH > 0 ? pixelH : 1;
    sx_ = windowW > 0 ? static_cast<float>(pixelW_) / static_cast<float>(windowW) : 1;
    sy_ = windowH > 0 ? static_cast<float>(pixelH_) / static_cast<float>(windowH) : 1;
}

Vector2 EventTranslator::WindowToScreen(float x, float y) const {
    // SDL's y runs down from the top, so it is scaled and then taken from the height: at scale 2
    // with 1920 pixels of height, window point (100, 200) becomes (200, 1520).
    return {x * sx_, static_cast<float>(pixelH_) - y * sy_};
}

KeyCode EventTranslator::MapKey(SDL_Keycode k) {
    if (k == SDLK_AC_BACK || k == SDLK_ESCAPE) return KeyCode::Escape;
    if (k == SDLK_BACKSPACE) return KeyCode::Backspace;
    if (k == SDLK_TAB) return KeyCode::Tab;
    if (k == SDLK_RETURN || k == SDLK_KP_ENTER) return KeyCode::Return;
    if (k == SDLK_SPACE) return KeyCode::Space;
    // SDL's digits, letters and F1 to F12 each have consecutive codes, so the offset from the
    // first one carries over: SDLK_c is 2 past SDLK_a and gives A + 2. KeyCode has to keep the
    // same three runs consecutive and in order.
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k == SDLK_UP) return KeyCode::UpArrow;
    if (k == SDLK_DOWN) return KeyCode::DownArrow;
    if (k == SDLK_RIGHT) return KeyCode::RightArrow;
    if (k == SDLK_LEFT) return KeyCode::LeftArrow;
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    return KeyCode::None;
}

int EventTranslator::Holders() const { return (leftHeld_ ? 1 : 0) + (spaceHeld_ ? 1 : 0); }

// Finger 0 is down while the left button or the space bar is held.
void EventTranslator::SetMouseFinger(int holdersBefore) {
    // Callers count the holders before changing a flag, so the two counts show the edges. Pressing
    // space while the button is held goes from 1 to 2 and sends nothing; the finger lifts when the
    // last of them is let go.
    const int holders = Holders();
    // leftHeld_ counts too, so a button press lands at the mouse even if no enter event has set
    // mouseInside_.
    const Vector2 at = mouseInside_ || leftHeld_ ? mouse_
                                                 : Vector2{static_cast<float>(pixelW_) * 0.5f,
                                                           static_cast<float>(pixelH_) * 0.5f};
    if (holdersBefore == 0 && holders > 0)
        device_.FingerDown(0, at);
    else if (holdersBefore > 0 && holders == 0)
        device_.FingerUp(0, at);
}

// Returns the slot index of an SDL finger, which is also its finger number on the device, or -1.
// With create, an unknown id takes the lowest free slot: if 1 and 2 are held and 1 lifts, the next
// touch gets 1. Slot 0 is skipped because the mouse and space bar own finger 0.
int EventTranslator::MapFinger(SDL_FingerID id, bool create) {
    for (std::size_t i = 1; i < fingers_.size(); ++i)
        if (fingers_[i].used && fingers_[i].sdl == id) return static_cast<int>(i);
    // A motion or release with an unknown id is dropped, as happens for a touch still down after
    // LoseFocus cleared the slots, so no finger starts midway.
    if (!create) return -1;
    for (std::size_t i = 1; i < fingers_.size(); ++i)
        if (!fingers_[i].used) {
            fingers_[i] = Slot{id, true};
            return static_cast<int>(i);
        }
    // No slot is free: the touch is ignored, and so are its later motions and its release, since
    // no slot carries its id.
    return -1;
}

EventTranslator::Result EventTranslator::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            return Result::Quit;
        case SDL_WINDOWEVENT:
            return OnWindow(e.window);
        case SDL_APP_WILLENTERBACKGROUND:
        // Both events can come for one switch to the background; the second finds focused_ already
        // false and reports None.
        case SDL_APP_DIDENTERBACKGROUND:
            return LoseFocus();
        case SDL_APP_DIDENTERFOREGROUND:
            return GainFocus();
        case SDL_MOUSEMOTION:
            return OnMouseMotion(e.motion);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return OnMouseButton(e.button);
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return OnKey(e.key);
        case SDL_TEXTINPUT:
            device_.Text(e.text.text);
            return Result::None;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return OnFinger(e.tfinger);
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            return OnPad(e);
        default:
            return Result::None;
    }
}

EventTranslator::Result EventTranslator::OnWindow(const SDL_WindowEvent& w) {
    switch (w.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The new size is not stored here: positions keep the old scale until the caller
            // answers with SetSizes.
            return Result::Resized;
        // Moved, maybe onto another display (with another refresh rate).
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            return Result::Moved;
        case SDL_WINDOWEVENT_ENTER:
            mouseInside_ = true;
            return Result::None;
        case SDL_WINDOWEVENT_LEAVE:
            mouseInside_ = false;
            return Result::None;
        // A window shown again or focused again regains focus; one hidden (a browser tab put in
        // the background) loses it, as a blurred one does.
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_SHOWN:
            return GainFocus();
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_HIDDEN:
            return LoseFocus();
        default:
            return Result::None;
    }
}

// Focus lost or sent to the background: every held finger is cancelled.
EventTranslator::Result EventTranslator::LoseFocus() {
    if (!focused_) return Result::None;
    focused_ = false;
    // The device's fingers, the slots and the two hold flags must be cleared together. A button or
    // finger let go later then finds no holder or slot, and no second FingerUp is sent.
    device_.CancelAllFingers();
    for (Slot& s : fingers_) s = Slot{};
    leftHeld_ = spaceHeld_ = false;
    // The mouse button is held apart from the fingers on the device, so cancelling them does not
    // stand in for its release.
    if (device_.mouseHeld(0)) device_.MouseButton(0, false);
    return Result::FocusLost;
}

EventTranslator::Result EventTranslator::GainFocus() {
    if (focused_) return Result::None;
    focused_ = true;
    return Result::FocusGained;
}

EventTranslator::Result EventTranslator::OnMouseMotion(const SDL_MouseMotionEvent& m) {
    if (m.which == SDL_TOUCH_MOUSEID) return Result::None;
    mouse_ = WindowToScreen(static_cast<float>(m.x), static_cast<float>(m.y));
    mouseInside_ = true;
    device_.MouseMove(mouse_);
    // Finger 0 follows the mouse for the button alone; held by just the space bar, it stays where
    // it was pressed.
    if (leftHeld_) device_.FingerMove(0, mouse_);
    return Result::None;
}

EventTranslator::Result EventTranslator::OnMouseButton(const SDL_MouseButtonEvent& b) {
    if (b.which == SDL_TOUCH_MOUSEID) return Result::None;
    const bool down = b.type == SDL_MOUSEBUTTONDOWN;
    mouse_ = WindowToScreen(static_cast<float>(b.x), static_cast<float>(b.y));
    device_.MouseMove(mouse_);
    // The device's order is left, right, middle. Other buttons give -1 and are dropped, though
    // their position has already been passed on.
    const int button = b.button == SDL_BUTTON_LEFT     ? 0
                       : b.button == SDL_BUTTON_RIGHT  ? 1
                       : b.button == SDL_BUTTON_MIDDLE ? 2
                                                       : -1;
    if (button < 0) return Result::None;
    device_.MouseButton(button, down);
    if (button == 0) {
        // Counted before leftHeld_ changes; afterwards both counts would be equal and finger 0
        // would neither press nor lift.
        const int holdersBefore = Holders();
        leftHeld_ = down;
        SetMouseFinger(holdersBefore);
    }
    return Result::None;
}

EventTranslator::Result EventTranslator::OnKey(const SDL_KeyboardEvent& k) {
    const bool down = k.type == SDL_KEYDOWN;
    const bool altEnter = (k.keysym.sym == SDLK_RETURN || k.keysym.sym == SDLK_KP_ENTER) &&
                          (k.keysym.mod & KMOD_ALT) != 0;
    // Repeats are swallowed, or holding the keys would keep flipping the window between the two
    // modes.
    if (k.keysym.sym == SDLK_F11 || altEnter)
        return down && !k.repeat ? Result::ToggleFullscreen : Result::None;
    const KeyCode key = MapKey(k.keysym.sym);
    if (key == KeyCode::None) return Result::None;
    // A field's erasing goes with its text, in order and with the key's repeats.
    if (key == KeyCode::Backspace && down) device_.Text("\b");
    if (!(down && k.repeat)) device_.Key(key, down);
    // While a name field takes text, the space bar types a space rather than press finger 0.
    if (key == KeyCode::Space && !k.repeat && (!device_.textInput() || !down)) {
        const int holdersBefore = Holders();
        spaceHeld_ = down;
        SetMouseFinger(holdersBefore);
    }
    return Result::None;
}

void EventTranslator::SyncTextInput() {
    const bool on = SDL_IsTextInputActive() == SDL_TRUE;
    if (device_.textInput() == on) return;
    // The two states differ here, so SDL being off means that the device wants text.
    if (!on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

EventTranslator::Result EventTranslator::OnFinger(const SDL_TouchFingerEvent& f) {
    // SDL gives touches as fractions of the window from its top left, so they scale by the pixel
    // size without sx_ and sy_: (0.25, 0.25) on 1080 by 1920 is (270, 1440).
    const Vector2 p{f.x * static_cast<float>(pixelW_), (1.0f - f.y) * static_cast<float>(pixelH_)};
    const int id = MapFinger(f.fingerId, f.type == SDL_FINGERDOWN);
    if (id < 0) return Result::None;
    if (f.type == SDL_FINGERDOWN)
        device_.FingerDown(id, p);
    else if (f.type == SDL_FINGERMOTION)
        device_.FingerMove(id, p);
    else {
        device_.FingerUp(id, p);
        fingers_[static_cast<std::size_t>(id)] = Slot{};
    }
    return Result::None;
}

namespace {
// Buttons with no engine key, such as the shoulders, give None, which OnPad drops.
KeyCode PadKey(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return KeyCode::GamepadA;
        case SDL_CONTROLLER_BUTTON_B:
            return KeyCode::GamepadB;
        case SDL_CONTROLLER_BUTTON_X:
            return KeyCode::GamepadX;
        case SDL_CONTROLLER_BUTTON_Y:
            return KeyCode::GamepadY;
        case SDL_CONTROLLER_BUTTON_BACK:
            return KeyCode::GamepadBack;
        case SDL_CONTROLLER_BUTTON_START:
            return KeyCode::GamepadStart;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return KeyCode::GamepadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return KeyCode::GamepadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return KeyCode::GamepadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return KeyCode::GamepadRight;
        default:
            return KeyCode::None;
    }
}
}  // namespace

// The left stick pushed well over is the D-pad's direction: pressed beyond half way, released
// when back under a third (so a stick resting near the threshold does not flicker).
void EventTranslator::OnStick(const SDL_ControllerAxisEvent& a) {
    if (a.axis != SDL_CONTROLLER_AXIS_LEFTX && a.axis != SDL_CONTROLLER_AXIS_LEFTY) return;
    const bool x = a.axis == SDL_CONTROLLER_AXIS_LEFTX;
    // SDL's stick y grows downwards, so its negative side is up.
    const KeyCode negative = x ? KeyCode::GamepadLeft : KeyCode::GamepadUp;
    const KeyCode positive = x ? KeyCode::GamepadRight : KeyCode::GamepadDown;
    int& held = x ? stickX_ : stickY_;  // -1, 0 or +1: the direction pressed
    constexpr int kPress = 16384, kRelease = 10923;
    // Starting from the held direction keeps it for values between the thresholds: from rest 12000
    // presses nothing, but after 20000 it keeps right pressed, and 10000 lets it go.
    int want = held;
    if (a.value >= kPress)
        want = 1;
    else if (a.value <= -kPress)
        want = -1;
    else if (a.value < kRelease && a.value > -kRelease)
        want = 0;
    if (want == held) return;
    // The old key is released first, so a jump from full left to full right in one event sends
    // left up, then right down.
    if (held != 0) device_.Key(held > 0 ? positive : negative, false);
    if (want != 0) device_.Key(want > 0 ? positive : negative, true);
    held = want;
}

EventTranslator::Result EventTranslator::OnPad(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        // `which` is the device index here; the pad may be open already (SDL reports the pads
        // present at start as added, and a pad opened twice shares one instance).
        SDL_GameController* opened = SDL_GameControllerOpen(e.cdevice.which);
        if (!opened) return Result::None;
        for (SDL_GameController* p : pads_)
            if (p == opened) {
                SDL_GameControllerClose(opened);  // one reference is enough
                return Result::None;
            }
        for (SDL_GameController*& p : pads_)
            if (!p) {
                p = opened;
                return Result::None;
            }
        SDL_GameControllerClose(opened);  // more pads than we keep
        return Result::None;
    }
    if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
        // On removal `which` is the instance id, not a device index, so it is compared with the id
        // of each open pad.
        for (SDL_GameController*& p : pads_)
            if (p && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == e.cdevice.which) {
                SDL_GameControllerClose(p);
                p = nullptr;
                // Press and release go out together as one tap; a pad that was not kept sends
                // nothing.
                device_.Key(KeyCode::GamepadUnplugged, true);
                device_.Key(KeyCode::GamepadUnplugged, false);
            }
        return Result::None;
    }
    if (e.type == SDL_CONTROLLERAXISMOTION) {
        OnStick(e.caxis);
        return Result::None;
    }
    // Additions, removals and stick motion have returned above, so of the events Handle passes on,
    // button presses and releases are left.
    const KeyCode key = PadKey(e.cbutton.button);
    if (key != KeyCode::None) device_.Key(key, e.type == SDL_CONTROLLERBUTTONDOWN);
    return Result::None;
}

}  // namespace hop
