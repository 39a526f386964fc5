// Animation2D: edit-time display, display without the component, and cloning. None of these
// plays, registers with the container or raises an event.
#include "hop/platform/base/debug.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/core/scene.h"
#include "hop/platform/core/scene_manager.h"
#include "hop/platform/render/material.h"
#include "hop/platform/render/mesh.h"
#include "hop/platform/render/renderer.h"
#include "hop/sprite/animation2d.h"
#include "hop/sprite/animation_asset.h"
#include "hop/sprite/quad_layout.h"

namespace hop {

// Refreshes `trans`, then hands the current frame to the overload below. With no asset it only
// logs, and when GetCurrentFrameSafe finds no frame, what is on screen stays as it was.
void Animation2D::SetFrameInEdit() {
    trans = transform();
    if (!EventsAsset) {
        Debug::Log("[Animation2D] EventsAsset does not exists for " + gameObject()->name);
        return;
    }
    if (const Animation2DFrame* f = GetCurrentFrameSafe()) SetFrameInEdit(*f);
}

void Animation2D::SetFrameInEdit(const Animation2DFrame& frame) {
    // Without a mesh this call at most initializes the component and returns; `frame` itself is
    // not shown until a later call finds a mesh.
    if (!annMesh) {
        if (!initialized) Initialize();
        return;
    }
    trans = transform();
    // Checked before anything visible changes, so a bad index leaves material, winding, scale and
    // position alone. With two materials, indices 0 and 1 pass and 2 is refused.
    if (!EventsAsset || frame.MaterialIndex < 0 ||
        frame.MaterialIndex >= static_cast<int>(EventsAsset->Materials.size())) {
        Debug::LogError("[Animation2D] " + gameObject()->name + ": the frame's material " +
                        std::to_string(frame.MaterialIndex) + " is not in the asset");
        return;
    }
    const auto& mat = EventsAsset->Materials[static_cast<std::size_t>(frame.MaterialIndex)];
    Renderer* r = FindRenderer();
    if (r && (!r->sharedMaterial || r->sharedMaterial != mat)) SetExternalMaterialInEdit(mat);
    // Has to run before ShowQuad, which takes the frame's precomputed quad only if its winding
    // equals the component's and otherwise lays out the texture coordinates by the component's
    // winding.
    ApplyWinding(frame);
    // Any scale set on the transform is overwritten here, whether or not LocalTransform is set.
    trans->SetLocalScale(Vector3::one());
    // The pivot is FramePos minus Correct: (10, 4) less (2, 1) gives (8, 3, 0). Clearing the flag
    // below makes CurrentPosition() return this value instead of reading the transform.
    currentPosition = PivotOf(frame);
    positionFromTransform_ = false;
    if (LocalTransform) {
        // PivotOf always yields z 0, so the transform's own depth is put back before the move;
        // otherwise each edit would flatten the sprite to z 0.
        currentPosition.z = trans->localPosition().z;
        trans->SetLocalPosition(currentPosition);
    }
    ShowQuad(frame);
}

// Replaces the renderer's material only, and does nothing without a renderer. The asset keeps its
// own, which ShowFrame puts back when it next sets a material.
void Animation2D::SetExternalMaterialInEdit(std::shared_ptr<Material> newMat) {
    if (Renderer* r = FindRenderer()) r->sharedMaterial = std::move(newMat);
}

// Builds a one-frame quad directly on `go`, taking the texture rectangle from `uvRect` rather than
// from the frame. Both indices and the material are checked first, so a refused call leaves `go`
// untouched.
void Animation2D::SetFrameWithoutScript(const AnimationAsset& asset, GameObject* go, Rect uvRect,
                                        int selectedEvent, int selectedFrame) {
    if (!go) return;
    // The clip index is tested before it is used to reach that clip's frame count; keep this
    // order.
    if (selectedEvent < 0 || selectedEvent >= asset.EventCount() || selectedFrame < 0 ||
        selectedFrame >= asset.Events[static_cast<std::size_t>(selectedEvent)].FrameCount()) {
        Debug::LogError("[Animation2D] SetFrameWithoutScript: no frame " +
                        std::to_string(selectedFrame) + " in clip " +
                        std::to_string(selectedEvent) + " of " + asset.name);
        return;
    }
    const Animation2DFrame& frame = (*asset.Events[static_cast<std::size_t>(selectedEvent)]
                                          .Frames)[static_cast<std::size_t>(selectedFrame)];
    if (frame.MaterialIndex < 0 ||
        frame.MaterialIndex >= static_cast<int>(asset.Materials.size())) {
        Debug::LogError("[Animation2D] SetFrameWithoutScript: material " +
                        std::to_string(frame.MaterialIndex) + " is not in " + asset.name);
        return;
    }
    // Each successful call replaces the filter and its mesh, while an existing renderer is reused.
    if (MeshFilter* old = go->GetComponent<MeshFilter>()) DestroyImmediate(old);
    MeshFilter* filter = go->AddComponent<MeshFilter>();
    MeshRenderer* renderer = go->GetComponent<MeshRenderer>();
    if (!renderer) renderer = go->AddComponent<MeshRenderer>();
    renderer->sharedMaterial = asset.Materials[static_cast<std::size_t>(frame.MaterialIndex)];
    auto mesh = std::make_shared<Mesh>(go->name);
    filter->mesh = mesh;
    mesh->Clear();
    // Sizes the lists for one quad: four corners and two triangles of three indices. The overload
    // called below overwrites all of them except the colors, which stay at zero.
    mesh->vertices.assign(4, Vector3::zero());
    mesh->uv.assign(4, Vector2::zero());
    mesh->colors.assign(4, Color{0, 0, 0, 0});
    mesh->triangles.assign(6, 0);
    std::array<Vector2, 4> uvs{};
    std::array<Vector3, 4> vertices{};
    SetFrameWithoutScript(frame, go, *mesh, uvRect, uvs, vertices);
}

// Writes one frame into a mesh the caller owns, leaving the computed coordinates and corners in
// the caller's arrays as well.
void Animation2D::SetFrameWithoutScript(const Animation2DFrame& frame, GameObject* /*go*/,
                                        Mesh& annMesh, Rect r, std::array<Vector2, 4>& uvs,
                                        std::array<Vector3, 4>& vertices) {
    const WindingMode winding = frame.WindingCCW() ? WindingMode::CCW : WindingMode::CW;
    const auto& f = Faces[static_cast<std::size_t>(winding)];
    annMesh.SetTriangles(f.data(), f.size());
    // The texture coordinates take the component's corner order of the other winding.
    FillQuadUVs(uvs, r, winding == WindingMode::CCW ? WindingMode::CW : WindingMode::CCW);
    annMesh.SetUVs(uvs.data(), uvs.size());
    // The corners take FramePos, as the component's do without LocalTransform, because the
    // object's transform is not moved here.
    FillQuadCorners(vertices, frame.ptRect, frame.FramePos);
    annMesh.SetVertices(vertices.data(), vertices.size());
    // Must follow SetVertices, since the bounds are derived from the corners just stored.
    annMesh.RecalculateBounds();
}

namespace {
// What a copy takes from its source: the asset, the clip and frame (shown, without the signal)
// and the interpolation setting. It does not play.
Animation2D* ShowAsCopyOf(Animation2D* copy, const Animation2D& source) {
    // Source and copy refer to the same asset. These fields are set before SetFrame because they
    // determine which frame is shown.
    copy->EventsAsset = source.EventsAsset;
    copy->CurrentFrame = source.CurrentFrame;
    copy->CurrentEvent = source.CurrentEvent;
    copy->Interpolate = source.Interpolate;
    copy->SetFrame();
    return copy;
}
}  // namespace

// Duplicates the whole game object, then shows the source's frame on the copy. Returns null when
// the copy has no Animation2D.
Animation2D* Animation2D::Clone() {
    Transform* parent = transform()->parent();
    // Copied under the same parent with the same local pose: the copy sits where the source does.
    GameObject* copy = Instantiate(gameObject(), parent, false);
    Animation2D* ann = copy ? copy->GetComponent<Animation2D>() : nullptr;
    if (!ann) {
        Debug::LogError("[Animation2D] Clone: the copy of " + gameObject()->name +
                        " carries no Animation2D");
        return nullptr;
    }
    // Frames are written into the mesh in place, so the copy needs its own quad; drawing into a
    // shared one would change both sprites.
    ann->InitAnimationMesh();
    return ShowAsCopyOf(ann, *this);
}

// Unlike Clone, builds a new object holding just a renderer, a filter and an Animation2D, so the
// source's other components and children are not carried over.
Animation2D* Animation2D::CloneAnimationOnly() {
    Transform* src = transform();
    Transform* parent = src->parent();
    Scene* scene = gameObject()->scene();
    GameObject* go = scene ? scene->CreateGameObject(gameObject()->name)
                           : GameObject::Create(gameObject()->name);
    Transform* t = go->transform();
    // The parent is set before the pose because local values are relative to it: under an
    // unrotated, unscaled parent at x 5, local x 1 puts both sprites at x 6.
    t->SetParent(parent);
    t->SetLocalPosition(src->localPosition());
    t->SetLocalRotation(src->localRotation());
    t->SetLocalScale(src->localScale());
    MeshRenderer* renderer = go->AddComponent<MeshRenderer>();
    go->AddComponent<MeshFilter>();
    Animation2D* ann = go->AddComponent<Animation2D>();
    // The copy draws with the original's material and in its sorting slot, so an echo of a sprite
    // that sorts above others stays with it.
    if (Renderer* mine = FindRenderer()) {
        renderer->sharedMaterial = mine->sharedMaterial;
        renderer->sortingOrder = mine->sortingOrder;
    }
    ann->InitAnimationMesh();
    // Skipped when the component has already been initialized by this point, so the setup does not
    // run twice.
    if (!ann->initialized) ann->Initialize();
    return ShowAsCopyOf(ann, *this);
}

}  // namespace hop
