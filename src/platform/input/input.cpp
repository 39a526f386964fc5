#include "hop/platform/input/input.h"

#include <algorithm>
#include <utility>

namespace hop {

InputDevice& Input::device() {
    static InputDevice d;
    return d;
}

InputDevice::Finger* InputDevice::FindFinger(int id) {
    for (auto& f : fingers_)
        if (f.used && f.id == id) return &f;
    return nullptr;
}

const InputDevice::Finger* InputDevice::FindFinger(int id) const {
    for (const auto& f : fingers_)
        if (f.used && f.id == id) return &f;
    return nullptr;
}

void InputDevice::Push(int id, Ev ev, Vector2 pos) {
    if (observer_) {
        constexpr InputEvent::Kind kinds[] = {
            InputEvent::Kind::FingerDown, InputEvent::Kind::FingerMove, InputEvent::Kind::FingerUp,
            InputEvent::Kind::FingerCancel};
        Tell(kinds[static_cast<int>(ev)], id, pos);
    }
    Finger* f = FindFinger(id);
    if (!f) {
        if (ev != Ev::Down) return;  // a move or release of an unknown finger
        for (auto& slot : fingers_)
            if (!slot.used) {
                slot = Finger{};
                slot.used = true;
                slot.id = id;
                slot.pos = pos;
                f = &slot;
                break;
            }
        if (!f) return;  // all slots busy
    }
    if (ev == Ev::Down && f->down) return;  // already down
    if ((ev == Ev::Move || ev == Ev::Up || ev == Ev::Cancel) && !f->down) return;
    if (ev == Ev::Move && f->queued > 0 &&
        f->queue[static_cast<std::size_t>(f->queued - 1)].ev == Ev::Move) {
        f->queue[static_cast<std::size_t>(f->queued - 1)].pos = pos;  // coalesce moves
        return;
    }
    if (f->queued == kMaxEventsPerFinger) {
        // A storm of down/up pairs within one frame: keep the oldest events, drop the newest
        // press and its release, so the finger's final up/down state stays consistent.
        if (ev == Ev::Move) return;
        if (ev == Ev::Down) return;
        f->queue[static_cast<std::size_t>(kMaxEventsPerFinger - 1)] = {ev, pos};
    } else {
        f->queue[static_cast<std::size_t>(f->queued++)] = {ev, pos};
    }
    f->down = ev == Ev::Down || ev == Ev::Move;
}

void InputDevice::FingerDown(int id, Vector2 pos) {
    lastSource_ = InputSource::Pointer;
    Push(id, Ev::Down, pos);
}
void InputDevice::FingerMove(int id, Vector2 pos) { Push(id, Ev::Move, pos); }
void InputDevice::FingerUp(int id, Vector2 pos) { Push(id, Ev::Up, pos); }
Vector2 InputDevice::LatestPosition(const Finger& f) {
    return f.queued ? f.queue[static_cast<std::size_t>(f.queued - 1)].pos : f.pos;
}
// A release or cancel without a position happens where the finger was last seen, queued moves
// included.
void InputDevice::FingerUp(int id) {
    if (const Finger* f = FindFinger(id)) Push(id, Ev::Up, LatestPosition(*f));
}
void InputDevice::FingerCancel(int id) {
    if (const Finger* f = FindFinger(id)) Push(id, Ev::Cancel, LatestPosition(*f));
}
void InputDevice::CancelAllFingers() {
    for (auto& f : fingers_)
        if (f.used && f.down) Push(f.id, Ev::Cancel, LatestPosition(f));
}
bool InputDevice::IsFingerDown(int id) const {
    const Finger* f = FindFinger(id);
    return f && f->down;
}

void InputDevice::MouseButton(int b, bool down) {
    if (b < 0 || b >= 3) return;
    if (down) lastSource_ = InputSource::Pointer;
    Tell(down ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp, b, mousePos_);
    (down ? mousePressEv_ : mouseReleaseEv_)[b] = true;
}

void InputDevice::Key(KeyCode k, bool down) {
    std::size_t i = Index(k);
    if (i == 0) return;
    if (down) lastSource_ = IsGamepadKey(k) ? InputSource::Gamepad : InputSource::Keyboard;
    Tell(down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, static_cast<int>(i), {});
    (down ? keyPressEv_ : keyReleaseEv_)[i] = true;
    ListKey(i);
}

void InputDevice::BeginFrame(float dt) {
    touchCount_ = 0;
    for (auto& f : fingers_)
        if (f.used) UpdateFinger(f, dt);
    UpdateMouse();
    UpdateKeys();
    frameText_ = pendingText_;
    frameTextSize_ = std::exchange(pendingTextSize_, 0);
}

void InputDevice::Text(std::string_view utf8) {
    if (!textInput_) return;  // typing is only taken while a field wants it
    std::size_t n = std::min(utf8.size(), kMaxTextBytes - pendingTextSize_);
    // Cut before a continuation byte, so that a character is taken whole or not at all.
    if (n < utf8.size())
        while (n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
    std::copy_n(utf8.data(), n, pendingText_.data() + pendingTextSize_);
    pendingTextSize_ += n;
}

bool InputDevice::ConsumeEvents(Finger& f, TouchPhase& phase, bool& moved) {
    // Consume queued events until one produces a phase (Began/Ended/Canceled) or the queue
    // empties; moves fold into the position.
    int consumed = 0;
    bool emitted = false;
    while (consumed < f.queued) {
        const Pending& p = f.queue[static_cast<std::size_t>(consumed)];
        if (p.ev == Ev::Down) {
            if (f.reported) break;  // a new press after a release queued: next frame
            f.pos = p.pos;
            f.reported = true;
            phase = TouchPhase::Began;
            ++consumed;
            emitted = true;
            break;
        }
        if (!f.reported) {  // move/up before the press was reported cannot happen
            ++consumed;
            continue;
        }
        if (p.ev == Ev::Move) {
            moved = moved || !(p.pos == f.pos);
            f.pos = p.pos;
            ++consumed;
            continue;
        }
        // Up or Cancel
        if (moved) break;  // report the move first; the release comes next frame
        f.pos = p.pos;
        phase = p.ev == Ev::Up ? TouchPhase::Ended : TouchPhase::Canceled;
        f.reported = false;
        ++consumed;
        emitted = true;
        break;
    }
    for (int i = consumed; i < f.queued; ++i)
        f.queue[static_cast<std::size_t>(i - consumed)] = f.queue[static_cast<std::size_t>(i)];
    f.queued -= consumed;
    return emitted;
}

void InputDevice::UpdateFinger(Finger& f, float dt) {
    // Each frame reports at most one phase change per finger.
    Touch t;
    t.fingerId = f.id;
    t.deltaTime = dt;
    const Vector2 before = f.pos;
    bool moved = false;
    if (!ConsumeEvents(f, t.phase, moved)) {
        if (!f.reported) {
            if (f.queued == 0 && !f.down) f.used = false;
            return;
        }
        t.phase = moved ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    t.position = f.pos;
    t.deltaPosition = t.phase == TouchPhase::Began ? Vector2{} : f.pos - before;
    const bool lifted = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    if (!f.withheld)
        touches_[static_cast<std::size_t>(touchCount_++)] = t;
    else if (lifted)
        f.withheld = false;  // its release was the last thing withheld
    if (lifted && f.queued == 0 && !f.down) f.used = false;
}

void InputDevice::UpdateMouse() {
    for (int b = 0; b < 3; ++b) {
        if (mouseWithheld_[b] && !mouseHeld_[b]) mouseWithheld_[b] = false;  // released last frame
        mouseDown_[b] = mousePressEv_[b] && !mouseHeld_[b];
        mouseUp_[b] = mouseReleaseEv_[b] && (mouseHeld_[b] || mouseDown_[b]);
        if (mouseDown_[b]) mouseHeld_[b] = true;
        if (mouseUp_[b]) mouseHeld_[b] = false;
        mousePressEv_[b] = mouseReleaseEv_[b] = false;
    }
}

void InputDevice::ListKey(std::size_t i) {
    if (keyListed_[i]) return;
    keyListed_[i] = true;
    listedKeys_[listedCount_++] = static_cast<uint16_t>(i);
}

void InputDevice::UpdateKeys() {
    // Only the listed keys can change: a key off the list has no event, is neither down nor up
    // this frame and is not withheld. A key leaves the list once it is all of those again.
    anyKeyDown_ = false;
    std::size_t kept = 0;
    for (std::size_t n = 0; n < listedCount_; ++n) {
        const std::size_t i = listedKeys_[n];
        if (keyWithheld_[i] && !keyHeld_[i]) keyWithheld_[i] = false;  // released last frame
        keyDown_[i] = keyPressEv_[i] && !keyHeld_[i];
        keyUp_[i] = keyReleaseEv_[i] && (keyHeld_[i] || keyDown_[i]);
        if (keyDown_[i]) keyHeld_[i] = true;
        if (keyUp_[i]) keyHeld_[i] = false;
        anyKeyDown_ = anyKeyDown_ || (keyDown_[i] && !keyWithheld_[i]);
        keyPressEv_[i] = keyReleaseEv_[i] = false;
        if (keyDown_[i] || keyUp_[i] || keyWithheld_[i])
            listedKeys_[kept++] = static_cast<uint16_t>(i);
        else
            keyListed_[i] = false;
    }
    listedCount_ = kept;
}

void InputDevice::Withhold() {
    int kept = 0;
    for (int i = 0; i < touchCount_; ++i) {
        Touch t = touches_[static_cast<std::size_t>(i)];
        Finger* f = FindFinger(t.fingerId);
        if (t.phase == TouchPhase::Began) {
            if (f) f->withheld = true;  // never reported: the game does not learn of it
            continue;
        }
        // Reported before: the game's touch ends here, as a cancel.
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled && f)
            f->withheld = true;
        t.phase = TouchPhase::Canceled;
        t.deltaPosition = {};
        touches_[static_cast<std::size_t>(kept++)] = t;
    }
    touchCount_ = kept;
    for (int b = 0; b < 3; ++b)
        if (mouseHeld_[b] || mouseDown_[b] || mouseUp_[b]) mouseWithheld_[b] = true;
    for (std::size_t i = 1; i < kKeys; ++i)
        if (keyHeld_[i] || keyDown_[i] || keyUp_[i]) {
            keyWithheld_[i] = true;
            ListKey(i);
        }
    anyKeyDown_ = false;
    frameTextSize_ = 0;
}

void InputDevice::Clear() { *this = InputDevice{}; }

}  // namespace hop
