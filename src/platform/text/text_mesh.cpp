/*
 * Draws a string in the world as one textured quad. PrepareDraw calls Rebuild, which estimates how
 * many pixels high the main camera shows a line, has the raster make a glyph image at that size
 * and fits the quad to it. The font and character size set how large the text is in object units,
 * while the camera only decides how many pixels fill that space.
 */
#include "hop/platform/text/text_mesh.h"

#include <cmath>

#include "hop/platform/base/screen.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/data/reflect.h"
#include "hop/platform/render/camera.h"
#include "hop/platform/render/texture.h"
#include "hop/platform/text/text_layout.h"

namespace hop {

HOP_REGISTER_COMPONENT(TextMesh)

namespace {
constexpr int kDefaultFontSize = 13;
constexpr float kUnitsPerFontPixel = 0.1f;
}  // namespace

void TextMesh::Reflect(FieldVisitor& v) {
    Renderer::Reflect(v);
    v("text", text);
    v("fontSize", fontSize);
    v("characterSize", characterSize);
    v("anchor", anchor);
    v("alignment", alignment);
    v("color", color);
    v("bold", bold);
}

void TextMesh::PrepareDraw() { Rebuild(); }

void TextMesh::Rebuild() {
    const int fs = fontSize > 0 ? fontSize : kDefaultFontSize;
    const float lineHeight =
        kUnitsPerFontPixel * characterSize * static_cast<float>(fs);  // object units
    // Rasterise at about the size the main camera shows the text, so it stays sharp.
    float pixels = static_cast<float>(fs);
    if (const Camera* cam = Camera::main()) {
        float scale = std::fabs(transform()->lossyScale().y);
        float dist = cam->orthographic
                         ? 1.0f
                         : std::fmax(0.5f, Vector3::Distance(cam->transform()->position(),
                                                             transform()->position()));
        Vector2 half = cam->HalfExtentsAt(dist);
        if (half.y > 0)
            pixels = lineHeight * scale * static_cast<float>(cam->pixelHeight()) / (2 * half.y);
    }
    const int px = static_cast<int>(std::lround(std::fmax(4.0f, pixels)));
    if (!raster_.Update(text, px, alignment, bold) && quad_.vertexCount() == 4) return;
    if (!raster_.texture() || lineHeight == 0) {
        quad_.Clear();
        size_ = {0, 0};
        return;
    }
    // Divides by the size the raster really used, since Update clamps it. A request for 1000
    // pixels is made at 512, and the quad still covers the same object units, only less sharply.
    const float unitsPerPixel = lineHeight / static_cast<float>(raster_.pixelSize());
    size_ = {static_cast<float>(raster_.width()) * unitsPerPixel,
             static_cast<float>(raster_.height()) * unitsPerPixel};
    const Vector2 mn = AnchoredMin(anchor, size_);
    const Vector2 mx = mn + size_;
    const Vector3 v[4] = {{mn.x, mn.y, 0}, {mn.x, mx.y, 0}, {mx.x, mx.y, 0}, {mx.x, mn.y, 0}};
    const Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // White corners leave the colour to drawTint alone.
    const Color c[4] = {Color::white(), Color::white(), Color::white(), Color::white()};
    const int tris[6] = {0, 1, 2, 0, 2, 3};
    quad_.SetVertices(v, 4);
    quad_.SetUVs(uv, 4);
    quad_.SetColors(c, 4);
    quad_.SetTriangles(tris, 6);
    quad_.RecalculateBounds();
}

const Mesh* TextMesh::drawMesh() const { return quad_.vertexCount() == 4 ? &quad_ : nullptr; }
Texture* TextMesh::drawTexture() const { return raster_.texture(); }

}  // namespace hop
