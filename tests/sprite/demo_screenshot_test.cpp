// The sprite demo scene drawn on the software renderer: the clip shown as authored on the left
// (red half left, blue half right) and mirrored on the right, the blur copies around the left one,
// and the backdrop cross-faded from the day texture to the dusk one.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/engine_fixture.h"
#include "hop/animate/texture_cross_fader.h"
#include "hop/platform/base/screen.h"
#include "hop/platform/render/camera.h"
#include "hop/platform/render/offscreen.h"
#include "hop/platform/render/render_system.h"
#include "hop/sprite/animation2d.h"
#include "hop/sprite/blur_effect.h"

namespace hop::test {
namespace {

class SpriteDemoScreenshotTest : public EngineTest {
  protected:
    void TearDown() override {
        if (auto* rs = engine->GetSystem<RenderSystem>()) rs->SetTarget(nullptr);
        EngineTest::TearDown();
        Screen::SetSize(540, 960);
    }
    Color At(OffscreenTarget& t, Vector3 world) {
        Vector3 s = Camera::main()->WorldToScreenPoint(world);
        return t.Pixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    static bool Reddish(Color c) { return c.r > 0.75f && c.b < 0.35f; }
    static bool Bluish(Color c) { return c.b > 0.75f && c.r < 0.35f; }
};

TEST_F(SpriteDemoScreenshotTest, ClipMirrorBlurAndCrossFade) {
    OffscreenTarget target(270, 480);
    ASSERT_TRUE(target.ok());
    auto* rs = engine->GetSystem<RenderSystem>();
    ASSERT_NE(rs, nullptr);
    rs->SetTarget(target.renderer());
    ASSERT_TRUE(engine->LoadSceneNow("sprite-demo"));
    engine->RunFrames(30);  // half a second: playing, blur fading in, backdrop still day

    Scene* s = engine->activeScene();
    auto* spinner = s->Find("Spinner")->GetComponent<Animation2D>();
    auto* mirrored = s->Find("Mirrored")->GetComponent<Animation2D>();
    ASSERT_TRUE(spinner->IsPlaying());
    ASSERT_TRUE(mirrored->IsPlaying());
    EXPECT_EQ(spinner->GetComponent<BlurEffect>()->Clones().size(), 3u);

    const Vector3 left = spinner->transform()->position(),
                  right = mirrored->transform()->position();
    const Vector3 west{-0.5f, -0.5f, 0}, east{0.5f, -0.5f, 0};
    EXPECT_TRUE(Reddish(At(target, left + west))) << At(target, left + west);
    EXPECT_TRUE(Bluish(At(target, left + east))) << At(target, left + east);
    EXPECT_TRUE(Bluish(At(target, right + west))) << At(target, right + west);
    EXPECT_TRUE(Reddish(At(target, right + east))) << At(target, right + east);

    // Just outside the sprite, inside the largest copy (1.3 x): the blur tints the backdrop.
    const Color day{0x90 / 255.0f, 0xca / 255.0f, 0xf9 / 255.0f, 1};
    const Color beside = At(target, left + Vector3{-1.2f, -0.5f, 0});
    const Color open = At(target, Vector3{0, -3.5f, 0});
    EXPECT_NEAR(open.r, day.r, 0.02f);
    EXPECT_NEAR(open.b, day.b, 0.02f);
    EXPECT_GT(beside.r, open.r + 0.05f) << beside;

    const std::filesystem::path shot =
        std::filesystem::path(::testing::TempDir()) / "sprite_demo.png";
    ASSERT_TRUE(SaveRendererPNG(target.renderer(), shot.string()));
    RecordProperty("screenshot", shot.string());

    engine->RunFrames(120);  // 2.5 s: held 1 s, faded for about 1 s, now holding dusk
    const Color dusk{0xff / 255.0f, 0x8a / 255.0f, 0x65 / 255.0f, 1};
    const Color after = At(target, Vector3{0, -3.5f, 0});
    EXPECT_NEAR(after.r, dusk.r, 0.02f) << after;
    EXPECT_NEAR(after.g, dusk.g, 0.02f) << after;
    EXPECT_NEAR(after.b, dusk.b, 0.02f) << after;
    EXPECT_EQ(s->Find("Backdrop")->GetComponent<TextureCrossFader>()->Current(), 1);
}

}  // namespace
}  // namespace hop::test
