#pragma once
/// \file
/// Renderers draw their object into the cameras' views. The render system draws every enabled
/// renderer on an active object, far to near as each camera sees it (after sortingOrder: lower
/// orders first, under higher ones).
///
/// sharedMaterial is the material as set in the scene, possibly shared with other renderers.
/// material() gives the renderer its own copy on first use (later changes to it affect only this
/// renderer) and returns it from then on.
#include <memory>

#include "hop/platform/core/component.h"
#include "hop/platform/math/bounds.h"
#include "hop/platform/math/color.h"
#include "hop/platform/render/render_entry.h"

namespace hop {

class Material;
class Mesh;
class Texture;

/// Base of everything the render system draws (see the file's description).
class Renderer : public Component {
  public:
    /// The material as set in the scene, maybe shared with other renderers
    std::shared_ptr<Material> sharedMaterial;
    /// Lower orders are drawn first, under higher ones
    int sortingOrder = 0;

    /// The renderer's own copy of the material, made on first use (see the file's description).
    Material* material();
    /// Sets sharedMaterial.
    void SetSharedMaterial(std::shared_ptr<Material> m) { sharedMaterial = std::move(m); }
    /// Gives the renderer `m` as its own material.
    void SetMaterial(std::shared_ptr<Material> m);

    /// The mesh's box in world space; empty at the object's position without a mesh.
    Bounds bounds() const;

    // --- used by the render system -------------------------------------------------------------
    /// The mesh to draw, in the object's space; null draws nothing.
    virtual const Mesh* drawMesh() const = 0;
    /// A texture drawn instead of the material's "_MainTex" (text glyphs); null for none.
    virtual Texture* drawTexture() const { return nullptr; }
    /// Multiplies the material's colour (text colour).
    virtual Color drawTint() const { return Color::white(); }
    /// Called once per frame before the renderer is drawn (text rebuilds its glyphs here).
    virtual void PrepareDraw() {}

    void Reflect(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

  private:
    friend class RenderSystem;
    std::weak_ptr<Material> own_;  ///< the copy made by material()
    RenderEntry render_;
};

/// Holds the mesh that the object's MeshRenderer draws.
class MeshFilter : public Component {
  public:
    /// The mesh drawn; null draws nothing
    std::shared_ptr<Mesh> mesh;
    /// The mesh, as set.
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh; }
    /// Sets the mesh (shared: meshes are not copied here).
    ///@{
    void SetSharedMesh(std::shared_ptr<Mesh> m) { mesh = std::move(m); }
    void SetMesh(std::shared_ptr<Mesh> m) { mesh = std::move(m); }
    ///@}

    void Reflect(FieldVisitor& v) override;
};

/// Draws the mesh of the object's MeshFilter with its material.
class MeshRenderer : public Renderer {
  public:
    /// The MeshFilter's mesh; null without one.
    const Mesh* drawMesh() const override;

  private:
    mutable Ref<MeshFilter> filter_;
};

}  // namespace hop
