/*
 * Steps an angle or a point towards its destination, plays a sprite clip to its end, and shows or
 * hides a sprite. The rotation and the clip look their sprite up through a reference that may have
 * gone null, and end when it has. The clip keyframe is driven by the sprite's Finished signal,
 * which clears the Playing flag that its Update returns.
 */
#include "hop/animate/sprite_keyframes.h"

#include <cmath>

#include "hop/platform/base/time.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/math/mathf.h"

namespace hop {

using animate_detail::Live;

void AnnRotateToKeyFrame::Start() {
    Elapsed = 0;
    Current = StartPos;
}

bool AnnRotateToKeyFrame::Update() {
    Animation2D* sprite = Live(Source, "AnnRotateToKeyFrame", "its Animation2D");
    if (!sprite) return false;
    const float step = Time::deltaTime() * Speed;
    Elapsed += step;
    // Takes a share of what is left, so the turn slows down: from 0 to 90 with a step of 0.1 it
    // reaches 9, then 17.1. Angles are plain numbers here, so 350 to 10 turns back through 180.
    Current = Mathf::Lerp(Current, Destination, step);
    bool running = true;
    if (std::fabs(Current - Destination) < MinArrivalDistance) {
        Current = Destination;
        running = false;
    }
    Transform* t = sprite->transform();
    Vector3 e = t->localEulerAngles();
    t->SetLocalEulerAngles(Vector3{e.x, e.y, Current});
    sprite->SetFrame();
    return running;
}

bool MoveToAnimation2DKeyFrame::Update() {
    Elapsed += Time::deltaTime() * Speed;
    // Clamped so that a long last frame cannot carry the point past Destination.
    const float t = Mathf::Clamp01(Elapsed);
    TargetPos = Vector2{Mathf::LerpUnclamped(StartPos.x, Destination.x, t),
                        Mathf::LerpUnclamped(StartPos.y, Destination.y, t)};
    if ((TargetPos - Destination).magnitude() < MinArrivalDistance) {
        TargetPos = Destination;
        return false;
    }
    return true;
}

PlayAnimation2DKeyFrame::~PlayAnimation2DKeyFrame() {
    // Never leave a handler bound to this keyframe on a sprite that outlives it.
    if (Animation2D* sprite = Source.get()) sprite->Finished.Unsubscribe(Own());
}

void PlayAnimation2DKeyFrame::Start() {
    Animation2D* sprite = Live(Source, "PlayAnimation2DKeyFrame", "its Animation2D");
    if (!sprite) {
        Playing = false;
        return;
    }
    // Playing is set and the handler subscribed before Play, so a Finished raised during Play
    // would still end the keyframe.
    Playing = true;
    if (frameNo >= 0 && handler) sprite->SetEvent(frameNo, handler);
    sprite->Finished.Subscribe(Own());
    sprite->Play(EventName);
}

void PlayAnimation2DKeyFrame::OnAnimationFinished(Animation2D* source) {
    // Unsubscribed after one signal, so later plays of the same sprite do not call this keyframe.
    if (source) source->Finished.Unsubscribe(Own());
    Playing = false;
}

void PlayAnimation2DKeyFrame::Stop() {
    if (Animation2D* sprite = Source.get()) sprite->Stop(true);
    // Also covers a destroyed sprite, which can send no Finished.
    Playing = false;
}

void SetVisibleAnimation2D::Execute() {
    Animation2D* sprite = Live(Source, "SetVisibleAnimation2D", "its Animation2D");
    if (!sprite) return;
    if (IsVisible)
        sprite->Show();
    else
        sprite->Hide();
}

}  // namespace hop
