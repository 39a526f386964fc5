#include "hop/platform/render/renderer.h"

#include <cmath>

#include "hop/platform/core/game_object.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/data/reflect.h"
#include "hop/platform/render/material.h"
#include "hop/platform/render/mesh.h"
#include "hop/platform/render/render_system.h"

namespace hop {

HOP_REGISTER_COMPONENT(MeshFilter)
HOP_REGISTER_COMPONENT(MeshRenderer)

void Renderer::Awake() { RenderSystem::Join(*this); }
void Renderer::OnDestroy() { RenderSystem::Leave(*this); }

Material* Renderer::material() {
    if (own_.lock() != sharedMaterial) {
        auto copy = sharedMaterial ? std::make_shared<Material>(*sharedMaterial)
                                   : std::make_shared<Material>();
        if (sharedMaterial) copy->name = sharedMaterial->name + " (Instance)";
        sharedMaterial = copy;
        own_ = copy;
    }
    return sharedMaterial.get();
}

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
    sharedMaterial = std::move(m);
    own_ = sharedMaterial;
}

Bounds Renderer::bounds() const {
    const Mesh* mesh = drawMesh();
    Bounds b;
    b.center = transform()->position();
    if (!mesh || mesh->vertices.empty()) return b;
    // The box of the mesh's box corners, each taken to world space.
    Matrix4x4 m = transform()->localToWorldMatrix();
    Vector3 c = m.MultiplyPoint3x4(mesh->bounds.center);
    Vector3 e = mesh->bounds.extents;
    Vector3 ext;
    for (int row = 0; row < 3; ++row)
        ext[row] =
            std::fabs(m(row, 0)) * e.x + std::fabs(m(row, 1)) * e.y + std::fabs(m(row, 2)) * e.z;
    b.center = c;
    b.extents = ext;
    return b;
}

void Renderer::Reflect(FieldVisitor& v) {
    Component::Reflect(v);
    v("sharedMaterial", sharedMaterial);
    v("sortingOrder", sortingOrder);
}

void MeshFilter::Reflect(FieldVisitor& v) {
    Component::Reflect(v);
    v("mesh", mesh);
}

const Mesh* MeshRenderer::drawMesh() const {
    // The filter found last stays the object's first one while it lives (components are only
    // ever added after it): looked up again only once it is gone.
    const MeshFilter* f = filter_.get();
    if (!f || f->destroyed()) {
        f = GetComponent<MeshFilter>();
        filter_ = const_cast<MeshFilter*>(f);
    }
    return f ? f->mesh.get() : nullptr;
}

}  // namespace hop
