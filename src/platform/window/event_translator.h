#pragma once
/// \file
/// Turns SDL events into raw input for InputDevice, and reports focus and quit.
///
/// Touch screens: each SDL finger becomes a finger of its own (ids from 1 up, reused once lifted).
/// Desktops: the left mouse button and the space bar act as finger 0 (down while either is held,
/// at the mouse position, or the screen's centre when the mouse is outside the window). Mouse
/// events that SDL synthesises from touches are ignored, so a tap is never seen twice. Screen
/// positions are drawable pixels, origin bottom-left, y up. Escape and Android's back key are
/// KeyCode::Escape. Typed text (SDL_TEXTINPUT) goes to InputDevice::Text, and each press or repeat
/// of Backspace as a "\b" in it. F11 and Alt+Enter ask for fullscreen on or off and are not passed
/// on (Enter would press the menu's PLAY).
///
/// Game controllers (SDL's GameController API, once its subsystem is up): each pad plugged in, at
/// start or later, is opened; its buttons press the Gamepad keys (A, B, X, Y, Back, Start and the
/// D-pad; every pad presses the same ones), the left stick pushed over presses the D-pad's
/// direction, and a pad unplugged presses GamepadUnplugged for one frame. Closing the translator
/// closes the pads it opened.
///
/// SDL does not end fingers held when the window loses focus or the app goes to the background:
/// the translator cancels every held finger then and reports the focus change. A hidden window
/// (a browser tab in the background) counts as unfocused until it is shown or focused again.
#include <SDL.h>

#include <array>
#include <cstdint>

#include "hop/platform/input/input.h"

namespace hop {

/// Feeds SDL events to an InputDevice (see the file's description).
class EventTranslator {
  public:
    /// What an event means for the window beyond the input it carried.
    enum class Result { None, Quit, FocusLost, FocusGained, Resized, Moved, ToggleFullscreen };

    /// A translator feeding `device`.
    explicit EventTranslator(InputDevice& device) : device_(device) {}
    ~EventTranslator();
    EventTranslator(const EventTranslator&) = delete;
    EventTranslator& operator=(const EventTranslator&) = delete;
    /// How many pads are open.
    int padCount() const;
    /// Closes the open pads (before the controller subsystem goes).
    void ClosePads();
    /// Window size in SDL's window coordinates and in drawable pixels (they differ on HiDPI).
    void SetSizes(int windowW, int windowH, int pixelW, int pixelH);
    /// Feeds one event to the device; says what else it means.
    Result Handle(const SDL_Event& e);
    /// Turns SDL's text input (and a phone's on-screen keyboard) on or off as the device asks
    /// (InputDevice::textInput); called before each frame's events are read. SDL starts with it
    /// on on desktops: the first call turns it off.
    void SyncTextInput();

    /// The engine's key for an SDL key (KeyCode::None for keys it does not know).
    static KeyCode MapKey(SDL_Keycode k);

  private:
    /// One handler per kind of event.
    Result OnWindow(const SDL_WindowEvent& w);
    Result OnMouseMotion(const SDL_MouseMotionEvent& m);
    Result OnMouseButton(const SDL_MouseButtonEvent& b);
    Result OnKey(const SDL_KeyboardEvent& k);
    Result OnFinger(const SDL_TouchFingerEvent& f);
    Result OnPad(const SDL_Event& e);
    void OnStick(const SDL_ControllerAxisEvent& a);
    /// Each reports the change, or None when the focus already was so.
    Result LoseFocus();
    Result GainFocus();

    Vector2 WindowToScreen(float x, float y) const;
    /// How many of the left button and the space bar are held.
    int Holders() const;
    void SetMouseFinger(int holdersBefore);
    int MapFinger(SDL_FingerID id, bool create);

    InputDevice& device_;
    float sx_ = 1, sy_ = 1;
    int pixelW_ = 540, pixelH_ = 960;
    Vector2 mouse_{270, 480};
    bool mouseInside_ = false;
    bool leftHeld_ = false, spaceHeld_ = false;
    bool focused_ = true;
    struct Slot {
        SDL_FingerID sdl = 0;
        bool used = false;
    };
    std::array<Slot, InputDevice::kMaxFingers> fingers_{};
    static constexpr std::size_t kMaxPads = 8;
    std::array<SDL_GameController*, kMaxPads> pads_{};
    int stickX_ = 0, stickY_ = 0;  // the left stick's direction pressed (any pad)
};

}  // namespace hop
