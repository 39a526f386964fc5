// GUI draws, screen-space and world-space text, and steady-state drawing without allocation.
#include <gtest/gtest.h>

#include "common/alloc_counter.h"
#include "hop/platform/render/gui.h"
#include "hop/platform/text/text_mesh.h"
#include "hop/platform/text/ui_text.h"
#include "render_fixture.h"

namespace hop::test {
namespace {

const Color kRed{1, 0, 0}, kBlue{0, 0, 1};

// Draws its texture from OnGUI, as an overlay behaviour does.
class Overlay : public Behaviour {
  public:
    Texture* tex = nullptr;
    Rect rect;
    int depth = 0;
    Color tint = Color::white();
    void OnGUI() override {
        GUI::color = tint;
        GUI::depth = depth;
        GUI::DrawTexture(rect, tex);
    }
};

// Counts the pixels inside a screen box that differ from the background.
int Lit(const OffscreenTarget& t, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Color c = t.Pixel(x, y);
            if (c.r + c.g + c.b > 0.3f) ++n;
        }
    return n;
}

TEST_F(RenderTest, GuiAtLowerDepthDrawsOverHigherDepth) {
    auto red = Solid(kRed), blue = Solid(kBlue);
    // Created first, so called first: order alone would put the red one on top.
    auto* over = Make("fade")->AddComponent<Overlay>();
    over->tex = blue.get();
    over->depth = -1000;
    over->rect = {0, 0, 200, 200};
    auto* under = Make("panel")->AddComponent<Overlay>();
    under->tex = red.get();
    under->rect = {0, 0, 200, 200};
    engine->Frame();
    EXPECT_TRUE(Near(target->Pixel(100, 100), kBlue));
    over->depth = 5;
    engine->Frame();
    EXPECT_TRUE(Near(target->Pixel(100, 100), kRed));
    EXPECT_EQ(GUI::callCount(), 0u);  // cleared after drawing
}

TEST_F(RenderTest, GuiUsesTopLeftOriginAndTint) {
    auto white = Solid({1, 1, 1});
    auto* o = Make("o")->AddComponent<Overlay>();
    o->tex = white.get();
    o->rect = {0, 0, 50, 20};  // the top-left corner of the screen
    o->tint = {0, 0, 0, 0.5f};
    Sprite("bg", {0, 0, 0}, 20, Mat("Sprites/Default", Solid({1, 1, 1})));
    engine->Frame();
    EXPECT_TRUE(
        Near(target->Pixel(10, 190), {0.5f, 0.5f, 0.5f}));  // screen y is up: the top row is 199
    EXPECT_TRUE(Near(target->Pixel(10, 170), {1, 1, 1}));
    EXPECT_TRUE(Near(target->Pixel(60, 190), {1, 1, 1}));
}

TEST_F(RenderTest, FullScreenFadeStrokeCoversTheWorld) {
    // A fade draws x = -W, width 2W: the whole screen and its own width again to the left.
    Sprite("bg", {0, 0, 0}, 20, Mat("Sprites/Default", Solid(kRed)));
    auto white = Solid({1, 1, 1});
    auto* o = Make("fade")->AddComponent<Overlay>();
    o->tex = white.get();
    o->depth = -1000;
    o->tint = {0, 0, 0, 1};
    o->rect = {-200.0f, 0, 400, 200};
    engine->Frame();
    EXPECT_TRUE(Near(target->Pixel(1, 1), Color::black()));
    EXPECT_TRUE(Near(target->Pixel(198, 198), Color::black()));
}

TEST_F(RenderTest, TextMeshIsDrawnAndRebuiltOnlyWhenItChanges) {
    GameObject* go = Make("score");
    auto* t = go->AddComponent<TextMesh>();
    t->text = "888";
    t->fontSize = 40;
    t->anchor = TextAnchor::MiddleCenter;
    t->color = {1, 1, 0, 1};
    engine->Frame();
    ASSERT_NE(t->drawTexture(), nullptr) << "no font found";
    // fontSize 40 at characterSize 1: a line about 4 units (80 pixels) high, centred.
    EXPECT_NEAR(t->size().y, 4.0f, 1.2f);
    EXPECT_GT(Lit(*target, 60, 60, 140, 140), 200);
    EXPECT_EQ(Lit(*target, 0, 0, 40, 40), 0);
    const Texture* glyphs = t->drawTexture();
    const Vector2 size = t->size();
    for (int i = 0; i < 5; ++i) engine->Frame();
    EXPECT_EQ(t->drawTexture(), glyphs);
    t->color = Color::white();  // colour alone does not rebuild
    engine->Frame();
    EXPECT_EQ(t->size(), size);
    t->text = "8";
    engine->Frame();
    EXPECT_LT(t->size().x, size.x);
    t->text = "";
    engine->Frame();
    EXPECT_EQ(t->drawMesh(), nullptr);
}

TEST_F(RenderTest, UITextSitsAtItsAnchor) {
    auto* u = Make("label")->AddComponent<UIText>();
    u->text = "12";
    u->fontSize = 40;
    u->scaleWithScreen = false;
    u->anchor = TextAnchor::UpperLeft;
    u->viewportPosition = {0, 1};
    u->pixelOffset = {10, -10};
    engine->Frame();
    ASSERT_NE(u->texture(), nullptr) << "no font found";
    Rect r = u->screenRect();
    EXPECT_FLOAT_EQ(r.x, 10);
    EXPECT_FLOAT_EQ(r.yMax(), 190);
    EXPECT_GT(Lit(*target, 10, static_cast<int>(r.y), static_cast<int>(r.xMax()), 190), 50);
    EXPECT_EQ(Lit(*target, 120, 0, 200, 100), 0);
}

TEST_F(RenderTest, SteadyFramesAllocateNothing) {
    auto tex = Solid(kRed);
    auto mat = Mat("Sprites/Default", tex);
    for (int i = 0; i < 50; ++i)
        Sprite("s",
               {static_cast<float>(i % 10) - 5, static_cast<float>(i / 10) - 2,
                static_cast<float>(i % 3)},
               0.8f, mat);
    MeshRenderer* scrolled = Sprite("bg", {0, 0, 9}, 20, mat);
    auto* text = Make("t")->AddComponent<TextMesh>();
    text->text = "42";
    auto* label = Make("l")->AddComponent<UIText>();
    label->text = "WORLD 1";
    auto* o = Make("o")->AddComponent<Overlay>();
    o->tex = tex.get();
    o->rect = {0, 0, 20, 20};
    auto scroll = [&] {
        for (int i = 0; i < 10; ++i) {
            scrolled->material()->SetMainTextureOffset(
                {0.1f * static_cast<float>(i), 0.05f * static_cast<float>(i)});
            engine->Frame();
        }
    };
    scroll();  // warm up: buffers reach the size a split background needs
    AllocCounter count;
    scroll();
    EXPECT_EQ(count.allocations(), 0u);
}

}  // namespace
}  // namespace hop::test
