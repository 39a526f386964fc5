/*
 * Runs the value tweens of game objects. The static Tween functions forward to the current
 * engine's TweenSystem and do nothing, or report none running, when there is no such system. Start
 * records the object's present value and the target in a list, and OnUpdate advances each entry
 * once per call, writes the eased value to the transform and drops the entries that are done.
 * Start removes an object's entry of the same kind before adding one, so an object has at most one
 * entry per kind.
 */
#include "hop/platform/tween/tween_system.h"

#include <algorithm>
#include <cmath>

#include "hop/platform/base/time.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/math/equations.h"
#include "hop/platform/math/mathf.h"
#include "hop/platform/runtime/engine.h"

namespace hop {

HOP_REGISTER_SYSTEM(TweenSystem)

TweenSystem::TweenSystem() { tweens_.reserve(64); }

TweenSystem* TweenSystem::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<TweenSystem>() : nullptr;
}

// Any space other than World reads the local value. Write makes the same choice, so the start
// value and the written values are in the same space.
Vector3 TweenSystem::Read(const Running& r, Transform& t) const {
    const bool local = r.space != Space::World;
    switch (r.kind) {
        case TweenKind::Move:
            return local ? t.localPosition() : t.position();
        case TweenKind::Rotate:
            return local ? t.localEulerAngles() : t.eulerAngles();
        case TweenKind::Scale:
            return t.localScale();
    }
    return {};
}

void TweenSystem::Write(const Running& r, Transform& t, float eased) const {
    // Unclamped because an easing may leave the 0 to 1 range: from 0 to 10, an eased value of -0.1
    // gives -1, the small move backwards.
    const Vector3 v = Vector3::LerpUnclamped(r.track.from, r.track.to, eased);
    const bool local = r.space != Space::World;
    switch (r.kind) {
        case TweenKind::Move:
            local ? t.SetLocalPosition(v) : t.SetPosition(v);
            break;
        case TweenKind::Rotate:
            local ? t.SetLocalEulerAngles(v) : t.SetEulerAngles(v);
            break;
        case TweenKind::Scale:
            t.SetLocalScale(v);
            break;
    }
}

void TweenSystem::Start(GameObject* go, TweenKind kind, Vector3 target, float time,
                        TweenOptions options) {
    if (!go || go->destroyed()) return;
    // The old tween goes first, and the object stays where that tween left it, so the new one
    // starts from there without a jump.
    Stop(go, false, kind);
    Running r{};
    r.target = go;
    // The key is only compared, to match entries to an object; the object itself is reached
    // through target, which Advance checks for null.
    r.key = go;
    r.kind = kind;
    r.space = options.space;
    r.track.SetEase(options.ease);
    r.track.loop = options.loop;
    Vector3& from = r.track.from;
    from = Read(r, *go->transform());
    r.track.to = target;
    // From 350 to 10 degrees the difference is +20, so the end is stored as 370 and the lerp
    // passes through 360 instead of turning back by 340.
    if (kind == TweenKind::Rotate)  // each angle the short way round
        for (int i = 0; i < 3; ++i) r.track.to[i] = from[i] + Mathf::DeltaAngle(from[i], target[i]);
    r.track.duration = time;
    Engine* e = Engine::Current();
    // Inside a frame the number is kept so that Advance skips this tween for the rest of that
    // frame. Outside one, -1 lets the next update move it.
    r.startFrame = e && e->inFrame() ? Time::frameCount() : -1;
    // Written as a negated test so that NaN also counts as no time, along with zero and negative
    // values.
    if (!(time > 0)) {  // no time: there at once
        Write(r, *go->transform(), 1.0f);
        if (options.loop == LoopType::None) return;
        // A looping tween without time stays in the list with duration 0, and Advance then writes
        // the target on every update until it is stopped.
        r.track.duration = 0;
    }
    tweens_.push_back(r);
}

void TweenSystem::Stop(const GameObject* go, bool allKinds, TweenKind kind) {
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                                 [&](const Running& r) {
                                     return r.key == go && (allKinds || r.kind == kind);
                                 }),
                  tweens_.end());
}

bool TweenSystem::IsRunning(const GameObject* go, TweenKind kind) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const Running& r) { return r.key == go && r.kind == kind && r.target; });
}

// Returns whether the tween stays in the list; false makes OnUpdate drop it.
bool TweenSystem::Advance(Running& r, float dt) {
    GameObject* go = r.target.get();
    if (!go) return false;
    // Returning before the track advances means that time spent inactive is not counted, and the
    // tween resumes from the same progress.
    if (r.startFrame == Time::frameCount() || !go->activeInHierarchy()) return true;
    Transform& t = *go->transform();
    Track<Vector3>& track = r.track;
    if (track.duration <= 0) {
        Write(r, t, 1.0f);
        return track.loop != LoopType::None;
    }
    if (track.Advance(dt)) {
        Write(r, t, Tween::Evaluate(track.ease(), track.Progress()));
        return true;
    }
    // End of a pass: land exactly on its end value, then repeat (a loop snaps back to the start)
    // or finish.
    Write(r, t, track.EndProgress());
    if (!track.EndPass()) return false;
    if (track.loop == LoopType::Loop) Write(r, t, 0.0f);
    return true;
}

void TweenSystem::OnUpdate() {
    const float dt = Time::deltaTime();
    // Index loop with compaction; tweens finished or orphaned are removed.
    std::size_t keep = 0;
    // Entries that stay are moved down over the dropped ones, which keeps their order in one pass.
    // If the middle one of three ends, the third moves to slot 1, keep ends at 2 and the last slot
    // is erased.
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        if (!Advance(tweens_[i], dt)) continue;
        if (keep != i) tweens_[keep] = std::move(tweens_[i]);
        ++keep;
    }
    tweens_.erase(tweens_.begin() + static_cast<std::ptrdiff_t>(keep), tweens_.end());
}

// --- Tween --------------------------------------------------------------------------------------

void Tween::MoveTo(GameObject* go, Vector3 position, float time, TweenOptions options) {
    if (TweenSystem* s = TweenSystem::Current())
        s->Start(go, TweenKind::Move, position, time, options);
}

void Tween::RotateTo(GameObject* go, Vector3 eulerAngles, float time, TweenOptions options) {
    if (TweenSystem* s = TweenSystem::Current())
        s->Start(go, TweenKind::Rotate, eulerAngles, time, options);
}

void Tween::ScaleTo(GameObject* go, Vector3 scale, float time, TweenOptions options) {
    if (TweenSystem* s = TweenSystem::Current())
        s->Start(go, TweenKind::Scale, scale, time, options);
}

void Tween::Stop(GameObject* go) {
    // The kind passed here has no effect, since true matches every kind.
    if (TweenSystem* s = TweenSystem::Current()) s->Stop(go, true, TweenKind::Move);
}

void Tween::Stop(GameObject* go, TweenKind kind) {
    if (TweenSystem* s = TweenSystem::Current()) s->Stop(go, false, kind);
}

bool Tween::IsRunning(const GameObject* go, TweenKind kind) {
    TweenSystem* s = TweenSystem::Current();
    return s && s->IsRunning(go, kind);
}

int Tween::runningCount() {
    TweenSystem* s = TweenSystem::Current();
    return s ? s->count() : 0;
}

// With start 0, change 1 and duration 1, the time argument is the progress itself and the result
// is the lerp factor that Write takes.
float Tween::Evaluate(TweenEase ease, float t) { return Equations::ChangeFloat(t, 0, 1, 1, ease); }

}  // namespace hop
