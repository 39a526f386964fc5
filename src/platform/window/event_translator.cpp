#include "platform/window/event_translator.h"

namespace hop {

void EventTranslator::SetSizes(int windowW, int windowH, int pixelW, int pixelH) {
    pixelW_ = pixelW > 0 ? pixelW : 1;
    pixelH_ = pixelH > 0 ? pixelH : 1;
    sx_ = windowW > 0 ? static_cast<float>(pixelW_) / static_cast<float>(windowW) : 1;
    sy_ = windowH > 0 ? static_cast<float>(pixelH_) / static_cast<float>(windowH) : 1;
}

Vector2 EventTranslator::WindowToScreen(float x, float y) const {
    return {x * sx_, static_cast<float>(pixelH_) - y * sy_};
}

KeyCode EventTranslator::MapKey(SDL_Keycode k) {
    if (k == SDLK_AC_BACK || k == SDLK_ESCAPE) return KeyCode::Escape;
    if (k == SDLK_BACKSPACE) return KeyCode::Backspace;
    if (k == SDLK_TAB) return KeyCode::Tab;
    if (k == SDLK_RETURN || k == SDLK_KP_ENTER) return KeyCode::Return;
    if (k == SDLK_SPACE) return KeyCode::Space;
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

// Finger 0 is down while the left button or the space bar is held.
void EventTranslator::SetMouseFinger(int holdersBefore) {
    const int holders = (leftHeld_ ? 1 : 0) + (spaceHeld_ ? 1 : 0);
    const Vector2 at = mouseInside_ || leftHeld_ ? mouse_
                                                 : Vector2{static_cast<float>(pixelW_) * 0.5f,
                                                           static_cast<float>(pixelH_) * 0.5f};
    if (holdersBefore == 0 && holders > 0)
        device_.FingerDown(0, at);
    else if (holdersBefore > 0 && holders == 0)
        device_.FingerUp(0, at);
}

int EventTranslator::MapFinger(SDL_FingerID id, bool create) {
    for (std::size_t i = 1; i < fingers_.size(); ++i)
        if (fingers_[i].used && fingers_[i].sdl == id) return static_cast<int>(i);
    if (!create) return -1;
    for (std::size_t i = 1; i < fingers_.size(); ++i)
        if (!fingers_[i].used) {
            fingers_[i] = Slot{id, true};
            return static_cast<int>(i);
        }
    return -1;
}

EventTranslator::Result EventTranslator::Handle(const SDL_Event& e) {
    const int holdersBefore = (leftHeld_ ? 1 : 0) + (spaceHeld_ ? 1 : 0);
    switch (e.type) {
        case SDL_QUIT:
            return Result::Quit;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            if (!focused_) return Result::None;
            [[fallthrough]];
        case SDL_WINDOWEVENT:
            if (e.type == SDL_WINDOWEVENT) {
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) return Result::Resized;
                if (e.window.event == SDL_WINDOWEVENT_ENTER) mouseInside_ = true;
                if (e.window.event == SDL_WINDOWEVENT_LEAVE) mouseInside_ = false;
                // A window shown again or focused again regains focus; one hidden (a browser
                // tab put in the background) loses it, as a blurred one does.
                const bool gained = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                                    e.window.event == SDL_WINDOWEVENT_SHOWN;
                const bool lost = e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                                  e.window.event == SDL_WINDOWEVENT_HIDDEN;
                if (gained && !focused_) {
                    focused_ = true;
                    return Result::FocusGained;
                }
                if (!lost || !focused_) return Result::None;
            }
            // Focus lost or sent to the background: every held finger is cancelled.
            focused_ = false;
            device_.CancelAllFingers();
            for (Slot& s : fingers_) s = Slot{};
            leftHeld_ = spaceHeld_ = false;
            if (device_.mouseHeld(0)) device_.MouseButton(0, false);
            return Result::FocusLost;
        case SDL_APP_DIDENTERFOREGROUND:
            if (focused_) return Result::None;
            focused_ = true;
            return Result::FocusGained;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return Result::None;
            mouse_ = WindowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            mouseInside_ = true;
            device_.MouseMove(mouse_);
            if (leftHeld_) device_.FingerMove(0, mouse_);
            return Result::None;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return Result::None;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            mouse_ = WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            device_.MouseMove(mouse_);
            const int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                          : e.button.button == SDL_BUTTON_RIGHT  ? 1
                          : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                 : -1;
            if (b < 0) return Result::None;
            device_.MouseButton(b, down);
            if (b == 0) {
                leftHeld_ = down;
                SetMouseFinger(holdersBefore);
            }
            return Result::None;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            const KeyCode k = MapKey(e.key.keysym.sym);
            if (k == KeyCode::None) return Result::None;
            if (!(down && e.key.repeat)) device_.Key(k, down);
            if (k == KeyCode::Space && !e.key.repeat) {
                spaceHeld_ = down;
                SetMouseFinger(holdersBefore);
            }
            return Result::None;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Vector2 p{e.tfinger.x * static_cast<float>(pixelW_),
                            (1.0f - e.tfinger.y) * static_cast<float>(pixelH_)};
            const int id = MapFinger(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) return Result::None;
            if (e.type == SDL_FINGERDOWN)
                device_.FingerDown(id, p);
            else if (e.type == SDL_FINGERMOTION)
                device_.FingerMove(id, p);
            else {
                device_.FingerUp(id, p);
                fingers_[static_cast<std::size_t>(id)] = Slot{};
            }
            return Result::None;
        }
        default:
            return Result::None;
    }
}

}  // namespace hop
