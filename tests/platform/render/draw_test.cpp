// The renderer on the software target: placement, draw modes, mirroring, wrapping, ordering.
#include <gtest/gtest.h>

#include "hop/platform/core/scene_manager.h"
#include "hop/platform/render/mesh.h"
#include "render_fixture.h"

namespace hop::test {
namespace {

// Draws small scenes of quads into an offscreen 200 x 200 pixel target and compares single pixels
// with colours worked out by hand. A test sets up sprites and materials through the fixture's
// helpers, runs engine->Frame(), then reads the picture by pixel with target->Pixel or by world
// point with At. The pixels belong to the last frame drawn, so each change to a scene needs
// another Frame() before it can be checked. Camera, target and engine come from RenderTest, which
// googletest builds afresh for each test, so a changed camera or mask does not reach the next one.
// The bounds test alone needs no frame.
const Color kRed{1, 0, 0}, kGreen{0, 1, 0}, kBlue{0, 0, 1}, kWhite{1, 1, 1};

TEST_F(RenderTest, QuadLandsWhereTheCameraPutsIt) {
    Sprite("q", {1, -1, 0}, 4, Mat("Sprites/Default", Quadrants(kRed, kGreen, kBlue, kWhite)));
    engine->Frame();
    // The quad spans world x -1..3, y -3..1: 20 px per unit from the centre pixel (100, 100).
    Vector3 bl = camera->WorldToScreenPoint({-1, -3, 0});
    Vector3 tr = camera->WorldToScreenPoint({3, 1, 0});
    // Pixel = 100 + 20 * world: x -1 gives 80 and y -3 gives 40. Screen y grows upwards, as do the
    // rows of target->Pixel.
    EXPECT_FLOAT_EQ(bl.x, 80);
    EXPECT_FLOAT_EQ(bl.y, 40);
    EXPECT_FLOAT_EQ(tr.x, 160);
    EXPECT_FLOAT_EQ(tr.y, 120);
    // The samples lie two or three pixels inside the quad's edges at 80, 160, 40 and 120, so a
    // quad shifted or scaled by a few pixels fails. The two black ones lie three pixels outside,
    // at 77 and 123.
    EXPECT_TRUE(Near(target->Pixel(82, 42), kRed));      // bottom-left quadrant
    EXPECT_TRUE(Near(target->Pixel(157, 42), kGreen));   // bottom-right
    EXPECT_TRUE(Near(target->Pixel(82, 117), kBlue));    // top-left
    EXPECT_TRUE(Near(target->Pixel(157, 117), kWhite));  // top-right
    EXPECT_TRUE(Near(target->Pixel(77, 42), Color::black()));
    EXPECT_TRUE(Near(target->Pixel(82, 123), Color::black()));
    EXPECT_EQ(system->drawnRenderers(), 1u);
}

struct ModeCase {
    const char* shader;
    Color color;     // "_Color"
    Color expected;  // over a black background, on the red texture
};

// Each row of the value list becomes a test of its own with a fresh scene, so no material or quad
// is left over from the row before.
class DrawModeTest : public RenderTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(DrawModeTest, ModeColoursTheTexture) {
    const ModeCase& c = GetParam();
    Sprite("q", {0, 0, 0}, 4, Mat(c.shader, Solid(kRed), c.color));
    engine->Frame();
    EXPECT_TRUE(Near(At({0.5f, 0.5f, 0}), c.expected)) << c.shader;
}

// Over black, a blended result is texture * colour * alpha: red at alpha 0.5 leaves 0.5. For
// Unlit/Texture the red is 1 * 0.5 = 0.5; had the alpha of 0.1 counted too, it would be 0.05. The
// opacity row has a black colour, so tinting by its rgb would give black instead of 0.5 red.
INSTANTIATE_TEST_SUITE_P(
    Modes, DrawModeTest,
    ::testing::Values(ModeCase{"Sprites/Default", {1, 1, 1, 1}, {1, 0, 0}},
                      ModeCase{"Sprites/Default", {1, 1, 1, 0.5f}, {0.5f, 0, 0}},
                      // Opaque: the colour's alpha is ignored, its rgb tints.
                      ModeCase{"Unlit/Texture", {0.5f, 1, 1, 0.1f}, {0.5f, 0, 0}},
                      ModeCase{"2D/Zbuf/UnlitAlphaColoring", {0.5f, 1, 1, 1}, {0.5f, 0, 0}},
                      ModeCase{"2D/Zbuf/UnlitAlphaColoring", {1, 1, 1, 0.25f}, {0.25f, 0, 0}},
                      // Alphas outside 0-1 are clamped.
                      ModeCase{"2D/Zbuf/UnlitAlphaColoring", {1, 1, 1, 1.5f}, {1, 0, 0}},
                      ModeCase{"2D/Zbuf/UnlitAlphaColoring", {1, 1, 1, -0.5f}, {0, 0, 0}},
                      // Opacity: the texture's own colours, at the colour's alpha.
                      ModeCase{"2D/UnlitAlpha Opacity", {0, 0, 0, 0.5f}, {0.5f, 0, 0}}));

struct MultiCase {
    // Raw alphas, put into the materials unclamped; two rows go outside 0-1 on purpose.
    float mainAlpha, subAlpha;
    Color expected;  // "_MainTex" red under "_SubTex" green
};

class MultiModeTest : public RenderTest, public ::testing::WithParamInterface<MultiCase> {};

TEST_P(MultiModeTest, SubTextureCoversMainBySubColourAlpha) {
    const MultiCase& c = GetParam();
    auto m = Mat("2D/Zbuf/UnlitAlphaMulti", Solid(kRed), {1, 1, 1, c.mainAlpha});
    // The second layer has a texture and a colour of its own, set by property name; the colour
    // passed to Mat belongs to the main layer.
    m->SetTexture("_SubTex", Solid(kGreen));
    m->SetColor("_SubColor", {1, 1, 1, c.subAlpha});
    Sprite("q", {0, 0, 0}, 4, m);
    engine->Frame();
    EXPECT_TRUE(Near(At({0.5f, 0.5f, 0}), c.expected)) << c.mainAlpha << " " << c.subAlpha;
}

INSTANTIATE_TEST_SUITE_P(Fades, MultiModeTest,
                         ::testing::Values(MultiCase{1, 0, {1, 0, 0}},
                                           MultiCase{1, 0.25f, {0.75f, 0.25f, 0}},
                                           MultiCase{1, 1, {0, 1, 0}},
                                           // A cross-fade's first frame: 1.5 and -0.5, clamped.
                                           MultiCase{1.5f, -0.5f, {1, 0, 0}},
                                           MultiCase{-0.5f, 1.5f, {0, 1, 0}}));

TEST_F(RenderTest, MirroredQuadIsMirrored) {
    MeshRenderer* r =
        Sprite("q", {0, 0, 0}, 4, Mat("Sprites/Default", Quadrants(kRed, kGreen, kBlue, kWhite)));
    // The negative x scale swaps left and right about the quad's centre and leaves top and bottom
    // alone: the red lower-left quadrant lands at x 0..2, where 1.5 is sampled.
    r->transform()->SetLocalScale({-1, 1, 1});
    engine->Frame();
    EXPECT_TRUE(Near(At({-1.5f, -1.5f, 0}), kGreen));
    EXPECT_TRUE(Near(At({1.5f, -1.5f, 0}), kRed));
    EXPECT_TRUE(Near(At({-1.5f, 1.5f, 0}), kWhite));
}

TEST_F(RenderTest, MirroredSpriteMeshWithReversedWindingIsDrawn) {
    // The layout a sprite quad uses for a mirrored frame: x negated, triangles reversed.
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{2, 2, 0}, {2, -2, 0}, {-2, -2, 0}, {-2, 2, 0}};
    // The vertices on the right (x = 2) carry u = 0, so the mirroring comes from the mesh alone,
    // with a positive scale on the transform. Vertex 1 at (2, -2) has uv (0, 0), the red corner of
    // the image.
    mesh->uv = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    mesh->triangles = {0, 1, 3, 3, 1, 2};
    MeshRenderer* r =
        Sprite("q", {0, 0, 0}, 4, Mat("Sprites/Default", Quadrants(kRed, kGreen, kBlue, kWhite)));
    r->GetComponent<MeshFilter>()->mesh = mesh;
    engine->Frame();
    EXPECT_TRUE(Near(At({1.5f, -1.5f, 0}), kRed));  // the image's left edge on the right
    EXPECT_TRUE(Near(At({-1.5f, -1.5f, 0}), kGreen));
}

TEST_F(RenderTest, ScrolledTextureWraps) {
    auto tex = std::make_shared<Texture2D>(2, 1);
    tex->SetPixel(0, 0, kRed);
    tex->SetPixel(1, 0, kGreen);
    // Point filtering keeps a hard edge between the two texels; a smoothing filter would mix red
    // and green around it.
    tex->filterMode = FilterMode::Point;
    tex->Apply();
    MeshRenderer* r = Sprite("q", {0, 0, 0}, 4, Mat("Sprites/Default", tex));
    struct Case {
        Vector2 offset;
        Color left, right;
    };
    // Only the fraction of the offset matters. At world x = -1.5, u is 0.125; with offset 0.5 it
    // becomes 0.625, the green texel. At x = 1.5, 0.875 + 0.5 = 1.375 wraps to 0.375, red. -3.5
    // has to wrap upwards to 0.5 as well, and whole offsets such as 2 change nothing. The texture
    // is one texel high, so the y offsets must not alter the colours.
    for (const Case& c : {Case{{0, 0}, kRed, kGreen}, Case{{0.5f, 0}, kGreen, kRed},
                          Case{{1.5f, 0.3f}, kGreen, kRed}, Case{{-3.5f, 7.0f}, kGreen, kRed},
                          Case{{2, 0}, kRed, kGreen}}) {
        // The renderer makes its own material copy once, so later rounds set the offset on that
        // same copy, each replacing the last.
        r->material()->SetMainTextureOffset(c.offset);
        engine->Frame();
        EXPECT_TRUE(Near(At({-1.5f, 0.5f, 0}), c.left)) << c.offset;
        EXPECT_TRUE(Near(At({1.5f, 0.5f, 0}), c.right)) << c.offset;
        EXPECT_TRUE(Near(At({-0.5f, -1.5f, 0}), c.left)) << c.offset;
    }
}

TEST_F(RenderTest, TiledTextureRepeats) {
    auto tex = std::make_shared<Texture2D>(2, 1);
    tex->SetPixel(0, 0, kRed);
    tex->SetPixel(1, 0, kGreen);
    tex->filterMode = FilterMode::Point;
    tex->Apply();
    auto m = Mat("Sprites/Default", tex);
    m->SetMainTextureScale({2, 1});  // two copies across the quad
    Sprite("q", {0, 0, 0}, 4, m);
    engine->Frame();
    // u is doubled: x = -1.75 gives 0.0625 * 2 = 0.125 (red) and x = -0.25 gives 0.875 (green).
    // Past the middle the second copy starts: x = 0.25 gives 1.125, which wraps to 0.125, red
    // again.
    EXPECT_TRUE(Near(At({-1.75f, 0, 0}), kRed));
    EXPECT_TRUE(Near(At({-0.25f, 0, 0}), kGreen));
    EXPECT_TRUE(Near(At({0.25f, 0, 0}), kRed));
    EXPECT_TRUE(Near(At({1.75f, 0, 0}), kGreen));
}

// A mesh renderer with a tint and a texture of its own, as text renderers have.
class OwnLookQuad : public MeshRenderer {
  public:
    Color tint = kWhite;
    // Not owned: the texture must outlive the frames that draw it. Null means the material's
    // texture is used.
    Texture* own = nullptr;
    Color drawTint() const override { return tint; }
    Texture* drawTexture() const override { return own; }
};

TEST_F(RenderTest, NeighboursSharingAMaterialKeepTheirOwnColourTextureAndTiling) {
    // One row drawn left to right, all of one mesh size and mostly one material: each sprite
    // differs from the one before in one thing that changes how it is drawn.
    auto tex = Solid({0.2f, 0.8f, 1, 1});
    auto yellow = Solid({1, 1, 0, 1});
    auto plain = Mat("Sprites/Default", tex);
    auto half = Mat("Sprites/Default", tex, {1, 0.5f, 1, 1});
    const Color kPink{1, 0.5f, 1};
    struct Case {
        const char* name;
        // Points at one of the test's local shared_ptrs, so rows can name the very same material;
        // neighbours with separate but equal materials would not test the sharing.
        const std::shared_ptr<Material>* mat;
        Color vertex, tint;
        bool ownTexture = false, tiled = false;
        Color want;
    };
    // The wanted colour is texture * material colour * vertex colour * tint, per channel. Pink
    // vertices on the plain material give green 0.8 * 0.5 = 0.4, the same as white vertices on the
    // half material. The order of the rows matters: a row with a changed property is followed by
    // one that would show it if it were carried over.
    const Case cases[] = {
        {.name = "plain", .mat = &plain, .vertex = kWhite, .tint = kWhite, .want = {0.2f, 0.8f, 1}},
        {.name = "red vertices",
         .mat = &plain,
         .vertex = kRed,
         .tint = kWhite,
         .want = {0.2f, 0, 0}},
        {.name = "green tint",
         .mat = &plain,
         .vertex = kWhite,
         .tint = kGreen,
         .want = {0, 0.8f, 0}},
        {.name = "own texture",
         .mat = &plain,
         .vertex = kWhite,
         .tint = kWhite,
         .ownTexture = true,
         .want = {1, 1, 0}},
        {.name = "plain again",
         .mat = &plain,
         .vertex = kWhite,
         .tint = kWhite,
         .want = {0.2f, 0.8f, 1}},
        {.name = "coloured material",
         .mat = &half,
         .vertex = kWhite,
         .tint = kWhite,
         .want = {0.2f, 0.4f, 1}},
        {.name = "tiled",
         .mat = &half,
         .vertex = kWhite,
         .tint = kWhite,
         .tiled = true,
         .want = {0.2f, 0.4f, 1}},
        {.name = "tiled, red vertices",
         .mat = &half,
         .vertex = kRed,
         .tint = kWhite,
         .tiled = true,
         .want = {0.2f, 0, 0}},
        {.name = "red vertices again",
         .mat = &half,
         .vertex = kRed,
         .tint = kWhite,
         .want = {0.2f, 0, 0}},
        // A steady tint baked into the texture leaves the tiled pieces' colours white.
        {.name = "pink vertices",
         .mat = &plain,
         .vertex = kPink,
         .tint = kWhite,
         .want = {0.2f, 0.4f, 1}},
        {.name = "tiled, pink vertices",
         .mat = &plain,
         .vertex = kPink,
         .tint = kWhite,
         .tiled = true,
         .want = {0.2f, 0.4f, 1}},
        {.name = "tiled again",
         .mat = &plain,
         .vertex = kPink,
         .tint = kWhite,
         .tiled = true,
         .want = {0.2f, 0.4f, 1}},
    };
    const int n = static_cast<int>(std::size(cases));
    // Twelve quads 0.8 apart run from -4.4 to 4.4 and fit the 10-unit view. Each is 0.6 wide,
    // which leaves a gap of 0.2, so no sprite covers its neighbour's sample point.
    auto x = [](int i) { return -4.4f + 0.8f * static_cast<float>(i); };
    for (int i = 0; i < n; ++i) {
        const Case& c = cases[i];
        GameObject* go = Make(c.name);
        go->transform()->SetPosition({x(i), 0, 0});
        auto mesh = Mesh::Quad(0.6f, 0.6f);
        // One colour per corner. Colours and uv are edited in place, so each sprite needs a mesh
        // of its own.
        mesh->colors.assign(4, c.vertex);
        // With uv running 0..2 the tile edges cross at the quad's centre, exactly where the colour
        // is sampled, so a gap or a wrongly coloured piece shows up there.
        if (c.tiled)
            for (Vector2& uv : mesh->uv) uv = uv * 2;  // cut along the tile edges
        go->AddComponent<MeshFilter>()->mesh = mesh;
        auto* r = go->AddComponent<OwnLookQuad>();
        r->sharedMaterial = *c.mat;
        r->tint = c.tint;
        r->own = c.ownTexture ? yellow.get() : nullptr;
    }
    // The first frame modulates the tints; from the second, steady ones may be baked.
    for (int frame = 0; frame < 3; ++frame) {
        engine->Frame();
        for (int i = 0; i < n; ++i)
            EXPECT_TRUE(Near(At({x(i), 0, 0}), cases[i].want))
                << cases[i].name << ", frame " << frame;
    }
}

TEST_F(RenderTest, FarIsDrawnBeforeNearAndSortingOrderComesFirst) {
    MeshRenderer* nearQuad = Sprite("near", {0, 0, 0}, 4, Mat("Sprites/Default", Solid(kBlue)));
    // Farther from the camera, which looks along +z from z = -10: distance 15 against 10. The
    // quads overlap at the sampled point, where the one drawn last is seen.
    MeshRenderer* farQuad = Sprite("far", {0, 0, 5}, 4, Mat("Sprites/Default", Solid(kRed)));
    engine->Frame();
    EXPECT_TRUE(Near(At({0, 0, 0}), kBlue));
    // Higher sorting orders are drawn later, so the far quad now covers the near one despite its
    // distance.
    farQuad->sortingOrder = 1;
    engine->Frame();
    EXPECT_TRUE(Near(At({0, 0, 0}), kRed));
    farQuad->sortingOrder = 0;
    // A disabled renderer drops out of the picture, and so does one whose object is inactive, as
    // checked next.
    nearQuad->SetEnabled(false);
    engine->Frame();
    EXPECT_TRUE(Near(At({0, 0, 0}), kRed));
    farQuad->gameObject()->SetActive(false);
    engine->Frame();
    EXPECT_TRUE(Near(At({0, 0, 0}), Color::black()));
}

TEST_F(RenderTest, TiesGoInTheScenesObjectOrderAndTheKeptObjectsLast) {
    // Made in this order: a kept object, a, b; b's renderer is added before a's. All overlap at
    // one distance, with one sorting order.
    GameObject* kept =
        Sprite("kept", {0, 0, 0}, 4, Mat("Sprites/Default", Solid(kBlue)))->gameObject();
    // Moves the object out of the running scene. It was made first, so creation order alone would
    // put it at the bottom.
    DontDestroyOnLoad(kept);
    GameObject* a = Make("a");
    GameObject* b = Make("b");
    // Adding b's renderer first separates the two possible orders: by component age a would end up
    // on top, by place in the scene b does.
    for (GameObject* go : {b, a}) {
        go->AddComponent<MeshFilter>()->mesh = Mesh::Quad(4, 4);
        go->AddComponent<MeshRenderer>()->sharedMaterial =
            Mat("Sprites/Default", Solid(go == a ? kRed : kGreen));
    }
    engine->Frame();
    EXPECT_TRUE(Near(At({0, 0, 0}), kBlue));  // the running scene's objects, then the kept ones
    DestroyImmediate(kept);
    engine->Frame();
    EXPECT_TRUE(Near(At({0, 0, 0}), kGreen));  // b comes after a in the scene
    DestroyImmediate(b->GetComponent<MeshRenderer>());
    engine->Frame();
    EXPECT_TRUE(Near(At({0, 0, 0}), kRed));
    a->SetActive(false);
    engine->Frame();
    EXPECT_TRUE(Near(At({0, 0, 0}), Color::black()));
    // Switching the object back on must bring its renderer back into the draw list; the count of 1
    // below shows that the destroyed ones are gone from it.
    a->SetActive(true);
    engine->Frame();
    EXPECT_TRUE(Near(At({0, 0, 0}), kRed));
    EXPECT_EQ(system->drawnRenderers(), 1u);
}

TEST_F(RenderTest, PerspectiveCameraShrinksDistantQuads) {
    camera->orthographic = false;
    camera->fieldOfView = 90;  // half height = distance
    Sprite("q", {0, 0, 10}, 4, Mat("Sprites/Default", Solid(kRed)));
    engine->Frame();
    // At distance 20 the view is 40 units high: the 4-unit quad covers 20 of 200 pixels.
    EXPECT_TRUE(Near(target->Pixel(100, 100), kRed));
    EXPECT_TRUE(Near(target->Pixel(108, 108), kRed));
    // An orthographic view would show the quad 80 pixels wide, from 60 to 140, and this pixel
    // would be red. In perspective it spans 90 to 110.
    EXPECT_TRUE(Near(target->Pixel(113, 100), Color::black()));
}

TEST_F(RenderTest, VertexColoursTintAndMissingPiecesDrawSafely) {
    MeshRenderer* r = Sprite("q", {0, 0, 0}, 4, nullptr);  // no material: vertex colours
    auto& mesh = r->GetComponent<MeshFilter>()->mesh;
    mesh->colors.assign(4, Color{0, 0, 1, 1});
    // Bad indices and short lists are skipped, not read out of bounds.
    mesh->triangles.insert(mesh->triangles.end(), {0, 1, 99, -1, 2, 3});
    // Only two uv entries remain for four vertices. The quad's own two triangles still come first
    // in the index list, so its centre must still be drawn in blue.
    mesh->uv.resize(2);
    // An emptied mesh on an enabled renderer, placed away from the sampled centre: the frame must
    // get past it and still draw the other quad.
    Sprite("empty", {3, 3, 0}, 1, Mat("Sprites/Default", Solid(kRed)))
        ->GetComponent<MeshFilter>()
        ->mesh->Clear();
    engine->Frame();
    EXPECT_TRUE(Near(At({0, 0, 0}), kBlue));
}

TEST_F(RenderTest, OwnMaterialCopyLeavesTheSharedOneAlone) {
    auto shared = Mat("Sprites/Default", Solid(kRed));
    MeshRenderer* a = Sprite("a", {-2, 0, 0}, 2, shared);
    MeshRenderer* b = Sprite("b", {2, 0, 0}, 2, shared);
    Material* own = a->material();
    EXPECT_NE(own, shared.get());
    EXPECT_EQ(a->material(), own);  // made once
    // Written to the copy only; the shared material stays white, and b, which still uses it, stays
    // red.
    own->SetColor({0, 1, 0, 1});
    EXPECT_EQ(shared->color(), Color::white());
    EXPECT_EQ(b->sharedMaterial, shared);
    engine->Frame();
    EXPECT_TRUE(Near(At({-2, 0, 0}), {0, 0, 0}));  // red x green
    EXPECT_TRUE(Near(At({2, 0, 0}), kRed));
    // A new shared material replaces the copy; the next material() copies that one.
    a->SetSharedMaterial(shared);
    EXPECT_NE(a->material(), own);
}

TEST_F(RenderTest, BoundsAreInWorldSpace) {
    MeshRenderer* r = Sprite("q", {3, 1, 2}, 2, nullptr);
    r->transform()->SetLocalScale({2, 1, 1});
    r->transform()->SetLocalEulerAngles({0, 0, 90});
    Bounds b = r->bounds();
    EXPECT_EQ(b.center, Vector3(3, 1, 2));
    // The half size 1 x 1 is scaled to 2 x 1, then the quarter turn swaps the axes to 1 x 2. The
    // rotation goes through floats, hence the tolerance.
    EXPECT_NEAR(b.extents.x, 1, 1e-5);
    EXPECT_NEAR(b.extents.y, 2, 1e-5);
}

}  // namespace
}  // namespace hop::test

namespace hop::test {
namespace {

TEST_F(RenderTest, OverlayCameraDrawsItsLayerWithoutClearing) {
    // 20 units wide in a 10-unit view, so it fills the target and any pixel the overlay leaves
    // alone is red.
    Sprite("world", {0, 0, 0}, 20, Mat("Sprites/Default", Solid({1, 0, 0})));
    MeshRenderer* ui = Sprite("ui", {100, 0, 0}, 2, Mat("Sprites/Default", Solid({0, 0, 1})));
    ui->gameObject()->layer = 5;
    // Every layer but 5; the overlay's mask below is the exact opposite, so no renderer is drawn
    // by both cameras.
    camera->cullingMask = ~(1 << 5);
    GameObject* go = Make("UI Camera");
    go->transform()->SetPosition({100, 0, -10});
    auto* overlay = go->AddComponent<Camera>();
    // The higher depth draws the overlay after the main camera; in the other order the main
    // camera's picture would cover it.
    overlay->depth = 1;
    overlay->cullingMask = 1 << 5;
    // Keeps the colours already drawn, so the red corner at (10, 10) survives. With SolidColor,
    // set further down, the overlay first fills the target with green and the red is lost.
    overlay->clearFlags = CameraClearFlags::Depth;
    engine->Frame();
    EXPECT_TRUE(Near(target->Pixel(100, 100), {0, 0, 1}));
    EXPECT_TRUE(Near(target->Pixel(10, 10), {1, 0, 0}));
    overlay->clearFlags = CameraClearFlags::SolidColor;
    overlay->backgroundColor = {0, 1, 0, 1};
    engine->Frame();
    EXPECT_TRUE(Near(target->Pixel(10, 10), {0, 1, 0}));
}

}  // namespace
}  // namespace hop::test
