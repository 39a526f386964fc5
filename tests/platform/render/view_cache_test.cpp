// The view cache: an opaque background stretched over the whole view is copied from a view-sized
// texture while it stays the same, with pixels equal to drawing it directly, and drawn again
// whenever anything that decides its pixels changes.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "common/alloc_counter.h"
#include "render_fixture.h"

namespace hop::test {
namespace {

class ViewCacheTest : public RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A 64x64 gradient, drawn 13 units wide on a 10-unit view: a real, filtered stretch
        // that overhangs every side. A blended sprite on top shows the rest is drawn over it.
        art = Gradient(0);
        bgMat = Mat("Unlit/Texture", art);
        bg = Sprite("bg", {0.3f, -0.2f, 5}, 13, bgMat);
        Sprite("ball", {0, 0, 0}, 2, Mat("Sprites/Default", Solid({0, 1, 0, 0.5f})));
    }
    static std::shared_ptr<Texture2D> Gradient(int shift) {
        auto t = std::make_shared<Texture2D>(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                t->SetPixel(x, y,
                            {static_cast<float>((x * 4 + shift) % 256) / 255.0f,
                             static_cast<float>(y * 4) / 255.0f,
                             static_cast<float>((x + y) % 7) / 6.0f, 1});
        t->Apply();
        return t;
    }
    ViewCache& cache() { return system->drawList().viewCache(); }
    std::vector<uint32_t> Pixels() {
        std::vector<uint32_t> px(200 * 200);
        EXPECT_EQ(SDL_RenderReadPixels(target->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                                       px.data(), 200 * 4),
                  0);
        return px;
    }
    // A frame drawn without the cache, then the cache back on.
    std::vector<uint32_t> Direct() {
        cache().SetEnabled(false);
        engine->Frame();
        cache().SetEnabled(true);
        return Pixels();
    }
    std::shared_ptr<Texture2D> art;
    std::shared_ptr<Material> bgMat;
    MeshRenderer* bg = nullptr;
};

TEST_F(ViewCacheTest, SteadyBackgroundIsCopiedWithThePicturesOfDrawingItDirectly) {
    const auto want = Direct();
    std::vector<DrawList::Batch> calls;
    for (int frame = 1; frame <= 4; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        calls.clear();
        system->drawList().Record(&calls);
        engine->Frame();
        system->drawList().Record(nullptr);
        EXPECT_EQ(Pixels(), want);
        // Drawn directly on first sight, cached on the second frame, copied from then on.
        EXPECT_EQ(cache().renders(), frame < 2 ? 0u : 1u);
    }
    {
        AllocCounter count;  // a frame that copies the cache
        engine->Frame();
        EXPECT_EQ(count.allocations(), 0u);
    }
    ASSERT_GE(calls.size(), 2u);
    const auto& copy = calls[0];  // the view's clear is spared; the copy comes first
    EXPECT_FALSE(copy.fill);
    EXPECT_NE(copy.texture, art->NativeFor(target->renderer()));
    ASSERT_EQ(copy.verts.size(), 4u);
    for (const auto& v : copy.verts) {
        EXPECT_TRUE(v.position.x == 0 || v.position.x == 200) << v.position.x;
        EXPECT_TRUE(v.position.y == 0 || v.position.y == 200) << v.position.y;
        EXPECT_EQ(v.tex_coord.x, v.position.x / 200);
        EXPECT_EQ(v.tex_coord.y, v.position.y / 200);
    }

    // The target going away first frees the cache's texture with it; a new one starts afresh.
    system->SetTarget(nullptr);
    target = std::make_unique<OffscreenTarget>(200, 200);
    system->SetTarget(target->renderer());
    for (int frame = 0; frame < 3; ++frame) engine->Frame();
    EXPECT_EQ(Pixels(), want);
    EXPECT_EQ(cache().renders(), 2u);
}

TEST_F(ViewCacheTest, AnythingThatDecidesThePixelsDrawsTheCacheAgain) {
    struct Case {
        const char* what;
        std::function<void()> change;
        // The first frame after the change that shows the final picture: a new tint is
        // modulated on the first frame and baked into a texture copy from the second.
        std::size_t settled = 0;
    };
    const Case cases[] = {
        {"texture pixels (same device texture)",
         [&] {
             art->SetPixel(20, 20, Color::red());
             art->SetPixel(40, 33, Color::blue());
             art->Apply();
         }},
        {"another texture", [&] { bgMat->SetMainTexture(Gradient(100)); }},
        {"filtering", [&] { bgMat->mainTexture()->filterMode = FilterMode::Point; }},
        {"texture rectangle",
         [&] {
             bgMat->SetMainTextureScale({0.9f, 1});
         }},
        {"moved",
         [&] {
             bg->transform()->SetPosition({0.1f, 0.2f, 5});
         }},
        {"scaled",
         [&] {
             bg->transform()->SetLocalScale({1.1f, 1, 1});
         }},
        {"colour",
         [&] {
             bgMat->SetColor({1, 0.6f, 0.8f, 1});
         },
         1},
        {"view", [&] { camera->rect = Rect(0.25f, 0, 0.5f, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int frame = 0; frame < 3; ++frame) engine->Frame();
        const auto before = Pixels();
        const std::size_t renders = cache().renders();
        c.change();
        std::vector<std::vector<uint32_t>> got;
        for (int frame = 0; frame < 3; ++frame) {
            engine->Frame();
            got.push_back(Pixels());
        }
        // Redrawn once (on the second steady frame), and never the stale picture.
        EXPECT_EQ(cache().renders(), renders + 1);
        const auto want = Direct();
        EXPECT_NE(want, before) << "the change shows";
        for (std::size_t k = 0; k < got.size(); ++k) {
            SCOPED_TRACE("frame " + std::to_string(k));
            EXPECT_NE(got[k], before);
            if (k >= c.settled) {
                EXPECT_EQ(got[k], want);
            }
        }
    }
}

}  // namespace
}  // namespace hop::test
