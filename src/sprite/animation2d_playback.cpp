// Animation2D: playback, the two clocks, pause and resume, visibility.
//
// Interpolation mode counts frames from the frame the play started on (or the frame the clock
// last wrapped to), forward or backward by the play's direction, and glides towards the next frame
// in that direction. A forward play from frame 0 thus runs on elapsed time / frame time; a play
// from frame k or a reverse play behaves like it, shifted or mirrored, and ends after as many
// frame times as it has frames to go.
#include <algorithm>
#include <cmath>

#include "hop/platform/base/debug.h"
#include "hop/platform/base/time.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/render/renderer.h"
#include "hop/sprite/animation2d.h"
#include "hop/sprite/animation_asset.h"
#include "hop/sprite/animation_container.h"

namespace hop {

bool Animation2D::CanInterpolate() const {
    if (!Interpolate) return false;
    AnimationContainer* c = AnimationContainer::Instance();
    return c && c->AllowInterpolations;
}

// --- play
// -------------------------------------------------------------------------------------------

void Animation2D::Play(int evt, int frame, float fps, AnimationFlags flags) {
    if (isPlaying) Stop(false);
    CurrentFrame = frame;
    CurrentEvent = evt;
    currentFps = fps;
    currentFlags = flags;
    StartPlaying();
}

void Animation2D::Play(int evt, float fps, AnimationFlags flags) {
    int first = 0;
    if (HasFlag(flags, AnimationFlags::EVENT_REVERSE)) {
        if (!FrameAt(evt, 0)) return;
        first = EventsAsset->Events[static_cast<std::size_t>(evt)].FrameCount() - 1;
    }
    Play(evt, first, fps, flags);
}

void Animation2D::Play(int evt, float fps) {
    if (!FrameAt(evt, 0)) return;
    Play(evt, fps, EventsAsset->Events[static_cast<std::size_t>(evt)].Flags);
}

void Animation2D::Play(int evt) {
    if (!FrameAt(evt, 0)) return;
    const Animation2DEvent& e = EventsAsset->Events[static_cast<std::size_t>(evt)];
    Play(evt, 1.0f / e.Fps, e.Flags);
}

void Animation2D::Play() { Play(CurrentEvent); }

void Animation2D::Play(int evt, AnimationFlags flags) {
    if (!FrameAt(evt, 0)) return;
    Play(evt, 1.0f / EventsAsset->Events[static_cast<std::size_t>(evt)].Fps, flags);
}

void Animation2D::Play(int evt, int frame) {
    if (!FrameAt(evt, 0)) return;
    const Animation2DEvent& e = EventsAsset->Events[static_cast<std::size_t>(evt)];
    Play(evt, frame, 1.0f / e.Fps, e.Flags);
}

void Animation2D::PlayFromFrame(int startFrame) {
    if (isPlaying) Stop(false);
    CurrentFrame = startFrame;
    StartPlaying();
}

void Animation2D::PlayFromFrameSafe(int startFrame) {
    if (isPlaying) Stop(false);
    const Animation2DEvent* e = CurrentEventPtr();
    const int count = e ? e->FrameCount() : 0;
    CurrentFrame = startFrame < 0 ? 0 : (startFrame >= count ? count - 1 : startFrame);
    StartPlaying();
}

void Animation2D::StartPlaying() {
    ++plays_;
    elapsedTime = 0;
    clockOrigin_ = CurrentFrame;
    const bool interpolating = CanInterpolate();
    lastTickInterpolated_ = interpolating;
    const Animation2DFrame* frame = FrameAt(CurrentEvent, CurrentFrame);
    if (!frame) return;  // reported; the play does not start
    isPlaying = true;
    if (interpolating)
        SetFrameInterpolate(*frame, true);
    else
        SetFrame(*frame, true);
    if (AnimationContainer* c = AnimationContainer::Instance()) {
        c->AddAnimation2D(this);
        c->Refresh(this);  // a play restarted during the pass keeps its slot: give it the new clock
    }
    Started.Raise(this);
}

// --- stop
// -------------------------------------------------------------------------------------------

void Animation2D::Stop(bool SendSignal) {
    isPlaying = false;
    if (AnimationContainer* c = AnimationContainer::Instance()) c->RemoveAnimation2D(this);
    ClearEvent();
    if (SendSignal) Finished.Raise(this);
}

void Animation2D::SetEvent(int frameNo, const Animation2DEventHandler& handler) {
    eventFrame = frameNo;
    eventHandler = handler;
}

void Animation2D::ClearEvent() {
    eventFrame = -100;
    eventHandler = Animation2DEventHandler();
}

bool Animation2D::RunFrameEvent() {
    // The handler runs from a copy, which keeps a lambda's captures alive when the handler clears
    // or replaces the stored one (any stop does).
    const Animation2DEventHandler handler = eventHandler;
    const LifeGuard guard(this);
    const uint32_t play = plays_;
    handler(this);
    return guard.alive && !destroyed() && plays_ == play;
}

// --- clocks
// -----------------------------------------------------------------------------------------

void Animation2D::SwitchClockMode(bool interpolating) {
    if (interpolating) {
        // Frame mode's elapsed time is the time since the current frame was reached.
        clockOrigin_ = CurrentFrame;
    } else {
        // Interpolation mode's elapsed time counts from the clock's origin frame.
        const float done = currentFps * static_cast<float>(std::abs(CurrentFrame - clockOrigin_));
        if (std::isfinite(done)) elapsedTime = std::max(0.0f, elapsedTime - done);
        clockOrigin_ = CurrentFrame;
    }
    lastTickInterpolated_ = interpolating;
}

void Animation2D::EndOfClip(int lastShown) {
    CurrentFrame = lastShown;
    const Animation2DEvent* e = CurrentEventPtr();
    if (e && e->HideAfterStop()) Hide();
    Stop(true);
}

void Animation2D::TickInterpolated() {
    elapsedTime += Time::deltaTime();
    if (!isPlaying) return;
    const Animation2DEvent* e = CurrentEventPtr();
    if (!e) {
        FrameAt(CurrentEvent, 0);
        Stop(false);
        return;
    }
    const int count = e->FrameCount();
    const bool forward = GoForward();
    int steps = 0;
    if (currentFps > 0 && std::isfinite(currentFps)) {
        const float s = std::trunc(elapsedTime / currentFps);
        steps = s > static_cast<float>(count + 1) ? count + 1 : static_cast<int>(s);
    }
    const int n = forward ? clockOrigin_ + steps : clockOrigin_ - steps;
    if (n == CurrentFrame) {
        InterpolateFramePosition();
        return;
    }
    CurrentFrame = n;
    if (n >= 0 && n < count) {
        if (n == eventFrame && eventHandler && !RunFrameEvent()) return;
        SetFrameInterpolate((*e->Frames)[static_cast<std::size_t>(n)], true);
        return;
    }
    if (e->Loop() && count > 0) {
        CurrentFrame = forward ? 0 : count - 1;
        elapsedTime = 0;
        clockOrigin_ = CurrentFrame;
        SetFrameInterpolate((*e->Frames)[static_cast<std::size_t>(CurrentFrame)], true);
        Finished.Raise(this);
        return;
    }
    EndOfClip(forward ? std::max(count - 1, 0) : 0);
}

// --- autoplay, pause and resume
// ---------------------------------------------------------------------

void Animation2D::Start() {
    if (Autoplay) Play(CurrentEvent);
}

float Animation2D::ElapsedTime() const {
    if (const AnimationContainer* c = container_.get()) return c->ElapsedOf(this);
    return elapsedTime;
}

void Animation2D::OnDestroy() {
    isPlaying = false;
    woke_ = false;
    // Leaves at once, also during the pass (which then skips the slot); never creates a
    // container: the scene may be closing.
    if (AnimationContainer* c = container_.get()) c->Forget(this);
}

Animation2D::~Animation2D() {
    for (LifeGuard* g = guard_; g; g = g->outer) g->alive = false;
    if (AnimationContainer* c = container_.get()) c->Forget(this);
}

void Animation2D::OnPause(const std::any&) {
#ifndef NDEBUG
    Debug::Log("Animation2D paused");
#endif
    isPaused = true;
    WasPlaying = isPlaying;
    WasHidden = !gameObject()->activeInHierarchy();
    Stop(false);
    if (!WasHidden)
        if (auto* r = GetComponent<MeshRenderer>()) r->SetEnabled(false);
}

void Animation2D::OnResume(const std::any&) {
#ifndef NDEBUG
    Debug::Log("Animation2D resumed");
#endif
    isPaused = false;
    if (!WasHidden) {
        if (auto* r = GetComponent<MeshRenderer>()) r->SetEnabled(true);
        Show();
    }
    if (WasPlaying) Play(CurrentEvent);
}

// --- visibility
// -------------------------------------------------------------------------------------

void Animation2D::Show() { gameObject()->SetActive(true); }
void Animation2D::Hide() { gameObject()->SetActive(false); }

void Animation2D::EnableAndShow() {
    if (Renderer* r = FindRenderer()) r->SetEnabled(true);
}

void Animation2D::DisableAndHide() {
    if (Renderer* r = FindRenderer()) r->SetEnabled(false);
}

}  // namespace hop
