#pragma once
/// \class hop::Mesh
/// Mesh: vertex positions, texture coordinates, vertex colours and triangles (three indices each,
/// clockwise on the screen as the camera sees them; the renderer draws both windings).
/// Lists shorter than `vertices` are treated as zero uv and white colour. Meshes load from JSON
/// files under assets/ ("meshes/quad"):
///
///     { "vertices": [[-0.5,-0.5,0], ...], "uv": [[0,0], ...], "colors": [[1,1,1,1], ...],
///       "triangles": [0, 1, 2, ...] }
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "hop/platform/core/asset.h"
#include "hop/platform/math/bounds.h"
#include "hop/platform/math/color.h"
#include "hop/platform/math/vector.h"
#include "hop/platform/render/mesh_list.h"

namespace hop {

class Mesh : public Asset {
  public:
    Mesh() = default;
    /// An empty mesh named `n`.
    explicit Mesh(std::string n) { name = std::move(n); }

    /// The lists hold a quad (four vertices, two triangles) in the mesh's own bytes. What a
    /// sprite's frame change writes lies together from a cache line's start: uv and bounds fill
    /// one line, the vertices the next, the triangles (rewritten on a change of winding) follow.
    alignas(64) MeshList<Vector2, 4> uv;
    Bounds bounds;  ///< of the vertices, in the mesh's own space
    /// Vertex positions, in the mesh's own space
    MeshList<Vector3, 4> vertices;
    /// Vertex indices, three per triangle
    MeshList<int, 6> triangles;
    /// Vertex colours
    MeshList<Color, 4> colors;

    /// Replace a list from an array; no allocation when the list already has the room.
    void SetVertices(const Vector3* v, std::size_t n) { vertices.assign(v, v + n); }
    /// The same for the other lists.
    ///@{
    void SetUVs(const Vector2* v, std::size_t n) { uv.assign(v, v + n); }
    void SetColors(const Color* v, std::size_t n) { colors.assign(v, v + n); }
    void SetTriangles(const int* v, std::size_t n) { triangles.assign(v, v + n); }
    ///@}
    /// The number of vertices.
    int vertexCount() const { return static_cast<int>(vertices.size()); }

    /// Empties every list (keeps their memory).
    void Clear();
    /// Sets bounds from the vertices.
    void RecalculateBounds();

    /// A quad of `width` x `height` centred on the origin, uv 0-1, white.
    static std::shared_ptr<Mesh> Quad(float width = 1, float height = 1);

    /// Reads a mesh file; throws AssetError naming the file and the problem.
    static std::shared_ptr<Mesh> LoadFile(const std::string& file);
};

}  // namespace hop
