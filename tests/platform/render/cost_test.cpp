// What the draw list asks SDL to do: a quad over the whole view is drawn at exactly the view's
// size and spares the camera's clear when opaque; sprites come in the corner order SDL copies
// fast however they are flipped; a steady tint is baked into a texture copy instead of
// modulating every pixel, with the same picture; a sprite drawn at its texture's size lands on
// whole pixels and is copied 1:1, each at its own texture's size.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "hop/platform/render/draw_list.h"
#include "hop/platform/render/mesh.h"
#include "render_fixture.h"

namespace hop::test {
namespace {

class DrawCostTest : public RenderTest {
  protected:
    std::vector<DrawList::Batch> Frame() {
        std::vector<DrawList::Batch> calls;
        system->drawList().Record(&calls);
        engine->Frame();
        system->drawList().Record(nullptr);
        return calls;
    }
    static int Fills(const std::vector<DrawList::Batch>& calls) {
        int n = 0;
        for (const auto& c : calls) n += c.fill ? 1 : 0;
        return n;
    }
};

TEST_F(DrawCostTest, QuadOverTheViewSnapsToItAndSparesTheClearOnlyWhenOpaque) {
    // 10 units is the view's height (200 px); 10.15 units overhangs by 1.5 px a side.
    struct Case {
        const char* shader;
        Color color;
        float size;
        bool snapped, cleared;
    };
    const Case cases[] = {
        {.shader = "Unlit/Texture",
         .color = Color::white(),
         .size = 10.15f,
         .snapped = true,
         .cleared = false},
        {.shader = "Sprites/Default",
         .color = {1, 1, 1, 0.5f},
         .size = 10.15f,
         .snapped = true,
         .cleared = true},
        // 5 px over a side: a real stretch, but it still hides the whole view.
        {.shader = "Unlit/Texture",
         .color = Color::white(),
         .size = 10.5f,
         .snapped = false,
         .cleared = false},
        {.shader = "Sprites/Default",
         .color = {1, 1, 1, 0.5f},
         .size = 10.5f,
         .snapped = false,
         .cleared = true},
        // 5 px short of each edge.
        {.shader = "Unlit/Texture",
         .color = Color::white(),
         .size = 9.5f,
         .snapped = false,
         .cleared = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shader + std::string(" size ") + std::to_string(c.size));
        GameObject* go =
            Sprite("bg", {0, 0, 5}, c.size, Mat(c.shader, Solid(Color::red()), c.color))
                ->gameObject();
        const auto calls = Frame();
        EXPECT_EQ(Fills(calls), c.cleared ? 1 : 0);
        ASSERT_FALSE(calls.empty());
        const auto& quad = calls.back();
        ASSERT_EQ(quad.verts.size(), 4u);
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const auto& v : quad.verts) {
            x0 = std::fmin(x0, v.position.x), x1 = std::fmax(x1, v.position.x);
            y0 = std::fmin(y0, v.position.y), y1 = std::fmax(y1, v.position.y);
        }
        EXPECT_EQ(c.snapped, x0 == 0 && y0 == 0 && x1 == 200 && y1 == 200)
            << x0 << "," << y0 << " - " << x1 << "," << y1;
        // Fast corner order: top-left, top-right, bottom-right / top-left, bottom-right,
        // bottom-left.
        const auto& p = quad.verts;
        const auto& i = quad.indices;
        ASSERT_EQ(i.size(), 6u);
        EXPECT_LT(p[i[0]].position.x, p[i[1]].position.x);
        EXPECT_LT(p[i[1]].position.y, p[i[2]].position.y);
        EXPECT_EQ(i[3], i[0]);
        EXPECT_EQ(i[4], i[2]);
        EXPECT_EQ(p[i[5]].position.x, p[i[0]].position.x);
        EXPECT_TRUE(Near(At({0, 0, 0}), c.color.a < 1 ? Color(0.5f, 0, 0, 1) : Color::red()));
        go->SetActive(false);
    }
}

TEST_F(DrawCostTest, SpritesOfOneShapeFlippedAnyWayKeepTheFastCornerOrder) {
    // Drawn one after another in one call: each sprite's corners are checked against the order
    // found for the one before it.
    const Vector3 scales[] = {{1, 1, 1}, {-1, 1, 1}, {1, -1, 1}, {-1, -1, 1}, {1, 1, 1}};
    auto mat = Mat("Sprites/Default", Solid(Color::red()));
    for (int k = 0; k < 5; ++k)
        Sprite("s", {-4.0f + 2.0f * static_cast<float>(k), 0, 0}, 1, mat)
            ->transform()
            ->SetLocalScale(scales[k]);
    const auto calls = Frame();
    const DrawList::Batch* sprites = nullptr;  // the one call of the five sprites
    for (const auto& c : calls)
        if (!c.fill && c.indices.size() == 30) sprites = &c;
    ASSERT_NE(sprites, nullptr);
    const auto& p = sprites->verts;
    const auto& i = sprites->indices;
    for (std::size_t q = 0; q < 30; q += 6) {
        SCOPED_TRACE("sprite " + std::to_string(q / 6));
        EXPECT_LT(p[i[q]].position.x, p[i[q + 1]].position.x);
        EXPECT_EQ(p[i[q]].position.y, p[i[q + 1]].position.y);
        EXPECT_LT(p[i[q + 1]].position.y, p[i[q + 2]].position.y);
        EXPECT_EQ(i[q + 3], i[q]);
        EXPECT_EQ(i[q + 4], i[q + 2]);
        EXPECT_EQ(p[i[q + 5]].position.x, p[i[q]].position.x);
    }
}

TEST_F(DrawCostTest, SteadyTintIsBakedIntoACopyWithTheSamePicture) {
    auto tex = std::make_shared<Texture2D>(32, 32);
    tex->Fill({0.2f, 0.8f, 1, 1});
    tex->Apply();
    auto mat = Mat("Sprites/Default", tex, {1, 0.5f, 1, 1.0f / 3});
    Sprite("faint", {0, 0, 0}, 4, mat);
    camera->backgroundColor = Color::white();
    // First draw: modulated (a tint not yet seen twice); then the baked copy with white vertices.
    const auto first = Frame();
    const Color modulated = At({0, 0, 0});
    const auto second = Frame();
    const Color baked = At({0, 0, 0});
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(first.back().verts[0].color.a, 85);
    EXPECT_EQ(second.back().verts[0].color.a, 255);
    EXPECT_EQ(second.back().verts[0].color.g, 255);
    EXPECT_NE(first.back().texture, second.back().texture);
    // SDL's unmodulated blender rounds down (a shift for a division): two steps at most.
    EXPECT_TRUE(Near(baked, modulated, 2.5f / 255)) << baked << " vs " << modulated;
    EXPECT_TRUE(Near(baked, Color(1 - (1 - 0.2f) / 3, 1 - (1 - 0.4f) / 3, 1, 1)));
    // A tint that changes every frame (a fade) stays modulated.
    for (float a : {0.3f, 0.4f, 0.5f}) {
        mat->SetColor({1, 0.5f, 1, a});
        const auto calls = Frame();
        ASSERT_FALSE(calls.empty());
        EXPECT_LT(calls.back().verts[0].color.a, 255);
        EXPECT_TRUE(Near(At({0, 0, 0}), Color(1 - (1 - 0.2f) * a, 1 - (1 - 0.4f) * a, 1, 1)));
    }
}

// Whether `q` is a quad SDL copies 1:1: corners on whole pixels in the order TL, TR, BR, BL with
// indices 0,1,2 / 0,2,3, `w` x `h` pixels.
::testing::AssertionResult ExactQuad(const SDL_Vertex* q, const int* ids, int base, float w,
                                     float h) {
    const int want[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    for (int k = 0; k < 6; ++k)
        if (ids[k] != want[k]) return ::testing::AssertionFailure() << "indices out of order";
    for (int c = 0; c < 4; ++c)
        if (q[c].position.x != std::floor(q[c].position.x) ||
            q[c].position.y != std::floor(q[c].position.y))
            return ::testing::AssertionFailure()
                   << "corner " << c << " at " << q[c].position.x << "," << q[c].position.y;
    const float x0 = q[0].position.x, y0 = q[0].position.y;
    if (q[1].position.x != x0 + w || q[1].position.y != y0 || q[2].position.x != x0 + w ||
        q[2].position.y != y0 + h || q[3].position.x != x0 || q[3].position.y != y0 + h)
        return ::testing::AssertionFailure()
               << "not " << w << "x" << h << " from " << x0 << "," << y0;
    return ::testing::AssertionSuccess();
}

TEST_F(DrawCostTest, SpriteAtItsTexturesSizeLandsOnWholePixelsAndIsCopiedOneToOne) {
    // 20 pixels a unit: 1.6 units is 32 pixels. Every texel its own colour.
    auto Texels = [](int n) {
        auto t = std::make_shared<Texture2D>(n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                t->SetPixel(x, y,
                            {static_cast<float>(x) / static_cast<float>(n - 1),
                             static_cast<float>(y) / static_cast<float>(n - 1), 0.5f, 1});
        t->Apply();
        return t;
    };
    struct Case {
        const char* what;
        int texture;
        float pixels;   // the quad's side on screen
        float uvScale;  // of the material (a part of a sheet)
        bool mirrored = false;
        bool snapped;
    };
    const Case cases[] = {
        {.what = "exact", .texture = 32, .pixels = 32, .uvScale = 1, .snapped = true},
        {.what = "off by 4/10000 px",
         .texture = 32,
         .pixels = 32.0004f,
         .uvScale = 1,
         .snapped = true},
        {.what = "mirrored",
         .texture = 32,
         .pixels = 32,
         .uvScale = 1,
         .mirrored = true,
         .snapped = true},
        {.what = "half of a sheet", .texture = 64, .pixels = 32, .uvScale = 0.5f, .snapped = true},
        {.what = "a tenth of a pixel larger",
         .texture = 32,
         .pixels = 32.1f,
         .uvScale = 1,
         .snapped = false},
        {.what = "twice the size", .texture = 32, .pixels = 64, .uvScale = 1, .snapped = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto mat = Mat("Unlit/Texture", Texels(c.texture));
        mat->SetMainTextureScale({c.uvScale, c.uvScale});
        mat->SetMainTextureOffset({c.uvScale < 1 ? 0.25f : 0, c.uvScale < 1 ? 0.25f : 0});
        MeshRenderer* r = Sprite("s", {0.0123f, -0.0371f, 0}, c.pixels / 20, mat);
        if (c.mirrored) r->transform()->SetLocalScale({-1, 1, 1});
        const auto calls = Frame();
        ASSERT_FALSE(calls.empty());
        const auto& quad = calls.back();
        ASSERT_EQ(quad.verts.size(), 4u);
        ASSERT_EQ(quad.indices.size(), 6u);
        const auto exact = ExactQuad(quad.verts.data(), quad.indices.data(), 0,
                                     std::round(c.pixels), std::round(c.pixels));
        EXPECT_EQ(static_cast<bool>(exact), c.snapped) << exact.message();
        if (c.snapped) {
            // Each pixel shows one texel, unfiltered: check the corners and a middle one.
            // (Pixel counts rows from the bottom, SDL from the top.)
            const int x0 = static_cast<int>(quad.verts[0].position.x),
                      y0 = target->height() - 1 - static_cast<int>(quad.verts[0].position.y);
            const int first = c.uvScale < 1 ? c.texture / 4 : 0, n = c.texture - 1;
            for (int dy : {0, 13, 31})
                for (int dx : {0, 17, 31}) {
                    const int tx = first + (c.mirrored ? 31 - dx : dx), ty = first + 31 - dy;
                    const Color want(static_cast<float>(tx) / static_cast<float>(n),
                                     static_cast<float>(ty) / static_cast<float>(n), 0.5f, 1);
                    EXPECT_TRUE(Near(target->Pixel(x0 + dx, y0 - dy), want, 0.006f))
                        << "pixel " << dx << "," << dy;
                }
        }
        r->gameObject()->SetActive(false);
    }
}

TEST_F(DrawCostTest, SpritesOfOneFrameSnapToTheirOwnTexturesSize) {
    // In one frame, one after another with the same texture coordinates: 32 texels at 32 px,
    // 64 at 64 px (both copied 1:1), 32 at 64 px (stretched: not snapped). What the first
    // snapped to must not be taken for the others.
    auto Tex = [](int n) {
        auto t = std::make_shared<Texture2D>(n, n);
        t->Fill({0.2f, 0.6f, 0.9f, 1});
        t->Apply();
        return t;
    };
    auto small = Mat("Unlit/Texture", Tex(32)), large = Mat("Unlit/Texture", Tex(64));
    Sprite("a", {-3.0123f, 0.0371f, 0}, 32.0f / 20, small);
    Sprite("b", {0.0123f, 0.0371f, 0}, 64.0f / 20, large);
    Sprite("c", {3.0123f, 0.0371f, 0}, 64.0f / 20, small);
    std::vector<DrawList::Batch> quads;
    for (auto& c : Frame())
        if (!c.fill) quads.push_back(c);
    ASSERT_EQ(quads.size(), 3u);
    const float sides[3] = {32, 64, 64};
    const bool snapped[3] = {true, true, false};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(quads[i].verts.size(), 4u);
        const auto exact =
            ExactQuad(quads[i].verts.data(), quads[i].indices.data(), 0, sides[i], sides[i]);
        EXPECT_EQ(static_cast<bool>(exact), snapped[i]) << exact.message();
    }
}

TEST_F(DrawCostTest, ThousandSpritesAtTheirTexturesSizeAreExactQuads) {
    // 1,000 blended 32-pixel sprites at 96 pixels a unit, where float error in the matrices
    // leaves most corners a hair off whole pixels.
    OffscreenTarget big(540, 960);
    ASSERT_TRUE(big.ok());
    system->SetTarget(big.renderer());
    camera->orthographicSize = 5;
    auto tex = std::make_shared<Texture2D>(32, 32);
    tex->Fill({1, 0.5f, 0.2f, 0.5f});
    tex->Apply();
    auto mat = Mat("Sprites/Default", tex);
    auto quad = Mesh::Quad(1.0f / 3, 1.0f / 3);
    for (int i = 0; i < 1000; ++i) {
        GameObject* go = Make("s");
        go->transform()->SetPosition({-2.6f + 0.16f * static_cast<float>(i % 33),
                                      -4.8f + 0.32f * static_cast<float>(i / 33), 0});
        go->AddComponent<MeshFilter>()->mesh = quad;
        go->AddComponent<MeshRenderer>()->sharedMaterial = mat;
    }
    const auto calls = Frame();
    system->SetTarget(nullptr);
    int quads = 0;
    for (const auto& c : calls) {
        if (c.fill) continue;
        ASSERT_EQ(c.indices.size() % 6, 0u);
        for (std::size_t k = 0; k < c.indices.size(); k += 6, ++quads) {
            const int base = c.indices[k];
            ASSERT_TRUE(ExactQuad(c.verts.data() + base, c.indices.data() + k, base, 32, 32))
                << "sprite " << quads;
        }
    }
    EXPECT_EQ(quads, 1000);
}

}  // namespace
}  // namespace hop::test
