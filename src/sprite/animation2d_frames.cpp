// Animation2D: showing a frame, and frame mode's advance from one frame to the next: the path
// every playing sprite takes at each frame change, kept in one file so that it compiles as one.
#include <cstdint>
#include <cstring>

#include "hop/platform/base/debug.h"
#include "hop/platform/base/time.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/math/track.h"
#include "hop/platform/render/material.h"
#include "hop/platform/render/mesh.h"
#include "hop/platform/render/renderer.h"
#include "hop/sprite/animation2d.h"
#include "hop/sprite/animation_asset.h"
#include "hop/sprite/quad_layout.h"

namespace hop {

// The guard's address stays in the component only while the guard lives (its destructor takes it
// out, or the component is gone), which the compiler cannot see.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
Animation2D::LifeGuard::LifeGuard(Animation2D* a) : owner(a), outer(a->guard_) { a->guard_ = this; }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

Animation2D::LifeGuard::~LifeGuard() {
    if (alive) owner->guard_ = outer;
}

// --- showing a frame
// --------------------------------------------------------------------------------------------

const Animation2DEvent* Animation2D::CurrentEventPtr() const {
    if (!EventsAsset || CurrentEvent < 0 || CurrentEvent >= EventsAsset->EventCount())
        return nullptr;
    return &EventsAsset->Events[static_cast<std::size_t>(CurrentEvent)];
}

Renderer* Animation2D::FindRenderer() {
    Renderer* r = renderer_.get();
    if (!r || r->gameObject() != gameObject()) [[unlikely]] {
        r = GetComponent<Renderer>();
        renderer_ = r;
    }
    return r;
}

namespace {
// An index list into the mesh, in place when it holds one triangle pair.
inline void WriteTriangles(Mesh& mesh, const std::array<int, 6>& f) {
    auto& t = mesh.triangles;
    if (t.size() == f.size()) [[likely]]
        std::memcpy(t.data(), f.data(), sizeof f);  // a fixed size: two moves, no call
    else
        mesh.SetTriangles(f.data(), f.size());
}
}  // namespace

void Animation2D::SetWindingOrder(WindingMode order) {
    Winding = order;
    if (annMesh) WriteTriangles(*annMesh, Faces[static_cast<std::size_t>(order)]);
}

namespace {
// A quad's texture coordinates or corners into the component's copy and into the mesh's list (in
// place when that holds four entries).
template <class Quad, class T, class List>
void StoreQuad(const Quad& q, std::array<T, 4>& own, List* list) {
    q.StoreTo(own.data());
    if (!list) return;
    if (list->size() == own.size())
        q.StoreTo(list->data());
    else
        list->assign(own.begin(), own.end());
}

void StoreUVs(const QuadUVs& q, std::array<Vector2, 4>& own, Mesh* mesh) {
    StoreQuad(q, own, mesh ? &mesh->uv : nullptr);
}

// The corners likewise; the mesh's bounds are those of the four corners.
void StoreCorners(const QuadCorners& c, std::array<Vector3, 4>& own, Mesh* mesh) {
    StoreQuad(c, own, mesh ? &mesh->vertices : nullptr);
    if (!mesh) return;
    Vector3 mn, mx;
    c.MinMax(mn, mx);
    mesh->bounds.SetMinMax(mn, mx);
}

// Moves `t` unless it is there already (bit for bit): an unchanged pose keeps the transform's
// caches and version.
void MoveTo(Transform* t, const Vector3& p) {
    if (!SameBits(t->localPosition(), p)) t->SetLocalPosition(p);
}
}  // namespace

void Animation2D::SyncQuadCopy() {
    if (!quadInMesh_) return;
    quadInMesh_ = false;
    const Mesh* m = annMesh.get();
    if (!m || m->vertices.size() != vertices.size() || m->uv.size() != uvs.size()) return;
    std::memcpy(vertices.data(), m->vertices.data(), sizeof vertices);
    std::memcpy(uvs.data(), m->uv.data(), sizeof uvs);
}

void Animation2D::UpdateUVs(const Rect& r) {
    SyncQuadCopy();
    StoreUVs(QuadUVs(r, Winding), uvs, annMesh.get());
}

void Animation2D::SetFrameSize(const Rect& ptRect, const Vector2& framePos) {
    SyncQuadCopy();
    StoreCorners(QuadCorners(ptRect, framePos), vertices, annMesh.get());
}

void Animation2D::SetFrameSize(const Rect& ptRect) { SetFrameSize(ptRect, Vector2{0, 0}); }
void Animation2D::SetFrameSizeNoCorrect(const Rect& ptRect) { SetFrameSize(ptRect, Vector2{0, 0}); }

Vector3 Animation2D::PivotOf(const Animation2DFrame& frame) const {
    Vector2 p = frame.FramePos - frame.Correct;
    return Vector3{p.x, p.y, 0};
}

void Animation2D::ApplyWinding(const Animation2DFrame& frame) {
    // The bit is read from the frame shown (callers pass the current frame).
    const WindingMode w = frame.Winding();
    if (w == Winding) return;
    Winding = w;
    if (annMesh) WriteTriangles(*annMesh, Faces[static_cast<std::size_t>(w)]);
}

void Animation2D::ShowQuad(const Animation2DFrame& frame) {
    Mesh* mesh = annMesh.get();
    const Animation2DFrame::Quad* q = frame.PrecomputedQuad();
    if (q && frame.Winding() == Winding && mesh && mesh->uv.size() == uvs.size() &&
        mesh->vertices.size() == vertices.size()) [[likely]] {
        // The frame's own quad, copied into the mesh in fixed-size blocks.
        const int k = LocalTransform ? 0 : 1;
        std::memcpy(mesh->uv.data(), q->uv.data(), sizeof q->uv);
        std::memcpy(mesh->vertices.data(), q->corners[k].data(), sizeof q->corners[k]);
        mesh->bounds = q->bounds[k];
        quadInMesh_ = true;
        return;
    }
    ShowQuadFromFields(frame);
}

void Animation2D::ShowQuadFromFields(const Animation2DFrame& frame) {
    // Both lists are written whole: nothing to bring up to date first.
    quadInMesh_ = false;
    Mesh* mesh = annMesh.get();
    StoreUVs(QuadUVs(frame.uvRect, Winding), uvs, mesh);
    StoreCorners(QuadCorners(frame.ptRect, LocalTransform ? frame.Correct : frame.FramePos),
                 vertices, mesh);
}

Vector3 Animation2D::CurrentPosition() const {
    if (!positionFromTransform_) return currentPosition;
    return const_cast<Animation2D*>(this)->FrameTransform()->localPosition();
}

Transform* Animation2D::FrameTransform() {
    // Nearly every sprite's `trans` is unset or names its own transform, which lives as long as
    // the component: recognised by the handle's anchor, without reading through it.
    if (trans.anchor() == ownTransAnchor_) return transform();
    Transform* t = trans ? trans.get() : transform();
    if (t == transform()) ownTransAnchor_ = trans.anchor();
    return t;
}

void Animation2D::ShowFrame(const Animation2DFrame& frame, bool sendSignal, bool setMaterial) {
    if (setMaterial) {
        const AnimationAsset* asset = EventsAsset.get();
        const int index = frame.MaterialIndex;
        if (!asset || index < 0 || index >= static_cast<int>(asset->Materials.size()))
            [[unlikely]] {
            ReportMaterial(frame);
            return;
        }
        Renderer* r = renderer_.get();
        if (!r || r->gameObject() != gameObject()) [[unlikely]]
            r = FindRenderer();
        if (r) {
            const auto& m = asset->Materials[static_cast<std::size_t>(index)];
            if (r->sharedMaterial != m) r->sharedMaterial = m;
        }
    }
    // A component added at run time that never built its quad gets one now rather than failing.
    if (!annMesh) InitAnimationMesh();
    ApplyWinding(frame);
    // A sprite that stays where it is reads its transform only when asked for its position.
    positionFromTransform_ = LocalTransform && !stayOnPosition;
    if (!LocalTransform)
        currentPosition = PivotOf(frame);
    else if (stayOnPosition)
        MoveTo(FrameTransform(), currentPosition = PivotOf(frame));
    ShowQuad(frame);
    shownFrame_ = true;
    if (sendSignal) FrameChanged.Raise(this);
}

// --- frame mode
// ------------------------------------------------------------------------------------------------

void Animation2D::Tick() {
    const bool interpolating = Interpolate && CanInterpolate();
    if (interpolating != lastTickInterpolated_) SwitchClockMode(interpolating);
    if (interpolating)
        TickInterpolated();
    else
        TickFrames();
}

void Animation2D::TickFrames() {
    elapsedTime += Time::deltaTime();
    // A frame time of 0 (or less) would never use up the elapsed time: advance once per tick.
    const bool oncePerTick = !(currentFps > 0);
    const LifeGuard guard(this);
    // The frame time is the clock's pass: one frame a pass, the time beyond it kept.
    while (PassDue(elapsedTime, currentFps) && isPlaying) {
        const uint32_t play = plays_;
        // An advance that ran handlers may have freed the sprite or started a new play that owns
        // the clock.
        if (!NextFrame() && (!guard.alive || destroyed() || plays_ != play)) return;
        ConsumePass(elapsedTime, currentFps);
        if (oncePerTick) break;
    }
}

bool Animation2D::NextFrame() {
    const Animation2DEvent* e = CurrentEventPtr();
    if (!e) {
        FrameAt(CurrentEvent, 0);  // reports it
        Stop(false);
        return false;
    }
    const int count = e->FrameCount();
    const bool forward = GoForward();
    CurrentFrame += forward ? 1 : -1;
    if (CurrentFrame >= 0 && CurrentFrame < count) {
        if (CurrentFrame == eventFrame && eventHandler) {
            if (RunFrameEvent())
                SetFrame(CurrentFrame);  // the handler may have changed the clip or the frame
            return false;
        }
        // Showing a frame calls out only through FrameChanged (nothing else it does runs code
        // of others).
        const bool quiet = FrameChanged.Empty();
        ShowFrame((*e->Frames)[static_cast<std::size_t>(CurrentFrame)], true, true);
        return quiet;
    }
    if (e->Loop() && count > 0) {
        CurrentFrame = forward ? 0 : count - 1;
        ShowFrame((*e->Frames)[static_cast<std::size_t>(CurrentFrame)], true, true);
        Finished.Raise(this);
        return false;
    }
    EndOfClip(forward ? std::max(count - 1, 0) : 0);
    return false;
}

}  // namespace hop
