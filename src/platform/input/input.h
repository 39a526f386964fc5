#pragma once
/// \file
/// Per-frame input: the touch list, the mouse and the keys.
///
/// Devices (the SDL window, scripted tests, the headless bot) push raw events into InputDevice at
/// any time; at the start of each frame the engine turns them into that frame's state, which game
/// code reads through Input. A finger held still is reported Stationary; a finger that goes down
/// and up between two frames is reported Began in one frame and Ended in the next, so no press is
/// lost. Screen positions are pixels with the origin at the bottom-left, y up.
///
/// A layer over the whole screen that takes the input while it is up (a facility card) calls
/// Withhold() after the frame state is built and before game code reads it: from then on the game
/// sees nothing of what was down in that frame until it is released, its release included.
#include <array>
#include <cstdint>
#include <string_view>

#include "hop/platform/input/input_event.h"
#include "hop/platform/math/vector.h"

namespace hop {

/// Where a touch is in this frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger in this frame (Input::GetTouch).
struct Touch {
    int fingerId = 0;                      ///< the finger's id, the same for its whole touch
    Vector2 position;                      ///< screen pixels, origin bottom-left
    Vector2 deltaPosition;                 ///< moved since the last frame, in pixels
    float deltaTime = 0;                   ///< the frame's time, in seconds
    int tapCount = 1;                      ///< always 1: taps are not counted
    TouchPhase phase = TouchPhase::Began;  ///< where it is in this frame
};

/// The keys the engine knows (letters and digits by their ASCII codes).
enum class KeyCode : uint16_t {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    UpArrow = 273,
    DownArrow,
    RightArrow,
    LeftArrow,
    F1 = 282,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    /// A game controller's buttons (any pad: they all press the same keys), and the one-frame
    /// press of a pad unplugged.
    GamepadA = 330,
    GamepadB,
    GamepadX,
    GamepadY,
    GamepadBack,
    GamepadStart,
    GamepadUp,
    GamepadDown,
    GamepadLeft,
    GamepadRight,
    GamepadUnplugged,
    Count = 512
};

/// What gave the newest input: a finger or the mouse, the keyboard, or a game controller.
enum class InputSource : uint8_t { Pointer, Keyboard, Gamepad };

/// Raw event intake. Finger ids are any non-negative integers; up to kMaxFingers at once
/// (further fingers are ignored until one lifts).
class InputDevice {
  public:
    static constexpr int kMaxFingers = 16;         ///< fingers down at once, at most
    static constexpr int kMaxEventsPerFinger = 8;  ///< events of one finger queued in a frame

    /// A finger pressed, moved or released at screen pixel `pos` (origin bottom-left); the frame
    /// state shows it from the next BeginFrame.
    ///@{
    void FingerDown(int id, Vector2 pos);
    void FingerMove(int id, Vector2 pos);
    void FingerUp(int id, Vector2 pos);
    ///@}
    /// Released where it last was.
    void FingerUp(int id);
    /// The finger stops without a release (focus lost, app sent to the background).
    void FingerCancel(int id);
    /// FingerCancel for every finger down.
    void CancelAllFingers();
    /// Whether the finger is down (after the events pushed so far).
    bool IsFingerDown(int id) const;

    /// The mouse moved to screen pixel `pos`.
    void MouseMove(Vector2 pos) {
        Tell(InputEvent::Kind::MouseMove, 0, pos);
        mousePos_ = pos;
    }
    /// Mouse button `button` (0 left, 1 right, 2 middle) pressed or released.
    void MouseButton(int button, bool down);
    /// A key pressed or released.
    void Key(KeyCode key, bool down);
    /// Text typed (UTF-8, as the platform composed it from keys; "\b" for each press or repeat of
    /// Backspace, in order with the characters); the frame state shows it from the next
    /// BeginFrame. Ignored while text input is off (SetTextInput); what does not fit
    /// kMaxTextBytes a frame is dropped, whole characters only.
    void Text(std::string_view utf8);
    /// Whether game code wants typed text (a name field is up): the window then turns the
    /// platform's text input on (the on-screen keyboard of a phone) and the space bar types a
    /// space instead of acting as finger 0.
    ///@{
    void SetTextInput(bool on) { textInput_ = on; }
    bool textInput() const { return textInput_; }
    ///@}
    static constexpr std::size_t kMaxTextBytes = 64;  ///< text taken a frame, at most
    /// Whether `k` is one of the gamepad's keys.
    static bool IsGamepadKey(KeyCode k) {
        return k >= KeyCode::GamepadA && k <= KeyCode::GamepadUnplugged;
    }

    /// The source of the newest finger, mouse button or key pushed (Pointer at first). Code that
    /// taps a control on the player's behalf (a key's shortcut) puts the source back after it.
    InputSource lastSource() const { return lastSource_; }
    /// Sets lastSource().
    void SetLastSource(InputSource s) { lastSource_ = s; }

    /// Builds the frame state; called by the engine at the start of each frame.
    void BeginFrame(float dt);

    /// Takes this frame's input away from the game. The frame's touches are removed, except that a
    /// finger reported in an earlier frame is reported once more, as Canceled, so that touch
    /// trackers end its touch. Every finger, mouse button and key down in this frame is then
    /// withheld, moves and release included, until it has been released. Allocates nothing.
    void Withhold();

    /// Frame state, read through Input (see Input's members of the same names).
    ///@{
    int touchCount() const { return touchCount_; }
    const Touch& touch(int i) const { return touches_[static_cast<std::size_t>(i)]; }
    Vector2 mousePosition() const { return mousePos_; }
    bool mouseHeld(int b) const { return b >= 0 && b < 3 && mouseHeld_[b] && !mouseWithheld_[b]; }
    bool mouseDown(int b) const { return b >= 0 && b < 3 && mouseDown_[b] && !mouseWithheld_[b]; }
    bool mouseUp(int b) const { return b >= 0 && b < 3 && mouseUp_[b] && !mouseWithheld_[b]; }
    bool keyHeld(KeyCode k) const { return keyHeld_[Index(k)] && !keyWithheld_[Index(k)]; }
    bool keyDown(KeyCode k) const { return keyDown_[Index(k)] && !keyWithheld_[Index(k)]; }
    bool keyUp(KeyCode k) const { return keyUp_[Index(k)] && !keyWithheld_[Index(k)]; }
    bool anyKeyDown() const { return anyKeyDown_; }
    std::string_view text() const { return {frameText_.data(), frameTextSize_}; }
    ///@}

    /// Forgets every finger, button, key and queued event (a new engine does).
    void Clear();

    /// Tells `o` (null: no one) of every raw event pushed from now on, for input recording.
    /// Clear() forgets the observer.
    void SetObserver(InputObserver* o) { observer_ = o; }
    /// The observer told of raw events (null: none).
    InputObserver* observer() const { return observer_; }

  private:
    void Tell(InputEvent::Kind kind, int id, Vector2 pos) {
        if (observer_) observer_->OnInput({0, kind, id, pos, 0});
    }
    enum class Ev : uint8_t { Down, Move, Up, Cancel };
    struct Pending {
        Ev ev;
        Vector2 pos;
    };
    struct Finger {
        bool used = false;
        bool down = false;      ///< physically down (after all queued events)
        bool reported = false;  ///< has been reported Began
        bool withheld = false;  ///< kept from the frame state until its release (Withhold)
        int id = -1;
        Vector2 pos;  ///< last reported position
        std::array<Pending, kMaxEventsPerFinger> queue{};
        int queued = 0;
    };
    static std::size_t Index(KeyCode k) {
        auto i = static_cast<std::size_t>(k);
        return i < static_cast<std::size_t>(KeyCode::Count) ? i : 0;
    }
    /// The parts of BeginFrame.
    void UpdateFinger(Finger& f, float dt);
    /// Consumes the finger's queued events up to the first that changes its phase (set in `phase`;
    /// returns false when none did); `moved` tells whether the position changed on the way.
    bool ConsumeEvents(Finger& f, TouchPhase& phase, bool& moved);
    void UpdateMouse();
    void UpdateKeys();
    /// Puts key `i` on the list UpdateKeys visits.
    void ListKey(std::size_t i);
    Finger* FindFinger(int id);
    const Finger* FindFinger(int id) const;
    /// The position of the finger's newest queued event, or its reported one.
    static Vector2 LatestPosition(const Finger& f);
    void Push(int id, Ev ev, Vector2 pos);

    std::array<Finger, kMaxFingers> fingers_{};
    std::array<Touch, kMaxFingers> touches_{};
    int touchCount_ = 0;

    Vector2 mousePos_;
    bool mouseHeld_[3] = {}, mouseDown_[3] = {}, mouseUp_[3] = {};
    bool mousePressEv_[3] = {}, mouseReleaseEv_[3] = {};
    /// Withheld buttons and keys stay so through the frame of their release.
    bool mouseWithheld_[3] = {};
    static constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);
    std::array<bool, kKeys> keyHeld_{}, keyDown_{}, keyUp_{}, keyPressEv_{}, keyReleaseEv_{},
        keyWithheld_{};
    /// The keys with an event, a down or up this frame, or withheld: the only ones a frame visits.
    std::array<bool, kKeys> keyListed_{};
    std::array<uint16_t, kKeys> listedKeys_{};
    std::size_t listedCount_ = 0;
    bool anyKeyDown_ = false;
    /// Text pushed since the last BeginFrame, and the frame's.
    std::array<char, kMaxTextBytes> pendingText_{}, frameText_{};
    std::size_t pendingTextSize_ = 0, frameTextSize_ = 0;
    bool textInput_ = false;
    InputSource lastSource_ = InputSource::Pointer;
    InputObserver* observer_ = nullptr;
};

/// Read-only view of this frame's input, for game code.
class Input {
  public:
    /// Fingers in this frame.
    static int touchCount() { return device().touchCount(); }
    /// Finger `index` (0 to touchCount() - 1) in this frame.
    static Touch GetTouch(int index) { return device().touch(index); }
    /// Always true: touches are read on every platform.
    static bool touchSupported() { return true; }
    /// The mouse's screen position (origin bottom-left).
    static Vector3 mousePosition() { return device().mousePosition(); }
    /// Mouse button `b` (0 left, 1 right, 2 middle) held, pressed in this frame, released in it.
    ///@{
    static bool GetMouseButton(int b) { return device().mouseHeld(b); }
    static bool GetMouseButtonDown(int b) { return device().mouseDown(b); }
    static bool GetMouseButtonUp(int b) { return device().mouseUp(b); }
    ///@}
    /// Key `k` held, pressed in this frame, released in it.
    ///@{
    static bool GetKey(KeyCode k) { return device().keyHeld(k); }
    static bool GetKeyDown(KeyCode k) { return device().keyDown(k); }
    static bool GetKeyUp(KeyCode k) { return device().keyUp(k); }
    ///@}
    /// Whether any key was pressed in this frame.
    static bool anyKeyDown() { return device().anyKeyDown(); }
    /// The text typed in this frame (UTF-8, "\b" where Backspace erases; empty while text input
    /// is off, or withheld).
    static std::string_view inputString() { return device().text(); }
    /// Asks for typed text from now on (StartTextInput) or no longer (StopTextInput).
    ///@{
    static void StartTextInput() { device().SetTextInput(true); }
    static void StopTextInput() { device().SetTextInput(false); }
    ///@}

    /// The engine's input device (where platform events are pushed).
    static InputDevice& device();
};

}  // namespace hop
