// Animation2D: data, initialisation, the quad mesh and frame display.
#include "hop/sprite/animation2d.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "hop/platform/base/debug.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/data/reflect.h"
#include "hop/platform/render/material.h"
#include "hop/platform/render/mesh.h"
#include "hop/platform/render/renderer.h"
#include "hop/sprite/animation_asset.h"
#include "hop/sprite/quad_layout.h"

namespace hop {

HOP_REGISTER_COMPONENT(Animation2D)

namespace {
// The "?" lets an error line be built for a component that has no object.
std::string ObjectName(const Component& c) {
    return c.gameObject() ? c.gameObject()->name : std::string("?");
}
}  // namespace

// Visits the base class's fields, then the settings. Playback state such as isPlaying and the
// elapsed clock is not visited here.
void Animation2D::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("EventsAsset", EventsAsset);
    v("CurrentFrame", CurrentFrame);
    v("CurrentEvent", CurrentEvent);
    v("Autoplay", Autoplay);
    v("Winding", Winding);
    v("LocalTransform", LocalTransform);
    v("Interpolate", Interpolate);
    v("trans", trans);
    v("currentFps", currentFps);
    v("stayOnPosition", stayOnPosition);
}

// --- records
// --------------------------------------------------------------------------------------

const Animation2DFrame* Animation2D::CurrentFramePtr() const {
    const Animation2DEvent* e = CurrentEventPtr();
    // The range is tested on each call because CurrentFrame is a public field and SetFrame(int,
    // bool) stores an index before checking it.
    if (!e || CurrentFrame < 0 || CurrentFrame >= e->FrameCount()) return nullptr;
    return &(*e->Frames)[static_cast<std::size_t>(CurrentFrame)];
}

const Animation2DFrame* Animation2D::NextFramePtr() const {
    const Animation2DEvent* e = CurrentEventPtr();
    if (!e || e->FrameCount() == 0) return nullptr;
    // In a clip of 10 frames, frame 9 gives clamp(10, 0, 9) = 9. The empty clip is turned away
    // above because the upper bound would be -1, below the lower one.
    int next = std::clamp(CurrentFrame + 1, 0, e->FrameCount() - 1);
    return &(*e->Frames)[static_cast<std::size_t>(next)];
}

// Playing backwards, frame 0 is followed by itself, so a glide has the same pivot at both ends
// there.
const Animation2DFrame* Animation2D::FollowingFramePtr() const {
    if (GoForward()) return NextFramePtr();
    const Animation2DEvent* e = CurrentEventPtr();
    if (!e || e->FrameCount() == 0) return nullptr;
    int next = std::clamp(CurrentFrame - 1, 0, e->FrameCount() - 1);
    return &(*e->Frames)[static_cast<std::size_t>(next)];
}

// Checks the asset, then the clip, then the frame, because each check reads what the previous one
// established. Unlike CurrentFramePtr it reports what is wrong, so it suits explicit requests
// rather than queries that may fail quietly.
const Animation2DFrame* Animation2D::FrameAt(int evt, int frame) const {
    if (!EventsAsset) {
        Debug::LogError("[Animation2D] " + ObjectName(*this) + " has no EventsAsset");
        return nullptr;
    }
    if (evt < 0 || evt >= EventsAsset->EventCount()) {
        Debug::LogError("[Animation2D] " + ObjectName(*this) + ": clip " + std::to_string(evt) +
                        " is out of range (the asset has " +
                        std::to_string(EventsAsset->EventCount()) + " clips)");
        return nullptr;
    }
    const Animation2DEvent& e = EventsAsset->Events[static_cast<std::size_t>(evt)];
    if (frame < 0 || frame >= e.FrameCount()) {
        Debug::LogError("[Animation2D] " + ObjectName(*this) + ": frame " + std::to_string(frame) +
                        " of clip " + std::to_string(evt) + " is out of range (the clip has " +
                        std::to_string(e.FrameCount()) + " frames)");
        return nullptr;
    }
    return &(*e.Frames)[static_cast<std::size_t>(frame)];
}

const Animation2DFrame* Animation2D::GetCurrentFrameSafe() {
    if (!EventsAsset) return nullptr;
    if (EventsAsset->EventCount() == 0) {
        Debug::LogError("[Animation2D] " + ObjectName(*this) + ": the asset has no clips");
        return nullptr;
    }
    // The clamped indexes are written back to the members, so calling this can change which clip
    // and frame are current. The count is tested first because std::clamp needs an upper bound no
    // lower than 0.
    CurrentEvent = std::clamp(CurrentEvent, 0, EventsAsset->EventCount() - 1);
    const Animation2DEvent& e = EventsAsset->Events[static_cast<std::size_t>(CurrentEvent)];
    if (e.FrameCount() == 0) {
        Debug::LogError("[Animation2D] " + ObjectName(*this) + ": clip " +
                        std::to_string(CurrentEvent) + " has no frames");
        return nullptr;
    }
    CurrentFrame = std::clamp(CurrentFrame, 0, e.FrameCount() - 1);
    return &(*e.Frames)[static_cast<std::size_t>(CurrentFrame)];
}

// --- initialisation
// -------------------------------------------------------------------------------

void Animation2D::Awake() {
    // Set even when initialisation fails, as it records only that Awake ran.
    woke_ = true;
    if (!initialized) Initialize();
}

void Animation2D::Initialize() {
    // An attempt that found no MeshFilter leaves `initialized` false, so a later call tries again.
    if (!initialized) InitializeNow();
}

void Animation2D::ForceInitialize() { InitializeNow(); }

void Animation2D::InitializeNow() {
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter) {
        Debug::LogError("[Animation2D] " + ObjectName(*this) + " has no MeshFilter");
        return;
    }
    annMeshFilter = filter;
    // Has to come before annMesh is replaced: the quad last shown may exist only in the old mesh,
    // and afterwards it could no longer be copied from there.
    SyncQuadCopy();
    annMesh = filter->mesh;
    // A mesh loaded from assets/ is shared by every object that names it: take a copy of our own
    // so that frames never write into other objects' meshes.
    if (annMesh && !annMesh->assetName.empty()) {
        auto own = std::make_shared<Mesh>(ObjectName(*this));
        own->vertices = annMesh->vertices;
        own->uv = annMesh->uv;
        own->colors = annMesh->colors;
        own->triangles = annMesh->triangles;
        own->bounds = annMesh->bounds;
        // The component and the filter must share the copy, otherwise frames would be written into
        // a mesh the filter does not hold.
        annMesh = own;
        filter->mesh = own;
    }
    // A transform assigned earlier is kept; the object's own is only the default.
    if (!trans) trans = transform();
    initialized = true;
}

// --- mesh
// -----------------------------------------------------------------------------------------

void Animation2D::InitAnimationMesh() {
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter) filter = gameObject()->AddComponent<MeshFilter>();
    annMeshFilter = filter;
    // Fetches the last quad out of the old mesh, so that the new mesh starts with it instead of
    // stale corners.
    SyncQuadCopy();
    annMesh = std::make_shared<Mesh>(ObjectName(*this));
    filter->mesh = annMesh;
    annMesh->Clear();
    // The lists a frame change writes first, so that they tend to sit next to each other.
    annMesh->SetVertices(vertices.data(), vertices.size());
    annMesh->SetUVs(uvs.data(), uvs.size());
    // `faces` is all zeros until a winding has been chosen; SetWindingOrder below puts the proper
    // list on the mesh.
    annMesh->SetTriangles(faces.data(), faces.size());
    annMesh->SetColors(colors.data(), colors.size());
    SetWindingOrder(Winding);
    // Any colour set before this call is lost, both in `color` and in the four vertex colours.
    SetColor(Color::white());
    offset = Vector3::zero();
}

// Takes the mesh as given: unlike InitializeNow it makes no copy of an asset mesh, so frames shown
// later are written into the caller's mesh.
void Animation2D::SetMesh(std::shared_ptr<Mesh> mesh) {
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter) {
        Debug::LogError("[Animation2D] " + ObjectName(*this) + " has no MeshFilter");
        return;
    }
    SyncQuadCopy();
    annMesh = std::move(mesh);
    annMeshFilter = filter;
    filter->mesh = annMesh;
}

void Animation2D::SetColor(Color c) {
    // Without a mesh the colour is only stored in the component.
    color = c;
    colors.fill(c);
    if (annMesh) annMesh->SetColors(colors.data(), colors.size());
}

void Animation2D::CalcEdges() {
    // Y points up here: a quad 4 wide and 2 high gets topLeft (-2, 1) and bottomRight (2, -1).
    topLeft = Vector2{width * -0.5f, height * 0.5f};
    bottomRight = Vector2{width * 0.5f, height * -0.5f};
}

void Animation2D::DumpVertexes() {
#ifndef NDEBUG
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter) {
        Debug::LogError("[Animation2D] " + ObjectName(*this) + " has no MeshFilter");
        return;
    }
    if (!filter->mesh) return;
    // Lists the mesh on the filter, not annMesh, and only in builds without NDEBUG.
    for (std::size_t i = 0; i < filter->mesh->vertices.size(); ++i) {
        std::ostringstream line;
        line << i << ": " << filter->mesh->vertices[i];
        Debug::Log(line.str());
    }
#endif
}

// --- frame display
// --------------------------------------------------------------------------------

void Animation2D::ReportMaterial(const Animation2DFrame& frame) const {
    if (!EventsAsset)
        Debug::LogError("[Animation2D] " + ObjectName(*this) + " has no EventsAsset");
    else
        Debug::LogError("[Animation2D] " + ObjectName(*this) + ": material " +
                        std::to_string(frame.MaterialIndex) + " is out of range (the asset has " +
                        std::to_string(EventsAsset->Materials.size()) + " materials)");
}

// Leaves CurrentFrame and CurrentEvent alone, so code that works from the indexes, such as
// FollowingFramePtr, still refers to the earlier frame.
void Animation2D::SetFrame(const Animation2DFrame& frame, bool SendSignal) {
    ShowFrame(frame, SendSignal, true);
}

void Animation2D::SetFrame() {
    if (const Animation2DFrame* f = FrameAt(CurrentEvent, CurrentFrame)) ShowFrame(*f, false, true);
}

void Animation2D::SetFrame(int frame) { SetFrame(frame, true); }

void Animation2D::SetFrame(int frame, bool SendSignal) {
    // Stored before the lookup, so after an error line CurrentFrame holds the rejected index.
    CurrentFrame = frame;
    if (const Animation2DFrame* f = FrameAt(CurrentEvent, CurrentFrame))
        ShowFrame(*f, SendSignal, true);
}

void Animation2D::SetFrame(int evt, int frame) { SetFrame(evt, frame, true); }

void Animation2D::SetFrame(int evt, int frame, bool sendSignal) {
    // The clip has to be set first, because the call below looks the frame up in CurrentEvent.
    CurrentEvent = evt;
    SetFrame(frame, sendSignal);
}

void Animation2D::ShowFrameKeepMaterial(int frame) {
    CurrentFrame = frame;
    if (const Animation2DFrame* f = FrameAt(CurrentEvent, CurrentFrame))
        ShowFrame(*f, false, false);
}

// How far the clock has moved from the current frame towards the following one. The clock runs
// from clockOrigin_, so the time of the frames already passed is subtracted: at 0.1 seconds a
// frame, origin 2, frame 5 and 0.34 seconds elapsed, (0.34 - 0.3) / 0.1 = 0.4. The absolute value
// makes backward play count the same way.
float Animation2D::InterpolationFraction() const {
    // Written as a negation so that NaN is caught along with zero and negative times, none of
    // which can be divided by usefully.
    if (!(currentFps > 0) || std::isinf(currentFps)) return 0;
    const int steps = std::abs(CurrentFrame - clockOrigin_);
    return (ElapsedTime() - currentFps * static_cast<float>(steps)) / currentFps;
}

void Animation2D::InterpolateFramePosition() {
    const Animation2DFrame* frame = CurrentFramePtr();
    const Animation2DFrame* next = FollowingFramePtr();
    if (!frame || !next) return;
    const Vector3 a = PivotOf(*frame), b = PivotOf(*next);
    currentPosition = Vector3::Lerp(a, b, InterpolationFraction());
    // currentPosition now holds the position itself, so it must not be read back from the
    // transform.
    positionFromTransform_ = false;
    Transform* t = FrameTransform();
    // Keeps the transform's own z, so the glide moves the object in x and y only.
    currentPosition.z = t->localPosition().z;
    t->SetLocalPosition(currentPosition);
}

void Animation2D::SetFrameInterpolate(const Animation2DFrame& frame, bool SendSignal) {
    if (!annMesh) InitAnimationMesh();
    ApplyWinding(frame);
    // The target is found from CurrentFrame, not from `frame`, so the caller should have made
    // `frame` current first. Without a target, `b` equals `a` and the object rests on the frame's
    // pivot.
    const Animation2DFrame* next = FollowingFramePtr();
    const Vector3 a = PivotOf(frame), b = next ? PivotOf(*next) : a;
    currentPosition = Vector3::Lerp(a, b, InterpolationFraction());
    positionFromTransform_ = false;
    Transform* t = FrameTransform();
    currentPosition.z = t->localPosition().z;
    t->SetLocalPosition(currentPosition);
    UpdateUVs(frame.uvRect);
    // The quad is centred on Correct whatever LocalTransform says, as the stage movement is
    // carried by the transform above.
    SetFrameSize(frame.ptRect, frame.Correct);
    shownFrame_ = true;
    // Raised last because a handler may destroy this component; no member is touched after it.
    if (SendSignal) FrameChanged.Raise(this);
}

}  // namespace hop
